/*
 * Holds the editing state of the fields, one record per form: which field it belongs to, the
 * caret, field view and whether the whole value is selected. Keys and menu commands read a copy of
 * that state, work out a new text and caret, and pass both to putText, which sets the value before
 * it stores the caret and tells the screen. Positions and lengths count bytes of UTF-8, while the
 * caret keys step by whole characters.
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
    for (unsigned char c : in) {
        // Tabs and line breaks are dropped, not turned into blanks, so two pasted lines run
        // together.
        if (c < 32 || c == 127) continue;
        if (out.size() >= kMaxFieldText) break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}
}  // namespace

const FieldEditor::Edit* FieldEditor::find(const Object& field) const {
    const Form* f = field.form();
    if (!f) return nullptr;
    // A form's record counts only for the field it names; its other fields have no state.
    for (const Edit& e : edits_)
        if (e.form == f->id()) return e.field == &field ? &e : nullptr;
    return nullptr;
}

FieldState FieldEditor::state(const Object& field) const {
    const Edit* e = find(field);
    if (!e) return {};
    FieldState s = e->state;
    // The value can have become shorter since the caret was stored.
    s.caret = std::min(s.caret, field.value().size());
    return s;
}

FieldEditor::Edit& FieldEditor::editOf(const Form& f) {
    for (Edit& e : edits_)
        if (e.form == f.id()) return e;
    return edits_.emplace_back(Edit{f.id(), nullptr, {}});
}

// Returns whether anything changed, so that callers can spare a repaint. Storing for another field
// of the same form overwrites the previous field's state.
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
    store(field, {false, field.value().size(), true});
}

// Nothing is told to the screen here; true lets the caller know that field view or the selection
// was dropped.
bool FieldEditor::leaving(Object& field) {
    Edit* e = const_cast<Edit*>(find(field));
    if (!e || (!e->state.view && !e->state.selectAll)) return false;
    e->state.view = false;
    e->state.selectAll = false;
    return true;
}

// Also drops the record's pointer to a field of that form.
void FieldEditor::forget(const Form& f) {
    std::erase_if(edits_, [&](const Edit& e) { return e.form == f.id(); });
}

bool FieldEditor::moveCaret(Object& field, Key k) {
    FieldState s = state(field);
    // Outside field view the key is left to the caller.
    if (!s.view) return false;
    std::size_t n = field.value().size();
    const std::string& v = field.value();
    // The caret moves by whole characters.
    if (k == Key::Left && s.caret > 0) s.caret = charStartBefore(v, s.caret);
    // In "aé" (3 bytes) Right goes from 1 to 3; the minimum keeps the caret inside the value if
    // its last character is incomplete.
    if (k == Key::Right && s.caret < n) s.caret = std::min(n, s.caret + utf8Length(v, s.caret));
    if (k == Key::Home) s.caret = 0;
    if (k == Key::End) s.caret = n;
    s.selectAll = false;
    // The caret is drawn anew even where it did not move.
    store(field, s);
    tell(field);
    return true;
}

// Outside field view a key replaces the whole value while it is selected (after arrival), then
// adds at the end; in field view it works at the caret.
void FieldEditor::type(Object& field, const Event& e) {
    FieldState s = state(field);
    std::string v = field.value();
    std::size_t caret = s.view ? s.caret : v.size();
    const Key k = e.key();
    int ch = e.charAnsiCode();
    if (k == Key::Back) {
        if (s.selectAll)
            v.clear(), caret = 0;
        else if (caret > 0) {
            std::size_t at = charStartBefore(v, caret);
            v.erase(at, caret - at);
            caret = at;
        }
    } else if (k == Key::Delete) {
        // Outside field view Delete empties the value even when it is not selected, unlike Back,
        // which then takes the last character.
        if (s.selectAll || !s.view)
            v.clear(), caret = 0;
        else if (caret < v.size())
            v.erase(caret, utf8Length(v, caret));
    } else if ((ch >= 32 && ch <= 126) || ch >= 128) {
        // A character past ASCII (é) goes in as UTF-8, as the values hold it.
        const std::string typed = utf8Of(fromAnsiCode(ch));
        // Tested before the selection is cleared, so a code without a character changes nothing.
        if (typed.empty()) return;
        if (s.selectAll) v.clear(), caret = 0;
        // The character is refused whole, not cut: at 254 bytes "a" still fits, but "é" with its
        // two bytes does not. As v is a copy, the field keeps its old value.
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
    // Measured against the value as the field now holds it. Pasting 10 bytes at the end of 250
    // asks for caret 260 and gets 255.
    s.caret = std::min(caret, field.value().size());
    if (store(field, s)) tell(field);
}

void FieldEditor::setView(Object& field, int actionId) {
    FieldState s = state(field);
    // An id other than toggle or enter switches field view off.
    s.view = actionId == EditToggleFieldView ? !s.view : actionId == EditEnterFieldView;
    s.selectAll = false;
    s.caret = field.value().size();
    store(field, s);
    tell(field);
}

// Only the selection goes; the caret and field view stay as they are.
void FieldEditor::commit(Object& field) {
    FieldState s = state(field);
    s.selectAll = false;
    set(field, s);
}

void FieldEditor::command(Object& field, int menuId, Backend& clipboard) {
    FieldState s = state(field);
    std::string v = field.value();
    switch (menuId) {
        case MenuEditCut:
            // Cut and copy take the whole value, in field view too, since no part of it can be
            // selected.
            clipboard.setClipboard(v);
            putText(field, s, "", 0);
            break;
        case MenuEditCopy:
            clipboard.setClipboard(v);
            break;
        case MenuEditPaste: {
            std::string add = cleanText(clipboard.clipboard());
            // With "12" in the field, pasting "3" gives "3" while it is selected and "123" when it
            // is not.
            if (s.selectAll || !s.view) {
                if (s.selectAll) v.clear();
                v += add;
                putText(field, s, v, v.size());
            } else {
                std::size_t c = std::min(s.caret, v.size());
                v.insert(c, add);
                // The caret ends behind the pasted text: "23" put into "14" at 1 gives "1234" with
                // the caret at 3.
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
    // Read again because putText has stored a new caret; s still holds the old one.
    FieldState after = state(field);
    after.selectAll = false;
    set(field, after);
}

}  // namespace daypick::host
