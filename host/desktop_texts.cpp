/*
 * Builds the desktop's own texts by passing one fixed English table through a Catalog, and answers
 * what those texts are later asked for. Stored and translated texts take the same path, so they
 * differ only in the catalog handed in. Choosing the gettext folder is kept apart from looking
 * texts up: it changes process-wide state, so its progress is held in function statics under a
 * mutex. The remaining functions work on finished texts, putting values in for the placeholders
 * and comparing underlined letters with a typed one.
 */
#include "host/desktop_texts.h"

#include <libintl.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>

#include "host/calendar_names.h"
#include "host/event.h"
#include "host/hotkeys.h"
#include "host/install_dirs.h"
#include "host/text_keys.h"

namespace daypick::host {

namespace {

// Names both the .mo file that is looked for and the domain that is bound, so the two must stay
// equal.
constexpr const char* kDomain = "libdaypick-host";

// The menus as the catalogs hold them: '&' before each letter.
struct StoredItem {
    const char* text;
    const char* shortcut;
    int menuId;
};
struct StoredMenu {
    const char* title;
    std::vector<StoredItem> items;
};

// N_ only marks the strings for extraction; the lookup happens later in textsThrough, which lets
// one table serve any catalog.
const std::vector<StoredMenu>& storedMenus() {
    static const std::vector<StoredMenu> menus = {
        {N_("&File"), {{N_("E&xit"), "", MenuFileExit}}},
        {N_("&Edit"),
         {{N_("Cu&t"), N_("Ctrl+X"), MenuEditCut},
          {N_("&Copy"), N_("Ctrl+C"), MenuEditCopy},
          {N_("&Paste"), N_("Ctrl+V"), MenuEditPaste},
          {N_("&Delete"), N_("Del"), MenuEditDelete}}},
    };
    return menus;
}

DesktopTexts textsThrough(const Catalog& catalog) {
    DesktopTexts t;
    for (const StoredMenu& m : storedMenus()) {
        MenuDef def;
        // The call also fills def.underline, the byte offset of the hot key in the caption once
        // the mark is gone; menuForLetter depends on it.
        def.title = unmarkedCaption(catalog(m.title), def.underline);
        for (const StoredItem& it : m.items) {
            MenuItemDef item;
            item.text = unmarkedCaption(catalog(it.text), item.underline);
            item.shortcut = catalog(it.shortcut);
            item.menuId = it.menuId;
            def.items.push_back(std::move(item));
        }
        t.menus.push_back(std::move(def));
    }
    t.busy = catalog(N_("Busy"));
    t.errorTitle = catalog(N_("Error"));
    t.boxOk = catalog(N_("OK"));
    t.tooSmall = catalog(N_("The terminal is {size}; it needs at least {needed}."));
    t.longDate = catalog(N_("{month} {day}, {year}"));
    t.steps = {catalog(N_("Previous year")), catalog(N_("Previous month")),
               catalog(N_("Next month")), catalog(N_("Next year"))};
    return t;
}

bool holdsCatalog(const std::string& localeDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A language folder without the file may leave ec set. The increment resets it before the
    // condition is tested, so the search goes on; a folder that cannot be opened ends the loop at
    // once, without an exception.
    for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec))
        if (fs::is_regular_file(it->path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec))
            return true;
    return false;
}

// A text that lacks the placeholder stays as it is, so a translation may leave one out or reorder
// them.
void replaceOnce(std::string& text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

const DesktopTexts& storedDesktopTexts() {
    static const DesktopTexts stored = textsThrough(Catalog());
    return stored;
}

DesktopTexts translateDesktopTexts(const Catalog& catalog) {
    return textsThrough(catalog);
}

Catalog desktopCatalog(const std::string& moduleDir) {
    static std::mutex m;
    static bool bound = false, beside = false;
    static std::set<std::string> looked;
    std::lock_guard<std::mutex> lock(m);
    // Each folder is searched on disk once, and none after a catalog was found. A module's catalog
    // still replaces an installed binding made earlier: a call with an empty moduleDir binds the
    // installed folder, and a later one whose locale folder holds the catalog binds again.
    if (!beside && !moduleDir.empty() && looked.insert(moduleDir).second) {
        const std::string dir = moduleDir + "/locale";
        if (holdsCatalog(dir)) {
            bindtextdomain(kDomain, dir.c_str());
            beside = bound = true;
        }
    }
    if (!bound) {
        // The catalogs of the forms installed with this library (the build tree's own).
        if (const std::string dir = catalogFolderFor(installedFormFolder()); !dir.empty())
            bindtextdomain(kDomain, dir.c_str());
        // Set even when no folder was found, so the installed place is looked up only once.
        bound = true;
    }
    // Without this gettext would convert the texts to the codeset of the caller's locale.
    bind_textdomain_codeset(kDomain, "UTF-8");
    return Catalog::bound(kDomain);
}

std::string tooSmallNotice(const std::string& notice, int cols, int rows, int needCols,
                           int needRows) {
    std::string out = notice;
    replaceOnce(out, "{size}", std::to_string(cols) + "x" + std::to_string(rows));
    replaceOnce(out, "{needed}", std::to_string(needCols) + "x" + std::to_string(needRows));
    return out;
}

std::string longDateName(const std::string& pattern, int year, int month, int day) {
    std::string out = pattern;
    replaceOnce(out, "{month}", monthNameInDate(month));
    replaceOnce(out, "{day}", std::to_string(day));
    replaceOnce(out, "{year}", std::to_string(year));
    return out;
}

std::string hotKeyAt(const std::string& text, int at) {
    // The check comes before the cast and substr: a negative offset means no hot key.
    if (at < 0 || static_cast<size_t>(at) >= text.size()) return {};
    const auto i = static_cast<size_t>(at);
    const std::vector<char32_t> c =
        codePoints(std::string_view(text).substr(i, utf8Length(text, i)));
    return c.empty() ? std::string() : hotKeyLetter(c[0]);
}

int menuForLetter(const std::vector<MenuDef>& menus, char32_t letter) {
    const std::string want = hotKeyLetter(letter);
    // Must come before the loop: a title with no underlined letter also yields an empty string and
    // would match.
    if (want.empty()) return -1;
    for (size_t i = 0; i < menus.size(); ++i)
        if (hotKeyAt(menus[i].title, menus[i].underline) == want) return static_cast<int>(i);
    return -1;
}

}  // namespace daypick::host
