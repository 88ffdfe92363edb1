// Focus moves: canDepart on the object left, arrive on the one reached; the Tab order and the
// arrow keys' movement between fields.
#pragma once
#include <vector>

#include "host/key_names.h"

namespace daypick::host {

class FieldEditor;
class Form;
class Object;
class Screen;

class FocusMoves {
  public:
    FocusMoves(FieldEditor& editor, Screen& screen) : editor_(editor), screen_(screen) {}
    FocusMoves(const FocusMoves&) = delete;
    FocusMoves& operator=(const FocusMoves&) = delete;

    // Fields and buttons that can take the focus now, in tab order.
    std::vector<Object*> focusable(Form& f) const;
    // Moves the focus for `reason` (a MoveReason); false when refused or not possible.
    bool move(Form& f, Object* target, int reason);
    // The next (or previous) shown object in tab order.
    bool tab(Form& f, bool back);
    // The nearest shown field in the direction of an arrow key.
    bool arrow(Form& f, Key k);
    // After a key: when it moved the focus away from `before`, the status line shows the help
    // text of the object now focused (as the pointer's entry does), if it has one.
    void helpAfterKey(Form& f, const Object* before);

  private:
    FieldEditor& editor_;
    Screen& screen_;
};

}  // namespace daypick::host
