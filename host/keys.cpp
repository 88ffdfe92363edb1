// Keys, actions and menu commands: their routing and their built-in behaviour.
#include <cctype>

#include "host.h"

namespace daypick::host {

namespace {
// The longest text a field takes; longer typing or pasting is cut off.
constexpr std::size_t kMaxFieldText = 255;

bool isLetterOrDigitKey(const std::string& vk) {
    return vk.size() == 1 && std::isalnum(static_cast<unsigned char>(vk[0]));
}

// Text from outside (the clipboard) without control characters, cut to the field's limit.
std::string cleanText(const std::string& in) {
    std::string out;
    for (unsigned char c : in) {
        if (c < 32 || c == 127) continue;
        if (out.size() >= kMaxFieldText) break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

void putText(Object& field, std::string v, std::size_t caret) {
    if (v.size() > kMaxFieldText) v.resize(kMaxFieldText);
    field.setValue(std::move(v));
    field.caret = std::min(caret, field.value().size());
}
}  // namespace

void Host::handleKey(Form& f, const InputEvent& in) {
    ++depth_;
    struct Dec {
        int& d;
        ~Dec() { --d; }
    } dec{depth_};
    Object* target = f.focus() ? f.focus() : &f.root();
    Event ev(EventKind::KeyPhysical, &f, target);
    ev.setKey(in.vk, in.ch, in.alt, in.shift, in.ctrl);
    route(ev, [this, &f](Event& e) { keyBuiltin(f, e); });
    // An Alt+letter also raises the menu-key event, whatever the key's methods did.
    if (in.alt && isLetterOrDigitKey(in.vk) && !f.isClosed()) {
        long code = in.ch ? in.ch : static_cast<unsigned char>(in.vk[0]);
        raiseMenu(f, MenuControlKeyMenu, code);
    }
}

// The built-in behaviour of a key, after the methods (and any change they made to the key).
void Host::keyBuiltin(Form& f, Event& e) {
    const std::string& vk = e.vChar();
    if (e.isAltKeyDown()) return;  // the menu-key event follows
    if (vk == "VK_TAB") {
        tabMove(f, e.isShiftKeyDown());
        return;
    }
    if (vk == "VK_RETURN") {
        tabMove(f, false);
        return;
    }
    if (vk == "VK_F2") {
        raiseAction(f, EditToggleFieldView);
        return;
    }
    if (e.isControlKeyDown() || (e.isShiftKeyDown() && (vk == "VK_DELETE" || vk == "VK_INSERT"))) {
        if (vk == "X" || (vk == "VK_DELETE" && e.isShiftKeyDown()))
            raiseMenu(f, MenuEditCut, 0);
        else if (vk == "C" || (vk == "VK_INSERT" && e.isControlKeyDown()))
            raiseMenu(f, MenuEditCopy, 0);
        else if (vk == "V" || (vk == "VK_INSERT" && e.isShiftKeyDown()))
            raiseMenu(f, MenuEditPaste, 0);
        return;
    }
    Object* t = f.focus();
    bool inView = t && t->fieldView;
    if (vk == "VK_LEFT" || vk == "VK_RIGHT" || vk == "VK_UP" || vk == "VK_DOWN" ||
        vk == "VK_HOME" || vk == "VK_END") {
        if (inView && vk != "VK_UP" && vk != "VK_DOWN") {
            std::size_t n = t->value().size();
            if (vk == "VK_LEFT" && t->caret > 0) --t->caret;
            if (vk == "VK_RIGHT" && t->caret < n) ++t->caret;
            if (vk == "VK_HOME") t->caret = 0;
            if (vk == "VK_END") t->caret = n;
            t->selectAll = false;
            invalidate();
            return;
        }
        arrowMove(f, vk);
        return;
    }
    if (vk == "VK_ESCAPE") {
        // Escape backs out one step: out of field view, else it is the window's close
        // command for the form (a waiting caller gets no value).
        if (inView)
            raiseAction(f, EditExitFieldView);
        else if (&f == activeForm())
            closeForm(f);
        return;
    }
    if (t && t->cls() == ObjClass::Field) editKey(*t, e);
}

// Typing and deleting in a field. Outside field view a key replaces the whole value while it
// is selected (after arrival), then adds at the end; in field view it works at the caret.
void Host::editKey(Object& field, Event& e) {
    const std::string& vk = e.vChar();
    std::string v = field.value();
    std::size_t caret = field.fieldView ? std::min(field.caret, v.size()) : v.size();
    int ch = e.charAnsiCode();
    if (vk == "VK_BACK") {
        if (field.selectAll)
            v.clear(), caret = 0;
        else if (caret > 0)
            v.erase(--caret, 1);
    } else if (vk == "VK_DELETE") {
        if (field.selectAll || !field.fieldView)
            v.clear(), caret = 0;
        else if (caret < v.size())
            v.erase(caret, 1);
    } else if (ch >= 32 && ch <= 126) {
        if (field.selectAll) v.clear(), caret = 0;
        if (v.size() >= kMaxFieldText) return;
        v.insert(caret, 1, static_cast<char>(ch));
        ++caret;
    } else {
        return;
    }
    field.selectAll = false;
    putText(field, std::move(v), caret);
}

void Host::raiseAction(Form& f, int actionId) {
    Object* target = f.focus() ? f.focus() : &f.root();
    Event ev(EventKind::Action, &f, target);
    ev.setId(actionId);
    route(ev, [this, &f](Event& e) { actionBuiltin(f, e); });
}

void Host::actionBuiltin(Form& f, Event& e) {
    Object* t = e.getTarget();
    bool field = t && t->cls() == ObjClass::Field;
    switch (e.id()) {
        case EditToggleFieldView:
        case EditEnterFieldView:
        case EditExitFieldView:
            if (!field) return;
            t->fieldView =
                e.id() == EditToggleFieldView ? !t->fieldView : e.id() == EditEnterFieldView;
            t->selectAll = false;
            t->caret = t->value().size();
            invalidate();
            break;
        case EditCommitField:
            // An unbound field keeps its text as its value; committing ends the selection.
            if (field) t->selectAll = false;
            break;
        case MoveNextField:
            tabMove(f, false);
            break;
        case MovePreviousField:
            tabMove(f, true);
            break;
        default:
            break;
    }
}

void Host::raiseMenu(Form& f, int menuId, long data) {
    Object* target = f.focus() ? f.focus() : &f.root();
    Event ev(EventKind::MenuAction, &f, target);
    ev.setId(menuId, data);
    route(ev, [this, &f](Event& e) { menuBuiltin(f, e); });
}

// The host's own menu commands.
void Host::menuBuiltin(Form& f, Event& e) {
    if (e.id() == MenuControlKeyMenu) {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(e.data() & 0xFF)));
        if (!backend_.openMenu(letter)) beep();
        return;
    }
    if (e.id() == MenuFileExit) {
        while (Form* a = activeForm()) closeForm(*a);
        return;
    }
    Object* t = f.focus();
    if (!t || t->cls() != ObjClass::Field) return;
    std::string v = t->value();
    switch (e.id()) {
        case MenuEditCut:
            backend_.setClipboard(v);
            putText(*t, "", 0);
            break;
        case MenuEditCopy:
            backend_.setClipboard(v);
            break;
        case MenuEditPaste: {
            std::string add = cleanText(backend_.clipboard());
            if (t->selectAll || !t->fieldView) {
                if (t->selectAll) v.clear();
                v += add;
                putText(*t, v, v.size());
            } else {
                std::size_t c = std::min(t->caret, v.size());
                v.insert(c, add);
                putText(*t, v, c + add.size());
            }
            break;
        }
        case MenuEditDelete:
            putText(*t, "", 0);
            break;
        default:
            return;
    }
    if (t->selectAll) {
        t->selectAll = false;
        invalidate();
    }
}

}  // namespace daypick::host
