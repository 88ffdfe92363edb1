// The host's own lines for the user (why a window or a terminal cannot be shown, why a form
// cannot be opened, why a picture cannot be written) in the calling thread's LC_MESSAGES
// language, from the host's catalog ("libdaypick-host"), always UTF-8. A caller that needs
// to tell the causes apart reads the code that comes with a line (InputEnd, PickStatus),
// never its words; in the C locale every line is the stored English one, exactly.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "translate.h"  // N_, which marks each line for the catalog

namespace daypick::host {

// `text` with each "{name}" of `fill` replaced by its value, in one pass (a value is never read
// for names again); a name the text lacks is left out. The rule of every catalog's texts.
std::string filledText(std::string_view text,
                       std::initializer_list<std::pair<const char*, std::string>> fill);

// The translation of `msgid` in the host's catalog, filled as filledText() does.
std::string hostText(const char* msgid,
                     std::initializer_list<std::pair<const char*, std::string>> fill = {});

}  // namespace daypick::host
