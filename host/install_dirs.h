// Where the forms and catalogs installed with the libraries are, found from the libraries'
// own files: an installed tree can be moved or installed into any prefix, and nothing here
// names the prefix it was configured for or the folder it was built in.
#pragma once
#include <string>

namespace daypick::host {

// The folder of the loaded file (a library, a module) whose code holds `address`: absolute,
// its links resolved; empty when the loader cannot tell. Meant to be called while that file
// is loaded (from its static initialisers), before its caller can chdir(): the loader may
// know a file found through a relative LD_LIBRARY_PATH by that relative name only.
std::string loadedFileFolder(const void* address);

// The folder of libdaypick-host, resolved once, while the library was loaded.
const std::string& hostLibraryFolder();

// The form modules installed with this library: daypick/forms in its folder, or empty. The
// build tree has the same folder beside the library it builds (a link to its forms).
std::string installedFormFolder();

// The catalogs' folder of the tree this library is installed in (share/locale there), by
// its place relative to the library's folder; empty when the folder is unknown.
std::string installedLocaleFolder();

// The folder of the catalogs for the forms in `formFolder`: its locale/ when it has one (the
// build tree's), else installedLocaleFolder().
std::string catalogFolderFor(const std::string& formFolder);

}  // namespace daypick::host
