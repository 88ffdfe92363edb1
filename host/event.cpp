/*
 * Gives event kinds their names, sorts action ids into classes and runs an event's built-in
 * behaviour at most once, whether a method or the host asks for it first.
 */
#include "event.h"

namespace daypick::host {

const char* eventName(EventKind k) {
    switch (k) {
        case EventKind::Open:
            return "open";
        case EventKind::Arrive:
            return "arrive";
        case EventKind::CanDepart:
            return "canDepart";
        case EventKind::KeyPhysical:
            return "keyPhysical";
        case EventKind::Action:
            return "action";
        case EventKind::MenuAction:
            return "menuAction";
        case EventKind::MouseEnter:
            return "mouseEnter";
        case EventKind::MouseExit:
            return "mouseExit";
        case EventKind::MouseDown:
            return "mouseDown";
        case EventKind::MouseUp:
            return "mouseUp";
        case EventKind::MouseRightUp:
            return "mouseRightUp";
        case EventKind::MouseDouble:
            return "mouseDouble";
        case EventKind::PushButton:
            return "pushButton";
    }
    return "?";
}

ActionClass actionClassOf(int actionId) {
    // The ids are split by number: EditExitFieldView (4) is an edit action, MoveNextField (20) and
    // whatever lies above it a move.
    if (actionId >= MoveNextField) return MoveAction;
    return EditAction;
}

void Event::doDefault() {
    if (done_) return;
    // Set before the call, so that a built-in which calls doDefault again returns at once instead
    // of recursing.
    done_ = true;
    if (builtin_) builtin_(*this);
}

}  // namespace daypick::host
