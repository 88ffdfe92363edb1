// Marked days that a caller may set with SetMark: a marked day's cell is drawn bold with a
// small corner mark, and its note is the cell's help text, shown on the status line while the
// pointer is over the cell or the cell holds the focus. With no marks nothing here changes
// what the picker does.
#include <chrono>
#include <cstdio>

#include "calendar.h"
#include "daypick.h"
#include "host/text_fit.h"

namespace daypick::picker {

namespace {

constexpr int kNoteLetters = 200;  // a longer note ends at a word with an ellipsis

// The length of the printable UTF-8 letter (no C1 control) at `at`, or 0.
std::size_t letterAt(const std::string& s, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    if (c >= 0x20 && c < 0x7F) return 1;
    const std::size_t n = c >= 0xF0 && c <= 0xF4  ? 4
                          : c >= 0xE0             ? 3
                          : c >= 0xC2 && c < 0xE0 ? 2
                                                  : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(at + i) & 0xC0) != 0x80) return 0;
    if (n == 2 && c == 0xC2 && b(at + 1) < 0xA0) return 0;  // U+0080..U+009F
    return n;
}

}  // namespace

// A note as plain text on one line: control characters and bytes that are no UTF-8 letter
// escaped (\t, \n, \r, \e, else \xHH); longer than kNoteLetters letters, cut at a word.
std::string aPlainNote(const std::string& aNote) {
    std::string out;
    for (std::size_t i = 0; i < aNote.size();) {
        if (std::size_t n = letterAt(aNote, i)) {
            out.append(aNote, i, n);
            i += n;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(aNote[i++]);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case 0x1B:
                out += "\\e";
                break;
            default: {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
    }
    const auto letters = [](std::string_view s) {
        int n = 0;
        for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        return n;
    };
    return host::fitLine(out, kNoteLetters, "\u2026", letters);
}

// SetMark(dDate, aNote): marks a day, with a note for the status line (empty: none). A second
// note for the same day is added to the first. A grid already drawn shows it at once.
// Calls MarkCells. Called by the caller after the open, before SetDefaults.
void Daypick::SetMark(Date dDate, const std::string& aNote) {
    if (dDate.isBlank()) throw host::HostError("SetMark needs a date, not the blank date");
    const std::string note = aPlainNote(aNote);
    std::string& had = dyMarks[nDayNumber(dDate)];
    if (had.empty())
        had = note;
    else if (!note.empty())
        had = aPlainNote(had + "; " + note);
    if (dShownMonth.isBlank()) return;
    MarkCells();
    if (Object* uiFocus = form_.focus()) ShowNote(*uiFocus);
}

// MarkCells(): the marked days of the month shown drawn bold with a corner mark, the others
// plain, each marked cell's note its help text. Calls MarkCell. Called by SetMark.
void Daypick::MarkCells() {
    const int nOffset = nWeekdayOffset(dShownMonth, nFirstWeekday);
    const int nLength = host::daysInMonth(dShownMonth);
    const std::array<const std::string*, 32> apNotes = NotesOfMonth(dShownMonth);
    for (int ii = 1; ii <= 37; ++ii) {
        const int nDay = ii - nOffset;
        MarkCell(dayCell(ii), ii, nDay >= 1 && nDay <= nLength ? apNotes[nDay] : nullptr);
    }
}

// NotesOfMonth(dFirst): for each day 1..31 of dFirst's month its note, or null when it is not
// marked. Called by DrawCalendar and MarkCells.
std::array<const std::string*, 32> Daypick::NotesOfMonth(const Date& dFirst) const {
    std::array<const std::string*, 32> out{};
    const int nFirst = nDayNumber(dFirst);
    const int nLength = host::daysInMonth(dFirst);
    for (auto it = dyMarks.lower_bound(nFirst); it != dyMarks.end() && it->first < nFirst + nLength;
         ++it)
        out[static_cast<std::size_t>(it->first - nFirst + 1)] = &it->second;
    return out;
}

// MarkCell(uiCell, ii, pNote): cell ii marked (with its note; an empty note is a mark
// without one) or plain (pNote null); only what changed is set. The note is the cell's help
// text, so a reader finds it on the cell. Called by DrawCalendar and MarkCells.
void Daypick::MarkCell(Object& uiCell, int ii, const std::string* pNote) {
    const bool lMarked = pNote != nullptr;
    const host::Look& had = uiCell.look();
    if (had.font.bold != lMarked || had.cornerMark != lMarked) {
        host::Look look = had;
        look.font.bold = lMarked;
        look.cornerMark = lMarked;
        uiCell.setLook(look);
    }
    std::string& note = ayCellNotes[static_cast<std::size_t>(ii)];
    const std::string& now = lMarked ? *pNote : std::string();
    if (note == now) return;
    note = now;
    form_.setHelpText(uiCell.name(), note);
}

// ShowNote(uiCell): a marked day cell's note on the status line; after a note, an unmarked
// cell brings back the grid's help text. Called by arrive, DrawCalendar, SetMark and
// mouseEnter.
int Daypick::nDayNumber(const Date& d) {
    return static_cast<int>(std::chrono::sys_days{d.ymd()}.time_since_epoch().count());
}

void Daypick::ShowNote(const Object& uiCell) {
    const std::string& name = uiCell.name();
    if (name.substr(0, 3) != "Day") return;
    const std::string& note = ayCellNotes[static_cast<std::size_t>(std::stoi(name.substr(3)))];
    if (!note.empty()) {
        host_.message(note);
        lNoteShown = true;
    } else if (lNoteShown) {
        host_.message(dyUiObjMsg["grpDays"]);
        lNoteShown = false;
    }
}

}  // namespace daypick::picker
