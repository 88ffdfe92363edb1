// The programs' own texts (--help, the command line's lines) in the user's language, from the
// "daypick" catalog: the build tree's when the program runs from it, else the installed one.
#pragma once
#include <libintl.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "host/host_text.h"
#include "host/install_dirs.h"

namespace daypick::apps {

// The folder of the "daypick" catalog, found from the host library's folder as the forms'
// catalogs are: beside the forms installed with it when they have their own (the build
// tree's), else the installed catalogs' folder.
inline std::string programCatalogFolder() {
    return host::catalogFolderFor(host::installedFormFolder());
}

// Binds the catalog to `dir` (LANG/LC_MESSAGES/daypick.mo under it), as UTF-8 whatever the
// locale's codeset: the texts are UTF-8 inside, and apps/output.h's inLocaleCodeset converts
// them once, as they are written out. Called by the programs' main before any text is looked
// up; a program's own global state, never the library's.
inline void bindProgramCatalog(const std::string& dir) {
    bindtextdomain("daypick", dir.c_str());
    bind_textdomain_codeset("daypick", "UTF-8");
}

// The text in the user's LC_MESSAGES language, or the text itself.
inline std::string programText(const char* msgid) {
    return dgettext("daypick", msgid);
}

// The text in the user's language with each "{name}" of `fill` replaced by its value, in one
// pass: a value is never read for names again. A name the translation lacks is left out.
inline std::string programText(const char* msgid,
                               std::initializer_list<std::pair<const char*, std::string>> fill) {
    return host::filledText(programText(msgid), fill);
}

}  // namespace daypick::apps
