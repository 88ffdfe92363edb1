#include "parts/routing.h"

#include <cctype>

#include "backend.h"
#include "form.h"
#include "hotkeys.h"
#include "key_names.h"
#include "parts/field_editor.h"
#include "parts/focus.h"
#include "parts/form_set.h"
#include "parts/menu_bar.h"
#include "parts/screen.h"
#include "text_keys.h"

namespace daypick::host {

namespace {
Object& targetOf(Form& f) {
    return f.focus() ? *f.focus() : f.root();
}

// Gives null when the focus is on something other than a field, which is how typing and edit
// commands come to be dropped there.
Object* focusedField(Form& f) {
    Object* t = f.focus();
    return t && t->cls() == ObjClass::Field ? t : nullptr;
}
}  // namespace

// The form's method, the target's own method and the built-in run in that order. Refusing the
// default does not stop the target's method; it only holds back doDefault at the end.
void routeEvent(Event& ev, std::function<void(Event&)> builtin) {
    Form* f = ev.form();
    if (!f || f->isClosed()) return;
    RunningOn running(*f);
    ev.setBuiltin(std::move(builtin));
    Object* t = ev.getTarget();
    // An event aimed at the root runs the form's method once, as an ordinary method and without
    // the pre-filter flag.
    bool formIsTarget = !t || t == &f->root();
    const Handler* formMethod = f->method(nullptr, ev.kind());
    if (formIsTarget) {
        if (formMethod) (*formMethod)(ev);
    } else {
        if (formMethod) {
            ev.setPreFilter(true);
            (*formMethod)(ev);
            ev.setPreFilter(false);
        }
        // The pre-filter may have closed the form, and then the target's method must not be looked
        // up or run.
        if (f->isClosed()) return;
        if (const Handler* own = f->method(t, ev.kind())) (*own)(ev);
    }
    if (f->isClosed()) return;
    if (!ev.defaultDisabled()) ev.doDefault();
}

void Routing::key(Form& f, const InputEvent& in) {
    RunningOn running(f);
    Event ev(EventKind::KeyPhysical, &f, &targetOf(f));
    ev.setKey(in.key, in.ch, in.alt, in.shift, in.ctrl, in.cp ? in.cp : fromAnsiCode(in.ch));
    routeEvent(ev, [this, &f](Event& e) { keyBuiltin(f, e); });
    // An Alt+letter also raises the menu-key event, whatever the key's methods did: a letter
    // of the US layout by its key, any other (Ü, ק) by the character typed. Its data is the
    // character's code point.
    const bool typedLetter = in.key == Key::Packet && !hotKeyLetter(in.cp).empty();
    if (in.alt && (isLetterOrDigit(in.key) || typedLetter) && !f.isClosed()) {
        long code = in.cp   ? static_cast<long>(in.cp)
                    : in.ch ? in.ch
                            : static_cast<unsigned char>(keyName(in.key)[0]);
        raiseMenu(f, MenuControlKeyMenu, code);
    }
}

// The built-in behaviour of a key, after the methods (and any change they made to the key).
void Routing::keyBuiltin(Form& f, Event& e) {
    if (e.isAltKeyDown()) return;  // the menu-key event follows
    const Key k = e.key();
    const bool shift = e.isShiftKeyDown(), ctrl = e.isControlKeyDown();
    switch (k) {
        case Key::Tab:
            focus_.tab(f, shift);
            return;
        case Key::Return:
            focus_.tab(f, false);
            return;
        case Key::F2:
            raiseAction(f, EditToggleFieldView);
            return;
        default:
            break;
    }
    if (ctrl || (shift && (k == Key::Delete || k == Key::Insert))) {
        clipboardKey(f, k, shift, ctrl);
        return;
    }
    Object* field = f.focus();
    bool inView = field && editor_.state(*field).view;
    switch (k) {
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
            if (inView && editor_.moveCaret(*field, k, shift)) return;
            focus_.arrow(f, k);
            return;
        case Key::Up:
        case Key::Down:
            focus_.arrow(f, k);
            return;
        case Key::Escape:
            // Escape backs out one step: out of field view, else it is the window's close
            // command for the form (a waiting caller gets no value).
            if (inView)
                raiseAction(f, EditExitFieldView);
            else if (&f == forms_.active())
                close_(f);
            return;
        default:
            break;
    }
    if (Object* t = focusedField(f)) editor_.type(*t, e);
}

// Ctrl+X, Shift+Delete cut; Ctrl+C, Ctrl+Insert copy; Ctrl+V, Shift+Insert paste.
void Routing::clipboardKey(Form& f, Key k, bool shift, bool ctrl) {
    // X, C and V need no Ctrl test, since keyBuiltin comes here without Ctrl only for Delete and
    // Insert. Copy is tested before paste, so Ctrl+Shift+Insert copies.
    if (k == Key::X || (k == Key::Delete && shift))
        raiseMenu(f, MenuEditCut, 0);
    else if (k == Key::C || (k == Key::Insert && ctrl))
        raiseMenu(f, MenuEditCopy, 0);
    else if (k == Key::V || (k == Key::Insert && shift))
        raiseMenu(f, MenuEditPaste, 0);
}

void Routing::raiseAction(Form& f, int actionId) {
    Event ev(EventKind::Action, &f, &targetOf(f));
    ev.setId(actionId);
    routeEvent(ev, [this, &f](Event& e) { actionBuiltin(f, e); });
}

void Routing::actionBuiltin(Form& f, Event& e) {
    Object* t = e.getTarget();
    // Field view and commit act on the event's target, fixed when the action was raised; the two
    // moves start from the form.
    Object* field = t && t->cls() == ObjClass::Field ? t : nullptr;
    switch (e.id()) {
        case EditToggleFieldView:
        case EditEnterFieldView:
        case EditExitFieldView:
            if (field) editor_.setView(*field, e.id());
            break;
        case EditCommitField:
            // An unbound field keeps its text as its value; committing ends the selection.
            if (field) editor_.commit(*field);
            break;
        case MoveNextField:
            focus_.tab(f, false);
            break;
        case MovePreviousField:
            focus_.tab(f, true);
            break;
        default:
            break;
    }
}

void Routing::raiseMenu(Form& f, int menuId, long data) {
    Event ev(EventKind::MenuAction, &f, &targetOf(f));
    ev.setId(menuId, data);
    routeEvent(ev, [this, &f](Event& e) { menuBuiltin(f, e); });
}

bool Routing::takesMenu(Form& f, int menuId) {
    Event ev(EventKind::MenuAction, &f, &targetOf(f));
    ev.setId(menuId, 0);
    ev.setQuery(true);
    // The empty built-in makes this a dry run: only the methods' refusal, read below, matters.
    routeEvent(ev, [](Event&) {});
    return !ev.defaultDisabled();
}

// The host's own menu commands.
void Routing::menuBuiltin(Form& f, Event& e) {
    if (e.id() == MenuControlKeyMenu) {
        if (!menus_.openByLetter(static_cast<char32_t>(e.data()))) screen_.beep();
        return;
    }
    if (e.id() == MenuFileExit) {
        while (Form* a = forms_.active()) close_(*a);
        return;
    }
    if (Object* t = focusedField(f)) editor_.command(*t, e.id(), clipboard_);
}

// The target is the object given, whatever has the focus, and no built-in is handed over.
void Routing::pushButton(Form& f, Object& target) {
    Event ev(EventKind::PushButton, &f, &target);
    routeEvent(ev);
}

}  // namespace daypick::host
