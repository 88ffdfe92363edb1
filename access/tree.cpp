// The accessible tree: what each of a form's objects is to a reader, and every change the host
// tells turned into the reader's events (names, texts, states, focus, windows).
#include "access/tree.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "access/calendar_parts.h"
#include "host/calendar_names.h"
#include "host/form.h"

namespace daypick::access {

namespace {

using host::ObjClass;
using host::Object;

constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
// A node's states are one 64-bit mask with the enum's number as the bit position, so a state has
// to be numbered below 64 to fit.
constexpr std::uint64_t bit(AtkStateType s) {
    return std::uint64_t{1} << s;
}

using host::Role;

// A text object's words: its text, or its rich lines one a line.
std::string textOf(const Object& o) {
    if (o.rich().empty()) return o.value();
    std::string out;
    for (const auto& line : o.rich()) {
        // The break goes in front of a line once there is text before it, so none trails the last
        // line.
        if (!out.empty()) out += '\n';
        for (const auto& run : line.runs) out += run.text;
    }
    return out;
}

// The caption of a button or field: its label's text.
const Object* labelOf(const Object& o) {
    return o.childOfClass(ObjClass::Text);
}

// The underline is a position in the label's text. "Cancel" with its underline at 0 gives
// "<Alt>c"; a negative position, one past the end or a missing label gives an empty binding.
std::string keybindingOf(const Object& button) {
    const Object* label = labelOf(button);
    if (!label) return "";
    const int u = label->look().underline;
    const std::string& t = label->value();
    if (u < 0 || static_cast<std::size_t>(u) >= t.size()) return "";
    return std::string("<Alt>") + static_cast<char>(std::tolower(
                                      static_cast<unsigned char>(t[static_cast<std::size_t>(u)])));
}

// A caption as a reader says it: without the blanks that end it on the screen ("Enter default
// date: "), which a reader would speak.
std::string spoken(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// The name a reader tells: the declared one, else what the object shows.
std::string nameOf(const Object& o, std::string shown) {
    return o.meaning().accessibleName.empty() ? spoken(std::move(shown))
                                              : o.meaning().accessibleName;
}

// Turns a byte offset into the character offset that ATK texts use, by counting the bytes that do
// not continue a UTF-8 sequence. With "é1" and 2 bytes, the lead byte counts and the second does
// not, so the result is 1.
int utf8Chars(const std::string& s, std::size_t bytes) {
    int n = 0;
    for (std::size_t i = 0; i < s.size() && i < bytes; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Forms that are open already are added here, since the change stream tells of later ones. They
// are activated after that, when active_ is known, so that no more than the active form's dialog
// gets the active state, and that just while the window has the focus.
Tree::Tree(AtkObject* app, WindowLink link) : app_(app), link_(std::move(link)) {
    for (const auto& f : link_.view->forms())
        if (!f->isClosed()) add(*f);
    if (const host::Form* a = link_.view->activeForm()) active_ = a->id();
    for (auto& fa : forms_) activate(*fa, fa->id == active_ && link_.focused);
}

Tree::~Tree() {
    closeBox();
    if (AtkObject* n = std::exchange(notice_, nullptr)) {
        g_object_ref(n);
        removeChild(app_, n);
        retire(n);
        g_object_unref(n);
    }
    while (!forms_.empty()) drop(forms_.back()->id);
}

// A closed form that the view still knows counts as gone, so callers have one null test for both
// cases.
const host::Form* Tree::form(std::uint64_t id) const {
    const host::Form* f = link_.view->formById(id);
    return f && !f->isClosed() ? f : nullptr;
}

// The pointer stays good while other forms come and go, because the list holds owners and not the
// records themselves; drop() of the same id ends it.
Tree::FormAcc* Tree::formAcc(std::uint64_t id) {
    for (auto& fa : forms_)
        if (fa->id == id) return fa.get();
    return nullptr;
}

// ---- building ----

void Tree::add(const host::Form& f) {
    if (formAcc(f.id())) return;
    auto fa = std::make_unique<FormAcc>();
    fa->id = f.id();
    fa->dialog = makeAccessible(Kind::Dialog, ATK_ROLE_DIALOG, f.title(), nullptr, this);
    nodeOf(fa->dialog).formId = f.id();
    nodeOf(fa->dialog).object = &f.root();
    nodeOf(fa->dialog).states = bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING) |
                                bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE);
    fa->parts = calendarParts(f.root());
    build(*fa, f.root(), fa->dialog);
    // The prompt labels the calendar, where a reader that skips short labels still hears it.
    if (fa->parts.prompt && fa->calendar)
        if (auto it = fa->of.find(fa->parts.prompt); it != fa->of.end()) {
            atk_object_add_relationship(it->second, ATK_RELATION_LABEL_FOR, fa->calendar);
            atk_object_add_relationship(fa->calendar, ATK_RELATION_LABELLED_BY, it->second);
        }
    buildMenus(*fa);
    fa->status =
        makeAccessible(Kind::StatusBar, ATK_ROLE_STATUSBAR, link_.view->status(), fa->dialog, this);
    nodeOf(fa->status).states = bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING) |
                                bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE);
    FormAcc& ref = *fa;
    forms_.push_back(std::move(fa));
    sync(ref);
    syncFocus(ref, false);
    addChild(app_, ref.dialog);
    g_object_unref(ref.dialog);  // the application holds it now
}

// The accessibles of `o` and what it holds, under `parent`: containers give their children
// to the parent, a field's and a button's label is their name.
void Tree::build(FormAcc& fa, const Object& o, AtkObject* parent) {
    auto make = [&](Kind k, AtkRole role) {
        AtkObject* a = makeAccessible(k, role, "", parent, this);
        Node& n = nodeOf(a);
        n.formId = fa.id;
        n.object = &o;
        fa.of[&o] = a;
        return a;
    };
    const Role role = o.meaning().role;
    if (&o == fa.parts.grid) {
        buildCalendar(fa, o, parent);
        return;
    }
    switch (o.cls()) {
        case ObjClass::Field: {
            AtkObject* label = nullptr;
            if (const Object* l = labelOf(o)) {
                label = makeAccessible(Kind::Label, ATK_ROLE_LABEL, "", parent, this);
                nodeOf(label).formId = fa.id;
                nodeOf(label).object = l;
                fa.of[l] = label;
            }
            AtkObject* entry = make(Kind::Entry, ATK_ROLE_ENTRY);
            if (label) {
                atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, entry);
                atk_object_add_relationship(entry, ATK_RELATION_LABELLED_BY, label);
            }
            return;
        }
        case ObjClass::Button: {
            AtkObject* b = make(Kind::Button, ATK_ROLE_PUSH_BUTTON);
            nodeOf(b).actionName = "click";
            return;
        }
        case ObjClass::Bitmap: {
            if (stepOf(o) < 0) return;
            AtkObject* b = make(Kind::Button, ATK_ROLE_PUSH_BUTTON);
            nodeOf(b).actionName = "click";
            return;
        }
        case ObjClass::Text: {
            // A calendar's headers are its own.
            if (fa.parts.grid && (role == Role::ColumnHeader || role == Role::RowHeader)) return;
            AtkObject* t = make(Kind::Label, ATK_ROLE_LABEL);
            // A panel holding a button (the credits and their Calendar button).
            for (const auto& ch : o.children()) build(fa, *ch, t);
            return;
        }
        case ObjClass::EditRegion:
            return;
        default:
            break;
    }
    for (const auto& ch : o.children()) build(fa, *ch, parent);
}

void Tree::buildCalendar(FormAcc& fa, const Object& group, AtkObject* parent) {
    fa.calendar = makeAccessible(Kind::Calendar, ATK_ROLE_CALENDAR, "", parent, this);
    nodeOf(fa.calendar).formId = fa.id;
    nodeOf(fa.calendar).object = &group;
    fa.of[&group] = fa.calendar;
    for (int c = 0; c < 7; ++c) {
        AtkObject* h = makeAccessible(Kind::Header, ATK_ROLE_TABLE_COLUMN_HEADER, kWeekdays[c],
                                      fa.calendar, this);
        Node& n = nodeOf(h);
        n.formId = fa.id;
        n.object = fa.parts.headers[static_cast<std::size_t>(c)];
        n.col = c;
        n.table = fa.calendar;
        fa.headers[static_cast<std::size_t>(c)] = h;
    }
    for (int k = 0; k < 42; ++k) {
        AtkObject* cell = makeAccessible(Kind::Cell, ATK_ROLE_TABLE_CELL, "", fa.calendar, this);
        Node& n = nodeOf(cell);
        n.formId = fa.id;
        n.object = static_cast<std::size_t>(k) < fa.parts.cells.size()
                       ? fa.parts.cells[static_cast<std::size_t>(k)]
                       : nullptr;
        n.row = k / 7;
        n.col = k % 7;
        n.table = fa.calendar;
        n.actionName = "activate";
        fa.cells[static_cast<std::size_t>(k)] = cell;
        if (n.object) fa.of[n.object] = cell;
    }
    // The row headers come after the cells, so that the cells keep their indexes.
    for (int r = 0; r < 6; ++r) {
        AtkObject* h =
            makeAccessible(Kind::Header, ATK_ROLE_TABLE_ROW_HEADER, "", fa.calendar, this);
        Node& n = nodeOf(h);
        n.formId = fa.id;
        n.object = static_cast<std::size_t>(r) < fa.parts.rowHeaders.size()
                       ? fa.parts.rowHeaders[static_cast<std::size_t>(r)]
                       : nullptr;
        n.row = r;
        n.table = fa.calendar;
        fa.rowHeaders[static_cast<std::size_t>(r)] = h;
    }
}

void Tree::drop(std::uint64_t id) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if ((*it)->id != id) continue;
        AtkObject* dialog = (*it)->dialog;
        // The deactivation is told while the dialog is still in the tree, since a signal from it
        // would have no window behind it later.
        if (hasState(dialog, ATK_STATE_ACTIVE)) activate(**it, false);
        if (menuFocus_ && nodeOf(menuFocus_).formId == id) menuFocus_ = nullptr;
        // add() gave its own reference away, so the dialog needs one here to outlive its removal
        // from the application until retire() is done with it.
        g_object_ref(dialog);
        removeChild(app_, dialog);
        retire(dialog);
        g_object_unref(dialog);
        // Erasing ends the iterator, which is why the function returns from inside the loop.
        forms_.erase(it);
        if (active_ == id) active_ = 0;
        return;
    }
}

// ---- keeping in step ----

void Tree::sync(FormAcc& fa) {
    const host::Form* f = form(fa.id);
    if (!f) return;
    setName(fa.dialog, f->title());
    // The prompt is the dialog's description, which a reader tells with the window however short
    // it is, and after it the dialog's buttons with their keys ("Ok Alt+O, Cancel Alt+C"): the
    // buttons the form names a key for, which the keyboard never takes the focus to.
    const Object* prompt = fa.parts.prompt;
    std::string about = prompt && prompt->shown() ? textOf(*prompt) : "";
    std::vector<std::pair<host::Rect, std::string>> keyed;  // left to right as they stand
    for (const auto& [o, a] : fa.of) {
        const std::string* key = nodeOf(a).kind == Kind::Button ? f->readerKey(o->name()) : nullptr;
        const Object* l = key && o->shown() ? labelOf(*o) : nullptr;
        if (!l || key->rfind("<Alt>", 0) != 0 || key->size() != 6) continue;
        keyed.emplace_back(
            o->pageRect(),
            l->value() + " Alt+" +
                static_cast<char>(std::toupper(static_cast<unsigned char>(key->back()))));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.y, a.first.x) < std::pair(b.first.y, b.first.x);
    });
    std::string buttons;
    for (const auto& k : keyed) buttons += (buttons.empty() ? "" : ", ") + k.second;
    // A prompt that ends its own sentence gets no second full stop.
    const bool ended =
        !about.empty() && std::string_view(".!?:").find(about.back()) != std::string_view::npos;
    if (!buttons.empty()) about += (about.empty() ? "" : ended ? " " : ". ") + buttons;
    setDescription(fa.dialog, about);
    setName(fa.status, link_.view->status());
    constexpr std::uint64_t kShown = bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING) |
                                     bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE);
    auto states = [&](AtkObject* a, std::uint64_t want) {
        const std::uint64_t keep = bit(ATK_STATE_FOCUSED) | bit(ATK_STATE_SELECTED);
        const std::uint64_t have = nodeOf(a).states;
        for (int s = 1; s < ATK_STATE_LAST_DEFINED && s < 64; ++s) {
            const std::uint64_t b = std::uint64_t{1} << s;
            if (keep & b) continue;
            if ((have & b) != (want & b)) setState(a, static_cast<AtkStateType>(s), want & b);
        }
    };
    for (auto& [o, a] : fa.of) {
        Node& n = nodeOf(a);
        const bool shown = o->shown();
        std::uint64_t want = shown ? kShown : 0;
        switch (n.kind) {
            case Kind::Label:
                setName(a, nameOf(*o, textOf(*o)));
                break;
            case Kind::Entry: {
                const Object* l = labelOf(*o);
                setName(a, nameOf(*o, l ? l->value() : o->name()));
                const host::FieldState st = link_.view->fieldState(*o);
                const std::string& v = o->value();
                setText(a, v, utf8Chars(v, st.view ? st.caret : v.size()));
                // What is selected, as it shows (the whole value or a part of it in field
                // view): what is typed replaces it.
                const auto [from, to] = st.selection(v.size());
                setSelection(a, from == to ? 0 : utf8Chars(v, from),
                             from == to ? 0 : utf8Chars(v, to));
                want |= bit(ATK_STATE_EDITABLE) | bit(ATK_STATE_SINGLE_LINE);
                if (shown) want |= bit(ATK_STATE_FOCUSABLE);
                break;
            }
            case Kind::Button: {
                if (o->cls() == ObjClass::Bitmap) {
                    const auto& steps = link_.view->desktopTexts().steps;
                    setName(a, nameOf(*o, steps[static_cast<std::size_t>(stepOf(*o))]));
                } else {
                    const Object* l = labelOf(*o);
                    setName(a, nameOf(*o, l ? l->value() : o->name()));
                    const std::string* key = f->readerKey(o->name());
                    n.keybinding = key ? *key : keybindingOf(*o);
                }
                if (o->pressed()) want |= bit(ATK_STATE_PRESSED);
                break;
            }
            case Kind::Calendar:
                if (fa.parts.caption) setName(a, fa.parts.caption->value());
                break;
            default:
                break;
        }
        const bool described =
            n.kind == Kind::Entry || n.kind == Kind::Button || n.kind == Kind::Calendar;
        if (const std::string* help = f->helpText(*o); described) {
            std::string d = help ? *help : "";
            // The calendar's note (the days it allows) after its help.
            if (const std::string* note = f->readerNote(o->name()))
                d += (d.empty()                                            ? ""
                      : std::ispunct(static_cast<unsigned char>(d.back())) ? " "
                                                                           : ". ") +
                     *note;
            setDescription(a, d);
        }
        if (!o->enabled()) want &= ~(bit(ATK_STATE_ENABLED) | bit(ATK_STATE_SENSITIVE));
        if (n.kind != Kind::Cell) states(a, want);
    }
    if (!fa.calendar) return;
    // The cells: named by the dates the form gave them, in the language's long form; empty ones
    // neither showing nor focusable.
    const std::string& pattern = link_.view->desktopTexts().longDate;
    const std::string* gridHelp = f->helpText(*fa.parts.grid);
    for (AtkObject* cell : fa.cells) {
        const Object* o = nodeOf(cell).object;
        const bool day = o && o->shown() && !o->value().empty();
        const std::string name = o ? dayCellName(*o, pattern) : "";
        // A marked day's note (its own help text, not the grid's) is its description, which a
        // reader tells after the name; in the name as well it would be told twice.
        const std::string* help = day ? f->helpText(*o) : nullptr;
        const std::string note = help && help != gridHelp ? *help : "";
        setName(cell, name);
        setDescription(cell, note);
        // A day outside the range shows (dimmed) and takes no focus.
        std::uint64_t want = bit(ATK_STATE_SELECTABLE);
        if (day && o->enabled())
            want |= kShown | bit(ATK_STATE_FOCUSABLE);
        else if (day)
            want |= bit(ATK_STATE_VISIBLE) | bit(ATK_STATE_SHOWING);
        states(cell, want);
    }
    const bool days = fa.parts.grid->shown();
    // The headers by the columns they stand in (the week may start on another day than
    // Sunday), each named by its weekday in full.
    // A mirrored form's first column is its rightmost: a reader reads from the right, and the
    // column numbers stay the days' own order (the cells' as well).
    std::array<std::pair<int, int>, 7> columns{};  // (edge the reading starts at, weekday)
    for (int w = 0; w < 7; ++w) {
        const Object* h = fa.parts.headers[static_cast<std::size_t>(w)];
        const int at = h ? (f->mirrored() ? -(h->rect().x + h->rect().w) : h->rect().x) : w;
        columns[static_cast<std::size_t>(w)] = {at, w};
    }
    std::sort(columns.begin(), columns.end());
    for (std::size_t c = 0; c < 7; ++c) {
        AtkObject* h = fa.headers[c];
        const int w = columns[c].second;
        std::string name = host::longWeekdayName(w);
        setName(h, name.empty() ? kWeekdays[w] : name);
        nodeOf(h).object = fa.parts.headers[static_cast<std::size_t>(w)];
        states(h, days ? kShown : 0);
    }
    // The week numbers, each named as the picker words it for a reader ("Week 53").
    for (AtkObject* h : fa.rowHeaders) {
        const Object* o = nodeOf(h).object;
        const bool shown = o && o->shown() && !o->value().empty();
        const std::string* said = o ? f->readerNote(o->name()) : nullptr;
        setName(h, shown ? (said ? *said : o->value()) : "");
        states(h, shown ? kShown : 0);
    }
}

// The focus state follows the form's focus; a day cell with the focus is the selected one.
void Tree::syncFocus(FormAcc& fa, bool tell) {
    const host::Form* f = form(fa.id);
    const host::Object* now = f ? f->focus() : nullptr;
    // fa.focus is the last focus seen here, so calling again without a move does nothing.
    if (now == fa.focus) return;
    auto accOf = [&](const host::Object* o) -> AtkObject* {
        auto it = o ? fa.of.find(o) : fa.of.end();
        return it == fa.of.end() ? nullptr : it->second;
    };
    AtkObject* was = accOf(fa.focus);
    AtkObject* is = accOf(now);
    fa.focus = now;
    // The old holder lets go before the new one takes over, so two accessibles of a form are not
    // focused at once. An object without an accessible leaves the form with none focused.
    if (was) {
        setState(was, ATK_STATE_FOCUSED, false);
        if (nodeOf(was).kind == Kind::Cell) setState(was, ATK_STATE_SELECTED, false);
    }
    if (is) {
        // Selected comes before focused, so the focus event finds the day already selected.
        if (nodeOf(is).kind == Kind::Cell) setState(is, ATK_STATE_SELECTED, true);
        // Without telling, the bit is written straight into the node and no focus event goes out;
        // the focus can be told later from that state.
        if (tell)
            setState(is, ATK_STATE_FOCUSED, true);
        else
            nodeOf(is).states |= bit(ATK_STATE_FOCUSED);
    }
}

void Tree::activate(FormAcc& fa, bool on) {
    // Makes repeated calls silent. The state changes before the signal, so a handler that asks
    // sees the new one.
    if (hasState(fa.dialog, ATK_STATE_ACTIVE) == on) return;
    setState(fa.dialog, ATK_STATE_ACTIVE, on);
    g_signal_emit_by_name(fa.dialog, on ? "activate" : "deactivate");
}

void Tree::announce() {
    flush();
    FormAcc* fa = formAcc(active_);
    if (!fa || !link_.focused) return;
    // The dialog already has its active state, so activate() would return without a word; the
    // signal is sent directly instead, and the focus is notified without being changed.
    g_signal_emit_by_name(fa->dialog, "activate");
    if (fa->focus)
        if (auto it = fa->of.find(fa->focus); it != fa->of.end())
            atk_object_notify_state_change(it->second, ATK_STATE_FOCUSED, TRUE);
}

void Tree::windowFocus(bool focused) {
    // Pending changes go first, so active_ is the host's present form when the window's focus is
    // applied to it.
    flush();
    if (link_.focused == focused) return;
    link_.focused = focused;
    if (FormAcc* fa = formAcc(active_)) {
        activate(*fa, focused);
        if (focused) announce();
    }
}

void Tree::refused() {
    FormAcc* fa = formAcc(active_);
    const host::Form* f = fa ? form(fa->id) : nullptr;
    const Object* grid = fa ? fa->parts.grid : nullptr;
    if (!f || !grid || link_.view->messageBox()) return;
    if (!fa->focus || fa->focus->parent() != grid) return;  // a move in the calendar only
    const std::string* note = f->readerNote(grid->name());
    if (!note) return;
    // Of the application, not of the window, which a reader would tell again before it.
    if (!notice_) {
        notice_ = makeAccessible(Kind::Label, ATK_ROLE_NOTIFICATION, "", nullptr, this);
        addChild(app_, notice_);
        g_object_unref(notice_);  // the application holds it
    }
    // Hidden and shown again, so that each refusal is told, the same one twice as well.
    setState(notice_, ATK_STATE_SHOWING, false);
    setState(notice_, ATK_STATE_VISIBLE, false);
    setName(notice_, *note);
    setState(notice_, ATK_STATE_VISIBLE, true);
    setState(notice_, ATK_STATE_SHOWING, true);
}

void Tree::changed(const host::Change& c) {
    using host::ChangeKind;
    switch (c.kind) {
        case ChangeKind::FormOpened:
            if (const host::Form* f = form(c.form)) add(*f);
            return;
        case ChangeKind::FormClosed:  // its objects go now: nothing of them may stay
            drop(c.form);
            std::erase(dirty_, c.form);
            return;
        case ChangeKind::ActiveForm:
            activeNow_ = c.form;
            return;
        case ChangeKind::Status:
            statusDirty_ = true;
            return;
        case ChangeKind::MenuOpened:
        case ChangeKind::MenuClosed:
            menuDirty_ = true;
            return;
        case ChangeKind::BoxOpened:
            boxOpened_ = true;
            return;
        case ChangeKind::FocusMoved:
        case ChangeKind::Value:
        case ChangeKind::Visibility:
        case ChangeKind::Look:
        case ChangeKind::Caret:
            if (std::find(dirty_.begin(), dirty_.end(), c.form) == dirty_.end())
                dirty_.push_back(c.form);
            return;
        default:
            return;
    }
}

void Tree::flush() {
    // While a message box is up the user hears only the box: a window that became active under
    // it (the picker gone, its caller's box shown) is told when the box goes.
    const bool boxNow = link_.view->messageBox() != nullptr;
    if (activeNow_ && activeNow_ != active_ && formAcc(activeNow_)) {
        if (FormAcc* old = formAcc(active_)) activate(*old, false);
        active_ = activeNow_;
        FormAcc& fa = *formAcc(active_);
        sync(fa);
        syncFocus(fa, !boxNow);
        if (!boxNow) {
            activate(fa, link_.focused);
            refocus();
        }
    }
    // A box that opened since the last flush is told, also where one closed and another took
    // its place before the reader heard of it.
    if (boxNow && (!alert_ || boxOpened_)) openBox();
    boxOpened_ = false;
    activeNow_ = 0;
    std::vector<std::uint64_t> dirty;
    dirty.swap(dirty_);
    for (std::uint64_t id : dirty)
        if (FormAcc* fa = formAcc(id)) {
            sync(*fa);
            syncFocus(*fa, !boxNow);
        }
    if (menuDirty_) {
        menuDirty_ = false;
        syncMenus();
    }
    if (!boxNow && alert_) closeBox();
    if (statusDirty_) {
        statusDirty_ = false;
        for (auto& fa : forms_) setName(fa->status, link_.view->status());
    }
}

// ---- what a reader asks ----

bool Tree::extents(const Node& n, int& x, int& y, int& w, int& h) {
    if (!n.object || !form(n.formId) || !link_.screenRect) return false;
    return link_.screenRect(n.formId, *n.object, x, y, w, h);
}

// Plays the user's click in page coordinates: a move, then a press and release for each time, so 2
// makes a double click. An object at x = 10 and 25 wide is hit at 22. True says that the events
// were sent, not what the form made of them.
bool Tree::click(std::uint64_t formId, const Object& o, int times) {
    const host::Form* f = form(formId);
    if (!f || !o.shown() || !link_.inject) return false;
    const host::Rect r = o.pageRect();
    host::InputEvent in;
    in.formId = formId;
    in.x = r.x + r.w / 2;
    in.y = r.y + r.h / 2;
    in.type = host::InputEvent::Type::MouseMove;
    link_.inject(in);
    for (int i = 0; i < times; ++i) {
        in.type = host::InputEvent::Type::MouseDown;
        link_.inject(in);
        in.type = host::InputEvent::Type::MouseUp;
        link_.inject(in);
    }
    return true;
}

// While a message box is up its OK is the one thing that can be acted on. Otherwise a menu needs
// its form to be active, an item needs its menu open and itself enabled, and an object has to be
// shown, a cell with a day in it.
bool Tree::actionable(const Node& n) {
    const bool box = link_.view->messageBox() != nullptr;
    const host::MenuState& menus = link_.view->menuState();
    switch (n.kind) {
        case Kind::BoxOk:
            return box && alert_;
        case Kind::Menu:
            return !box && n.formId == active_ && form(n.formId);
        case Kind::MenuItem:
            return !box && n.formId == active_ && menus.menu == n.row && menus.itemEnabled(n.col);
        default:
            break;
    }
    if (box) return false;  // the box takes all input while it is open
    if (!n.object || !form(n.formId) || !n.object->shown()) return false;
    return n.kind != Kind::Cell || !n.object->value().empty();
}

// The box and the menus are reached by place and number, with row as the menu and col as the item,
// so they are dealt with before the test for an object.
bool Tree::act(const Node& n) {
    using P = host::InputEvent::Place;
    switch (n.kind) {
        case Kind::BoxOk:
            return clickOverlay(P::BoxOk, -1, -1);
        case Kind::Menu:
            return clickOverlay(P::MenuTitle, n.row, -1);
        case Kind::MenuItem:
            return clickOverlay(P::MenuItem, n.row, n.col);
        default:
            break;
    }
    if (!n.object) return false;
    switch (n.kind) {
        case Kind::Button:
            return click(n.formId, *n.object, 1);
        case Kind::Cell:  // chosen, as a double click chooses it
            return !n.object->value().empty() && click(n.formId, *n.object, 2);
        default:
            return false;
    }
}

// The focus is moved by a click like the user's, and the reader learns of it when the host's
// change comes back through flush(). Kinds other than cells and entries refuse.
bool Tree::grabFocus(const Node& n) {
    if (!n.object) return false;
    switch (n.kind) {
        case Kind::Cell:
            return !n.object->value().empty() && click(n.formId, *n.object, 1);
        case Kind::Entry:
            return click(n.formId, *n.object, 1);
        default:
            return false;
    }
}

// The row and column come from the reader, so they are checked before they are used. Row 2, column
// 3 is index 17, the cell of "Day18".
AtkObject* Tree::cellAt(const Node& table, int row, int col) {
    FormAcc* fa = formAcc(table.formId);
    if (!fa || row < 0 || row >= 6 || col < 0 || col >= 7) return nullptr;
    return fa->cells[static_cast<std::size_t>(row * 7 + col)];
}

AtkObject* Tree::rowHeader(const Node& table, int row) {
    FormAcc* fa = formAcc(table.formId);
    if (!fa || row < 0 || row >= 6) return nullptr;
    AtkObject* h = fa->rowHeaders[static_cast<std::size_t>(row)];
    const Object* o = nodeOf(h).object;
    return o && o->shown() && !o->value().empty() ? h : nullptr;
}

// Columns count from the left as they stand on the form, because sync() gives the headers their
// weekdays in that order.
AtkObject* Tree::header(const Node& table, int col) {
    FormAcc* fa = formAcc(table.formId);
    if (!fa || col < 0 || col >= 7) return nullptr;
    return fa->headers[static_cast<std::size_t>(col)];
}

}  // namespace daypick::access
