/*
 * Keeps the caret, selection and field view of the field being edited, apart from the field's
 * value. There is at most one entry for a form, so a field that is stored takes the place of the
 * form's previous one. Methods take a copy of the state, change it and store it, then tell the
 * screen where a repaint is needed. Edits to the text all end in putText, which sets the value
 * before it places the caret.
 */
#include "parts/field_editor.h"

#include <algorithm>
#include <string>

#include "backend.h"
#include "form.h"
#include "object.h"
#include "parts/screen.h"
#include "text_keys.h"

namespace daypick::host {

namespace {
// The longest text a field takes; longer typing or pasting is cut off.
constexpr std::size_t kMaxFieldText = 255;

// Text from outside (the clipboard) without control characters, cut to the field's limit.
std::string cleanText(const std::string& in) {
    std::string out;
    // Read as unsigned so that the bytes of UTF-8 characters, 128 and up, pass the test: "a", tab,
    // "b", newline becomes "ab".
    for (unsigned char c : in) {
        if (c < 32 || c == 127) continue;
        if (out.size() >= kMaxFieldText) break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}
}  // namespace

// Gives null when the form's entry belongs to another field; the search can stop there because no
// second entry exists for that form.
const FieldEditor::Edit* FieldEditor::find(const Object& field) const {
    const Form* f = field.form();
    if (!f) return nullptr;
    for (const Edit& e : edits_)
        if (e.form == f->id()) return e.field == &field ? &e : nullptr;
    return nullptr;
}

FieldState FieldEditor::state(const Object& field) const {
    const Edit* e = find(field);
    if (!e) return {};
    FieldState s = e->state;
    // The value may have become shorter since the caret was stored, so the caret is brought back
    // within it.
    s.caret = std::min(s.caret, field.value().size());
    return s;
}

FieldEditor::Edit& FieldEditor::editOf(const Form& f) {
    for (Edit& e : edits_)
        if (e.form == f.id()) return e;
    // The new entry has no field, so the store that asked for it counts as a change.
    return edits_.emplace_back(Edit{f.id(), nullptr, {}});
}

// Returns true only when the field or its state differs, which lets set and putText skip needless
// repaints.
bool FieldEditor::store(const Object& field, FieldState s) {
    if (!field.form()) return false;
    Edit& e = editOf(*field.form());
    if (e.field == &field && e.state == s) return false;
    e.field = &field;
    e.state = s;
    return true;
}

void FieldEditor::tell(const Object& field) {
    screen_.tell({ChangeKind::Caret, field.form() ? field.form()->id() : 0, &field});
}

void FieldEditor::set(const Object& field, FieldState s) {
    if (store(field, s)) tell(field);
}

void FieldEditor::arrived(Object& field) {
    // The focus move that calls this repaints.
    FieldState s;
    // With everything selected, the first character typed replaces the old value.
    s.caret = field.value().size();
    s.selectAll = true;
    store(field, s);
}

// Returns whether there was anything to clear. The entry itself and its caret stay until another
// field is stored or the form is forgotten.
bool FieldEditor::leaving(Object& field) {
    Edit* e = const_cast<Edit*>(find(field));
    if (!e || (!e->state.view && !e->state.selectAll && !e->state.anchor)) return false;
    e->state.view = false;
    e->state.selectAll = false;
    e->state.anchor.reset();
    return true;
}

void FieldEditor::forget(const Form& f) {
    std::erase_if(edits_, [&](const Edit& e) { return e.form == f.id(); });
}

// Outside field view the key is not taken and false is returned, so the caller can use it
// otherwise.
bool FieldEditor::moveCaret(Object& field, Key k, bool extend) {
    FieldState s = state(field);
    if (!s.view) return false;
    std::size_t n = field.value().size();
    const std::string& v = field.value();
    const auto [from, to] = s.selection(n);
    // The anchor is set before the caret moves and kept by later extending moves, so the selection
    // grows from where it began.
    if (extend && !s.anchor) s.anchor = s.caret;
    if (!extend && from != to && (k == Key::Left || k == Key::Right)) {
        // A plain Left or Right ends the selection at its own side.
        s.caret = k == Key::Left ? from : to;
    } else {
        // The caret moves by whole characters.
        if (k == Key::Left && s.caret > 0) s.caret = charStartBefore(v, s.caret);
        // In "aéb" a Right at byte 1 goes to byte 3, since é takes two bytes. The limit n holds
        // even if the last character is incomplete.
        if (k == Key::Right && s.caret < n) s.caret = std::min(n, s.caret + utf8Length(v, s.caret));
        if (k == Key::Home) s.caret = 0;
        if (k == Key::End) s.caret = n;
    }
    // A caret back at its anchor selects nothing, so the anchor goes too.
    if (!extend || s.anchor == s.caret) s.anchor.reset();
    s.selectAll = false;
    // The caret is drawn anew even where it did not move.
    store(field, s);
    tell(field);
    return true;
}

// Outside field view a key replaces the whole value while it is selected (after arrival), then
// adds at the end; in field view it works at the caret, or replaces the selected part.
void FieldEditor::type(Object& field, const Event& e) {
    FieldState s = state(field);
    std::string v = field.value();
    std::size_t caret = s.view ? s.caret : v.size();
    const Key k = e.key();
    int ch = e.charAnsiCode();
    // Codes from 128 up are characters of the ANSI code page; control codes and 127 are left out.
    const bool printable = (ch >= 32 && ch <= 126) || ch >= 128;
    if (const auto [from, to] = s.selection(v.size());
        !s.selectAll && from != to && (k == Key::Back || k == Key::Delete || printable)) {
        const std::string add = printable ? utf8Of(fromAnsiCode(ch)) : std::string();
        // The selected bytes are taken off first: in a full value of 255 bytes, a two-byte
        // character over three selected ones gives 254 and fits.
        if (printable && (add.empty() || v.size() - (to - from) + add.size() > kMaxFieldText))
            return;
        v.replace(from, to - from, add);
        s.anchor.reset();
        putText(field, s, std::move(v), from + add.size());
        return;
    }
    if (k == Key::Back) {
        if (s.selectAll)
            v.clear(), caret = 0;
        else if (caret > 0) {
            // Steps back to the character's first byte, so that Back removes é whole and not half
            // of it.
            std::size_t at = charStartBefore(v, caret);
            v.erase(at, caret - at);
            caret = at;
        }
    } else if (k == Key::Delete) {
        // Outside field view there is no caret to delete at, so the whole value goes.
        if (s.selectAll || !s.view)
            v.clear(), caret = 0;
        else if (caret < v.size())
            v.erase(caret, utf8Length(v, caret));
    } else if (printable) {
        // A character past ASCII (é) goes in as UTF-8, as the values hold it.
        const std::string typed = utf8Of(fromAnsiCode(ch));
        // Returns before anything is cleared, so a code with no character leaves the value and its
        // selection alone.
        if (typed.empty()) return;
        if (s.selectAll) v.clear(), caret = 0;
        // Tested after the clearing, so a selected value of full length can still be typed over.
        // Only the copy was changed so far; returning here leaves the field untouched.
        if (v.size() + typed.size() > kMaxFieldText) return;
        v.insert(caret, typed);
        caret += typed.size();
    } else {
        return;
    }
    s.selectAll = false;
    putText(field, s, std::move(v), caret);
}

void FieldEditor::putText(Object& field, FieldState s, std::string v, std::size_t caret) {
    if (v.size() > kMaxFieldText) v.resize(kMaxFieldText);
    field.setValue(std::move(v));  // told as a Value change when the text changed
    // Measured against the value the field now holds, not the text handed in.
    s.caret = std::min(caret, field.value().size());
    if (store(field, s)) tell(field);
}

void FieldEditor::setView(Object& field, int actionId) {
    FieldState s = state(field);
    // Toggle turns the view over, enter turns it on, and any other action id turns it off.
    s.view = actionId == EditToggleFieldView ? !s.view : actionId == EditEnterFieldView;
    s.selectAll = false;
    s.anchor.reset();
    s.caret = field.value().size();
    store(field, s);
    tell(field);
}

// Ends the selection but leaves field view and the caret as they were.
void FieldEditor::commit(Object& field) {
    FieldState s = state(field);
    s.selectAll = false;
    s.anchor.reset();
    set(field, s);
}

// Works on the part selected in field view if there is one, otherwise on the whole value, wherever
// the caret stands.
void FieldEditor::command(Object& field, int menuId, Backend& clipboard) {
    FieldState s = state(field);
    std::string v = field.value();
    // A part selected in field view is what the commands take and what a paste replaces.
    if (const auto [from, to] = s.selection(v.size()); !s.selectAll && from != to) {
        std::string add;
        if (menuId == MenuEditCut || menuId == MenuEditCopy)
            clipboard.setClipboard(v.substr(from, to - from));
        else if (menuId == MenuEditPaste)
            add = cleanText(clipboard.clipboard());
        else if (menuId != MenuEditDelete)
            return;
        // Copy leaves both the text and its selection in place.
        if (menuId != MenuEditCopy) {
            v.replace(from, to - from, add);
            s.anchor.reset();
            putText(field, s, std::move(v), from + add.size());
        }
        return;
    }
    switch (menuId) {
        case MenuEditCut:
            clipboard.setClipboard(v);
            putText(field, s, "", 0);
            break;
        case MenuEditCopy:
            clipboard.setClipboard(v);
            break;
        case MenuEditPaste: {
            std::string add = cleanText(clipboard.clipboard());
            // A fully selected value is replaced, an unselected one outside field view is added to
            // at its end, and in field view the text goes in at the caret. putText then cuts the
            // result: 250 bytes and 10 pasted ones end at 255.
            if (s.selectAll || !s.view) {
                if (s.selectAll) v.clear();
                v += add;
                putText(field, s, v, v.size());
            } else {
                std::size_t c = std::min(s.caret, v.size());
                v.insert(c, add);
                putText(field, s, v, c + add.size());
            }
            break;
        }
        case MenuEditDelete:
            putText(field, s, "", 0);
            break;
        default:
            return;
    }
    // Read again because putText has stored a new caret; writing back s would restore the old one.
    // The select-all flag that s carried into putText is dropped here, after a copy too.
    FieldState after = state(field);
    after.selectAll = false;
    after.anchor.reset();
    set(field, after);
}

}  // namespace daypick::host
