// Field editing: typing and deleting, the caret and field view, the selection a field's value
// gets when the focus arrives, and the Edit menu's commands on a field. The caret, the
// selection and field view are the editor's own state, one edit per form (its focused field);
// every change of them repaints.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/event.h"
#include "host/field_state.h"
#include "host/key_names.h"

namespace daypick::host {

class Backend;
class Form;
class Object;
class Screen;

class FieldEditor {
  public:
    explicit FieldEditor(Screen& screen) : screen_(screen) {}
    FieldEditor(const FieldEditor&) = delete;
    FieldEditor& operator=(const FieldEditor&) = delete;

    // The editing state of a field; all off for a field no edit is on.
    FieldState state(const Object& field) const;
    // The focus arrived on `field`: its value is selected, the caret at its end (the focus
    // move repaints).
    void arrived(Object& field);
    // The focus is leaving `field`: field view and the selection end. True when that changed
    // what shows: the focus move then repaints.
    bool leaving(Object& field);
    // The form closed: its edit goes.
    void forget(const Form& f);

    // The caret keys in field view (Left, Right, Home, End); false when not in field view.
    // With `extend` (Shift) the selection grows or shrinks from where the caret was; without,
    // it ends: Left and Right then put the caret at its start or end.
    bool moveCaret(Object& field, Key k, bool extend = false);
    // A key typed into the field: a character, Backspace or Delete.
    void type(Object& field, const Event& e);
    // EditToggleFieldView, EditEnterFieldView or EditExitFieldView.
    void setView(Object& field, int actionId);
    // EditCommitField: the value stays, its selection ends.
    void commit(Object& field);
    // MenuEditCut, MenuEditCopy, MenuEditPaste or MenuEditDelete with the backend's clipboard.
    void command(Object& field, int menuId, Backend& clipboard);

  private:
    struct Edit {
        std::uint64_t form = 0;
        const Object* field = nullptr;
        FieldState state;
    };
    const Edit* find(const Object& field) const;
    Edit& editOf(const Form& f);
    // Keeps the state; true when it changed. set() also tells the change then.
    bool store(const Object& field, FieldState s);
    void set(const Object& field, FieldState s);
    // The value and caret after an edit; the value is cut to the field's limit.
    void putText(Object& field, FieldState s, std::string v, std::size_t caret);
    void tell(const Object& field);

    Screen& screen_;
    std::vector<Edit> edits_;  // one per form at most; few forms are open at once
};

}  // namespace daypick::host
