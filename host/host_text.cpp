/*
 * Picks a line's wording first and puts the values in afterwards, so the catalog is searched for
 * the text with its {name} marks still in it.
 */
#include "host/host_text.h"

#include "host/desktop_texts.h"
#include "host/translate.h"

namespace daypick::host {

std::string filledText(std::string_view text,
                       std::initializer_list<std::pair<const char*, std::string>> fill) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool filled = false;
        if (text[at] == '{')
            for (const auto& [name, value] : fill) {
                const std::string key = std::string("{") + name + "}";
                if (text.compare(at, key.size(), key) == 0) {
                    out += value;
                    at += key.size();
                    filled = true;
                    break;
                }
            }
        // A brace that starts no known key is copied like any other character, so each round moves
        // on by at least one byte.
        if (!filled) out += text[at++];
    }
    return out;
}

std::string hostText(const char* msgid,
                     std::initializer_list<std::pair<const char*, std::string>> fill) {
    return filledText(messagesUntranslated() ? msgid : desktopCatalog("")(msgid), fill);
}

}  // namespace daypick::host
