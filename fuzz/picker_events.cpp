/*
 * Turns bounded draws into host input events: next() picks one kind of step and lets key(), text()
 * or pointer() append its events, or builds a menu event itself. All steps share one running
 * clock, and the gaps it leaves decide whether two presses can count as a double click. pointer()
 * also keeps the named rectangles of the form it last saw and collects them again when the form id
 * changes. describe() goes the other way and renders one event as a line for failure messages.
 */
#include "picker_events.h"

#include <array>
#include <cctype>

#include "backends/script/script.h"
#include "host/event.h"

namespace daypick::fuzz {

using host::InputEvent;
using Type = host::InputEvent::Type;

namespace {

// The keys the picker's methods and the host's built-in behaviour look at.
using host::Key;
// The size is written out by hand: a longer list does not compile, but a shorter one would leave
// value-initialised keys at the end for key() to draw.
constexpr std::array<Key, 31> kKeys = {
    Key::Left,     Key::Right,  Key::Up,     Key::Down, Key::Tab, Key::Return, Key::Escape,
    Key::PageDown, Key::PageUp, Key::Delete, Key::Back, Key::F2,  Key::Home,   Key::End,
    Key::A,        Key::O,      Key::C,      Key::X,    Key::F,   Key::E,      Key::D0,
    Key::D1,       Key::D2,     Key::D3,     Key::D4,   Key::D5,  Key::D6,     Key::D7,
    Key::D8,       Key::D9,     Key::Oem2};

constexpr std::array<int, 4> kMenus = {host::MenuEditCut, host::MenuEditCopy, host::MenuEditPaste,
                                       host::MenuEditDelete};

// The page is 2859 x 4215 twips; random points reach a little past every edge.
constexpr int kPointMinX = -200, kPointSpanX = 3300;
constexpr int kPointMinY = -200, kPointSpanY = 4650;

// Walks the tree parent first. An object without a name is left out, but its children are still
// visited, so named objects beneath it are found.
void collect(const host::Object& o, std::vector<std::pair<std::string, host::Rect>>& out) {
    if (!o.name().empty()) out.emplace_back(o.name(), o.pageRect());
    for (auto& ch : o.children()) collect(*ch, out);
}

}  // namespace

// Draws the year, then the month, then a day within that month's length, so April offers 1 to 30.
// Of eight draws, one gives the first three supported years, one the last three, one any supported
// year and five 1900 to 2100.
host::Date EventGenerator::date() {
    int y = 0;
    switch (c_.below(8)) {
        case 0:
            y = host::kMinYear + static_cast<int>(c_.below(3));
            break;
        case 1:
            y = host::kMaxYear - static_cast<int>(c_.below(3));
            break;
        case 2:
            y = host::kMinYear + static_cast<int>(c_.below(host::kMaxYear - host::kMinYear + 1));
            break;
        default:
            y = 1900 + static_cast<int>(c_.below(201));
            break;
    }
    const int m = 1 + static_cast<int>(c_.below(12));
    const int d = 1 + static_cast<int>(c_.below(host::daysInMonth(y, m)));
    return host::Date::fromYMD(y, m, d);
}

// Text for fldDate: good dates as the host writes them, good dates with leading zeros or a
// two-digit year, dates that do not exist, and plain junk.
std::string EventGenerator::dateText() {
    switch (c_.below(5)) {
        case 0:
        case 1:
            return host::strVal(date());
        case 2: {
            host::Date d = date();
            // Only the month is padded: 4 July 1999 becomes 07/4/99.
            std::string mm = (d.month() < 10 ? "0" : "") + std::to_string(d.month());
            return mm + "/" + std::to_string(d.day()) + "/" + std::to_string(d.year() % 100);
        }
        case 3: {
            // Month 0 to 13 and day 0 to 32 reach one past both ends, so 13/5/1994 and 2/30/1994
            // turn up among dates that do exist.
            const int m = static_cast<int>(c_.below(14));
            const int d = static_cast<int>(c_.below(33));
            return std::to_string(m) + "/" + std::to_string(d) + "/" +
                   std::to_string(1990 + c_.below(20));
        }
        default: {
            static constexpr char kChars[] = "0123456789//// -ab";
            std::string s;
            // Length 0 to 11, so the text may be empty. The - 1 keeps the closing NUL out of the
            // draw, and repeating the slash makes it 4 of the 18 characters.
            for (unsigned n = c_.below(12); n > 0; --n) s += kChars[c_.below(sizeof kChars - 1)];
            return s;
        }
    }
}

void EventGenerator::key(std::vector<InputEvent>& out) {
    InputEvent e;
    e.type = Type::Key;
    e.key = kKeys[c_.below(kKeys.size())];
    const unsigned m = c_.below(16);  // half the keys plain, the rest any mix of modifiers
    // The low three bits are the modifiers: 13 (binary 1101) sets Shift and Alt but not Ctrl, and
    // 8 sets none.
    if (m >= 8) {
        e.shift = (m & 1) != 0;
        e.ctrl = (m & 2) != 0;
        e.alt = (m & 4) != 0;
    }
    // The character the key types, as a keyboard gives it.
    const std::string_view name = host::keyName(e.key);
    // A key whose name is longer than one character leaves k at 0, which is neither letter nor
    // digit, so e.ch keeps its default unless the key is Oem2.
    const char k = name.size() == 1 ? name[0] : 0;
    if (std::isalpha(static_cast<unsigned char>(k)))
        e.ch = e.shift && !e.alt ? k : std::tolower(static_cast<unsigned char>(k));
    else if (std::isdigit(static_cast<unsigned char>(k)))
        e.ch = k;
    else if (e.key == Key::Oem2)
        e.ch = '/';
    // Must follow the branches above, since Ctrl wipes whatever character they chose.
    if (e.ctrl) e.ch = 0;
    e.timeMs = clock_ += 100;
    out.push_back(e);
}

// Types one dateText() as key events 50 ms apart. An empty text appends nothing, so a step can
// come out with no events.
void EventGenerator::text(std::vector<InputEvent>& out) {
    for (char ch : dateText()) {
        InputEvent e;
        e.type = Type::Key;
        e.key = host::ScriptBackend::keyFor(ch);
        e.ch = static_cast<unsigned char>(ch);
        e.shift = std::isupper(static_cast<unsigned char>(ch)) != 0;
        e.timeMs = clock_ += 50;
        out.push_back(e);
    }
}

void EventGenerator::pointer(const host::Form& picker, std::vector<InputEvent>& out) {
    // Rectangles are read once per form id; an object that moved while its form stayed open would
    // still be aimed at in its old place.
    if (targetsOf_ != picker.id()) {
        std::vector<std::pair<std::string, host::Rect>> all;
        collect(picker.root(), all);
        targets_.clear();
        for (auto& [n, r] : all) targets_.push_back(Target{n, r});
        targetsOf_ = picker.id();
    }
    int x = 0, y = 0;
    // The two extra values stand for random points: with 40 targets, 40 and 41 fall past the end.
    // An OK or Cancel that is turned down becomes such a point too, rather than a new draw.
    unsigned t = c_.below(static_cast<unsigned>(targets_.size()) + 2);
    // OK and Cancel end the picker: aim at them a quarter as often as at the rest.
    if (t < targets_.size() && (targets_[t].name == "btnOk" || targets_[t].name == "btnCancel") &&
        c_.below(4) != 0)
        t = static_cast<unsigned>(targets_.size());
    if (t < targets_.size()) {
        const host::Rect& r = targets_[t].rect;
        const bool centre = c_.below(4) != 0;
        // An object without width or height draws from below(1), which can only give 0, so the
        // range is not empty.
        x = r.x + (centre ? r.w / 2 : static_cast<int>(c_.below(r.w > 0 ? r.w : 1)));
        y = r.y + (centre ? r.h / 2 : static_cast<int>(c_.below(r.h > 0 ? r.h : 1)));
    } else {
        // Gives x from -200 to 3099 and y from -200 to 4449.
        x = kPointMinX + static_cast<int>(c_.below(kPointSpanX));
        y = kPointMinY + static_cast<int>(c_.below(kPointSpanY));
    }
    // Steps a second apart never make a double click; closer ones may.
    static constexpr std::array<unsigned, 4> kGaps = {1000, 1000, 300, 10};
    // Added before the step's first event, so the gap lies between this step and the one before
    // it.
    clock_ += kGaps[c_.below(kGaps.size())];
    auto add = [&](Type type, unsigned after) {
        InputEvent e;
        e.type = type;
        e.formId = picker.id();
        e.x = x;
        e.y = y;
        e.timeMs = clock_ += after;
        out.push_back(e);
    };
    add(Type::MouseMove, 0);
    // Clicks most; double clicks (which end the picker on a day) seldom.
    const unsigned action = c_.below(24);
    if (action < 4) return;  // a move
    // The button stays down after this step, so moves and releases of later steps can arrive as a
    // drag.
    if (action < 8) {        // a press
        add(Type::MouseDown, 0);
    } else if (action < 11) {  // a release
        add(Type::MouseUp, 0);
    } else if (action < 20) {  // a click
        add(Type::MouseDown, 0);
        add(Type::MouseUp, 10);
    } else if (action < 21) {  // a double click
        // The presses come 20 ms apart at the same point, whatever gap was drawn above.
        add(Type::MouseDown, 0);
        add(Type::MouseUp, 10);
        add(Type::MouseDown, 10);
        add(Type::MouseUp, 10);
    } else {  // a right click
        add(Type::RightDown, 0);
        add(Type::RightUp, 10);
    }
}

std::vector<InputEvent> EventGenerator::next(const host::Form& picker) {
    std::vector<InputEvent> out;
    // Of 20 draws, 8 give a key, 2 a typed text, 8 a pointer step and 2 a menu command.
    const unsigned kind = c_.below(20);
    if (kind < 8) {
        key(out);
    } else if (kind < 10) {
        text(out);
    } else if (kind < 18) {
        pointer(picker, out);
    } else {
        InputEvent e;
        e.type = Type::Menu;
        e.menu = kMenus[c_.below(kMenus.size())];
        e.timeMs = clock_ += 100;
        out.push_back(e);
    }
    return out;
}

std::string describe(const InputEvent& in) {
    auto at = [&] { return " " + std::to_string(in.x) + "," + std::to_string(in.y); };
    switch (in.type) {
        case Type::Key: {
            std::string s = "key " + std::string(host::keyName(in.key));
            if (in.shift) s += "+Shift";
            if (in.ctrl) s += "+Ctrl";
            if (in.alt) s += "+Alt";
            if (in.ch) s += " '" + std::string(1, static_cast<char>(in.ch)) + "'";
            return s;
        }
        case Type::MouseMove:
            return "move" + at();
        case Type::MouseDown:
            // Only a press prints its time, because the spacing of presses is what makes a double
            // click.
            return "down" + at() + " t=" + std::to_string(in.timeMs);
        case Type::MouseUp:
            return "up" + at();
        case Type::RightDown:
            return "right down" + at();
        case Type::RightUp:
            return "right up" + at();
        case Type::Menu: {
            switch (in.menu) {
                case host::MenuEditCut:
                    return "menu Cut";
                case host::MenuEditCopy:
                    return "menu Copy";
                case host::MenuEditPaste:
                    return "menu Paste";
                case host::MenuEditDelete:
                    return "menu Delete";
                default:
                    return "menu " + std::to_string(in.menu);
            }
        }
        default:
            return "event " + std::to_string(static_cast<int>(in.type));
    }
}

}  // namespace daypick::fuzz
