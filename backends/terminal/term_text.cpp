/*
 * Measures UTF-8 text in terminal cells, breaks and cuts it to fit, and switches the calling
 * thread's locale. Wrapping, status rows and field scrolling all measure through textCells, whose
 * widths come from one fixed UTF-8 locale. inCodeset and eightBitSet instead answer by the
 * LC_CTYPE the calling thread has at that moment, so the caller keeps an InLocale for the
 * terminal's locale alive around them.
 */
#include "backends/terminal/term_text.h"

#include <langinfo.h>
#include <wchar.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

#include "host/field_view.h"
#include "host/text_fit.h"
#include "host/text_keys.h"

namespace daypick::terminal {

namespace {
// The widths of characters do not depend on the user's locale: they come from C.UTF-8,
// made once for the whole process.
locale_t utf8Widths() {
    // Null if the system lacks C.UTF-8; InLocale then changes nothing and the thread's own locale
    // decides the widths.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}
}  // namespace

int charCells(char32_t c) {
    if (c < 0x20 || c == 0x7F) return 1;
    if (c < 0x7F) return 1;
    InLocale in(utf8Widths());
    int w = ::wcwidth(static_cast<wchar_t>(c));
    // wcwidth gives -1 for what it holds unprintable; one cell keeps sums from shrinking.
    return w < 0 ? 1 : w;
}

int textCells(std::string_view s) {
    int n = 0;
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c < 0x80;
    if (ascii) return static_cast<int>(s.size());
    for (char32_t c : host::codePoints(s)) n += charCells(c);
    return n;
}

std::vector<std::string> wrapCells(std::string_view text, int width) {
    width = std::max(width, 1);
    std::vector<std::string> out;
    for (const std::string& line : host::splitLines(text)) {
        std::string cur;
        int curW = 0;
        std::size_t at = 0;
        auto flush = [&] {
            while (!cur.empty() && cur.back() == ' ') cur.pop_back();
            out.push_back(std::move(cur));
            cur.clear();
            curW = 0;
        };
        bool any = false;
        while (at < line.size()) {
            // The next word and the blanks before it.
            std::size_t wordAt = line.find_first_not_of(' ', at);
            if (wordAt == std::string::npos) break;
            std::size_t end = std::min(line.find(' ', wordAt), line.size());
            std::string_view blanks(line.data() + at, wordAt - at);
            std::string_view word(line.data() + wordAt, end - wordAt);
            at = end;
            const int wordW = textCells(word);
            // Blanks at the start of a continued row go, but a line's own indent stays, since
            // `any` is still false there. In width 5, "ab cde" needs 2+1+3 cells, so "cde" starts
            // a new row without its blank.
            const int blanksW = curW == 0 && any ? 0 : static_cast<int>(blanks.size());
            if (curW + blanksW + wordW <= width) {
                if (blanksW) cur += blanks;
                cur += word;
                curW += blanksW + wordW;
            } else {
                if (curW > 0) flush();
                // A word wider than a line, character by character.
                std::size_t i = 0;
                while (i < word.size()) {
                    std::size_t len = host::utf8Length(word, i);
                    int cw = textCells(word.substr(i, len));
                    // The test of curW keeps a character wider than the whole row from leaving an
                    // empty row before it. A combining mark adds 0, so it stays on a row that is
                    // exactly full.
                    if (curW + cw > width && curW > 0) flush();
                    cur += word.substr(i, len);
                    curW += cw;
                    i += len;
                }
            }
            any = true;
        }
        // Runs for an empty line too, which therefore keeps a row of its own.
        flush();
    }
    return out;
}

std::vector<std::string> statusRows(std::string_view text, int width, int maxRows,
                                    std::string_view ellipsis) {
    std::vector<std::string> rows = wrapCells(text, width);
    const std::size_t most = static_cast<std::size_t>(std::max(maxRows, 1));
    if (rows.size() <= most) return rows;
    // With maxRows 2, rows "a", "b", "c" become "a" and "b c", the latter then cut to width.
    std::string rest = rows[most - 1];
    for (std::size_t i = most; i < rows.size(); ++i) rest += " " + rows[i];
    rows.resize(most);
    rows.back() =
        host::fitLine(rest, width, ellipsis, [](std::string_view s) { return textCells(s); });
    return rows;
}

bool inCodeset(char32_t c) {
    if (c < 0x80) return true;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

std::array<char32_t, 128> eightBitSet() {
    std::array<char32_t, 128> high{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wc = 0;
        std::mbstate_t state{};
        // A fresh state for each byte keeps a failed one from affecting the next; any result but 1
        // leaves the entry 0.
        if (std::mbrtowc(&wc, &byte, 1, &state) == 1) high[b - 0x80] = static_cast<char32_t>(wc);
    }
    return high;
}

std::size_t fieldViewStart(std::string_view text, std::size_t caret, int cells) {
    // One cell is held back for the caret, which may stand after the last character.
    return host::visibleStart(text, caret, cells - 1,
                              [](std::string_view s) { return textCells(s); });
}

TermLocale::TermLocale() {
    loc_ = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc_) loc_ = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc_) {
        // nl_langinfo reads the calling thread's locale, so loc_ must be in force here.
        InLocale in(loc_);
        utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
}

TermLocale::~TermLocale() {
    // No thread may still be using the locale; restore() keeps it alive for a blocked output
    // thread.
    if (loc_) freelocale(loc_);
}

InLocale::InLocale(locale_t loc) {
    // Scopes nest: charCells switches inside the terminal's locale and puts that back.
    if (loc) old_ = uselocale(loc);
}

InLocale::~InLocale() {
    if (old_) uselocale(old_);
}

}  // namespace daypick::terminal
