// Text in character cells: how many cells a character takes (wide characters two, combining
// marks none), and the character set the terminal is drawn and read in. ncursesw converts
// between UTF-8 and its cells by the C library's LC_CTYPE; the backend gives it a locale of
// its own thread for that (uselocale), so the program's locale is never changed.
#pragma once
#include <locale.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace daypick::terminal {

// The cells of one character: 2 for a wide one, 0 for a combining mark, else 1 (a control
// character, shown as a blank, takes one too).
int charCells(char32_t c);
// The cells of UTF-8 text.
int textCells(std::string_view utf8);
// Whether the calling thread's character set (its LC_CTYPE) has `c`: a terminal in ISO-8859-1
// draws ü but not the euro sign.
bool inCodeset(char32_t c);
// The characters of the bytes 0x80 to 0xFF in the calling thread's 8-bit character set (0 for
// a byte that is none).
std::array<char32_t, 128> eightBitSet();

// The lines of a text in `width` cells: its own lines, each broken at the blanks before a word
// that would not fit (the blanks go), a word wider than a line broken between characters.
std::vector<std::string> wrapCells(std::string_view text, int width);

// The status line's text in `width` cells: wrapped as wrapCells does, in as many rows as it
// takes up to `maxRows` (one at least). Where it would take more, the last row holds the rest
// cut at a word, with `ellipsis` after it.
std::vector<std::string> statusRows(std::string_view text, int width, int maxRows,
                                    std::string_view ellipsis);

// Where a field's text starts in `cells` while it is edited with the caret at byte `caret`:
// it scrolls so that the caret's cell stays in the box (host::visibleStart in cells).
std::size_t fieldViewStart(std::string_view text, std::size_t caret, int cells);

// LC_CTYPE from the environment (LC_ALL, LC_CTYPE, LANG), as a locale object the backend
// owns; the C locale when the environment names none that exists.
class TermLocale {
  public:
    TermLocale();
    ~TermLocale();
    TermLocale(const TermLocale&) = delete;
    TermLocale& operator=(const TermLocale&) = delete;
    locale_t get() const { return loc_; }
    bool utf8() const { return utf8_; }

  private:
    locale_t loc_ = static_cast<locale_t>(nullptr);
    bool utf8_ = false;
};

// While it lives, the calling thread runs in `loc` (nothing changes for a null one); the
// thread's own locale is put back after.
class InLocale {
  public:
    explicit InLocale(locale_t loc);
    ~InLocale();
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

  private:
    locale_t old_ = static_cast<locale_t>(nullptr);
};

}  // namespace daypick::terminal
