// Opening a plug-in (a form module, a backend module) with dlopen, after checking that the
// file holds all that its ELF headers say it does. The loader maps a shared object's segments
// straight from the file, so a file cut short (a full disk, an interrupted copy or install)
// would end the process with SIGBUS at the first touch of a missing page; checked first, it
// is an error naming the file.
#pragma once
#include <string>

namespace daypick::host {

// Why `path` cannot be a loadable module as it is (cut short, not a shared object of this
// machine's word size), or empty when its headers and its size agree. Files that are no ELF
// at all are left to dlopen, which refuses them with its own words.
std::string moduleFileProblem(const std::string& path);

// dlopen(path, RTLD_NOW | RTLD_LOCAL) after moduleFileProblem; null with `error` set to one
// line naming the file when either refuses it.
void* openModuleFile(const std::string& path, std::string& error);

}  // namespace daypick::host
