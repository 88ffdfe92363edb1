// The programs' own texts (--help, the command line's lines) in the user's language, from the
// "daypick" catalog: the build tree's when the program runs from it, else the installed one.
#pragma once
#include <libintl.h>

#include <string>

namespace daypick::apps {

// Binds the catalog to `dir` (LANG/LC_MESSAGES/daypick.mo under it), as UTF-8. Called by the
// programs' main before any text is looked up; a program's own global state, never the
// library's.
inline void bindProgramCatalog(const std::string& dir) {
    bindtextdomain("daypick", dir.c_str());
    bind_textdomain_codeset("daypick", "UTF-8");
}

// The text in the user's LC_MESSAGES language, or the text itself.
inline std::string programText(const char* msgid) {
    return dgettext("daypick", msgid);
}

}  // namespace daypick::apps
