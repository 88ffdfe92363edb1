// What changed on the host's screen, as the host tells its backend: one stream for every front
// end. A backend that only repaints reads "something changed" (the paint serial grew); one that
// follows the objects (an accessibility bridge, a terminal that moves its cursor to the focus)
// reads the details.
#pragma once
#include <cstdint>

namespace daypick::host {

class Object;

enum class ChangeKind {
    FormOpened,  // form: the new form (now in HostView::forms())
    FormClosed,  // form: the form that went; its objects must no longer be touched
    FocusMoved,  // form, from (may be null), object: the object that now has the focus
    Value,       // form, object: a field's value or a text's text
    Visibility,  // form, object: shown or hidden
    Look,        // form, object: look, rectangle, picture, pressed state, format
    Caret,       // form, object: a field's caret, selection or field view (fieldState)
    Status,      // the status line's text (HostView::status())
    MenuOpened,  // the menu bar's state changed: a menu opened, or its highlight moved
    MenuClosed,  // no menu is open any more
    BoxOpened,   // a message box is now on top (HostView says which)
    BoxClosed,   // the message box was dismissed
    ActiveForm,  // form: the form that is now the active window
};

struct Change {
    ChangeKind kind;
    std::uint64_t form = 0;          // the form's id, 0 where no form is concerned
    const Object* object = nullptr;  // the object concerned, null where none is
    const Object* from = nullptr;    // FocusMoved: the object that had the focus
};

// A listener beside the backend (the accessibility bridge): told every change after the
// backend. Listeners run on the host's thread, inside the host's call that made the change.
class ChangeListener {
  public:
    virtual void changed(const Change& c) = 0;

  protected:
    ~ChangeListener() = default;
};

}  // namespace daypick::host
