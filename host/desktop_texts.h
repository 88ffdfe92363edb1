// The desktop's own texts: the File and Edit menus with their letters and shortcuts, "Busy",
// the title of an error's box and the notice of a terminal too small for the forms. They are
// the host library's own, in its own gettext domain ("libdaypick-host"), so that a program and
// a library caller alike get them in the user's language; lookups read the calling thread's
// LC_MESSAGES and change nothing global beyond binding that domain.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "overlay.h"
#include "translate.h"

namespace daypick::host {

struct DesktopTexts {
    std::vector<MenuDef> menus;  // File (Exit) and Edit (Cut, Copy, Paste, Delete)
    std::string busy;            // shown while the mouse shape is Wait, on a terminal
    std::string errorTitle;      // the title of the box that tells a method's failure
    std::string boxOk;           // the message box's button
    std::string tooSmall;        // "The terminal is {size}; it needs at least {needed}."
    // What a reader says for a day: "{month} {day}, {year}" in the language's order.
    std::string longDate;
    // The calendar's four steps, as a reader names them: the previous year, the previous
    // month, the next month, the next year.
    std::array<std::string, 4> steps;
    // The language is written from the right: the desktop is drawn mirrored (the menus from
    // the right, the title bars' boxes and the message boxes' icons on the right).
    bool rightToLeft = false;
};

// The texts as stored (English): in the C locale they are what the desktop shows.
const DesktopTexts& storedDesktopTexts();

// The texts through `catalog`. A translated menu title or item keeps a letter only where the
// translation marks one ('&' before it); a letter past the text's end is none.
DesktopTexts translateDesktopTexts(const Catalog& catalog);

// The host's catalog, bound where the form modules' catalogs lie: the `locale` folder beside
// the folder of a form module when that folder holds the host's catalog (the build tree), else
// the installed share/locale. Once found beside a module the binding stays.
Catalog desktopCatalog(const std::string& moduleDir);

// The too-small notice with its sizes: "The terminal is 30x10; it needs at least 38x17."
std::string tooSmallNotice(const std::string& notice, int cols, int rows, int needCols,
                           int needRows);

// A day in the words of `pattern` (DesktopTexts::longDate), with the month's name as a date
// writes it in the calling thread's LC_TIME: "December 25, 1994", "25. Dezember 1994".
std::string longDateName(const std::string& pattern, int year, int month, int day);

// The menu of `menus` that Alt plus this letter opens (either case), or -1. The letter is the
// character typed, any letter or digit ('f', 'ק'); the title's underlined character is matched
// as hotKeyLetter names both.
int menuForLetter(const std::vector<MenuDef>& menus, char32_t letter);
// The character at byte `at` of `text` as a hot key (hotKeyLetter): "" for none there.
std::string hotKeyAt(const std::string& text, int at);

}  // namespace daypick::host
