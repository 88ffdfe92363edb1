// Loading fontconfig on demand (see fontconfig_lib.h).
#include "paint/fontconfig_lib.h"

#include <dlfcn.h>

#include <string>

#include "host/outcome.h"

namespace daypick::host {

namespace {

// F is deduced from the field passed as `to`, so the symbol gets the type fontconfig's header
// declares. dlsym checks no types: the name and the field in each call must belong to the same
// function. On failure this closes `lib` before throwing, so the caller must not use or close the
// handle afterwards.
template <class F>
void bind(void* lib, const char* soname, const char* name, F& to) {
    void* sym = ::dlsym(lib, name);
    if (!sym) {
        // The reason is read and copied into the message before dlclose, which may replace
        // dlerror's text.
        const char* why = ::dlerror();
        std::string msg = std::string("fontconfig cannot be loaded: ") + soname + " has no " +
                          name + (why ? std::string(" (") + why + ")" : std::string());
        ::dlclose(lib);
        throw CannotShowError(msg);
    }
    to = reinterpret_cast<F>(sym);
}

}  // namespace

FontconfigLib loadFontconfig(const char* soname) {
    // RTLD_NOW makes an unresolved function fail here, not at a later call; RTLD_LOCAL keeps
    // fontconfig's symbols out of the lookups of libraries loaded later.
    void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        throw CannotShowError(std::string("fontconfig cannot be loaded: ") + (why ? why : soname));
    }
    FontconfigLib f;
    bind(lib, soname, "FcInit", f.init);
    bind(lib, soname, "FcConfigCreate", f.configCreate);
    bind(lib, soname, "FcConfigParseAndLoad", f.configParseAndLoad);
    bind(lib, soname, "FcConfigBuildFonts", f.configBuildFonts);
    bind(lib, soname, "FcConfigDestroy", f.configDestroy);
    bind(lib, soname, "FcConfigSubstitute", f.configSubstitute);
    bind(lib, soname, "FcDefaultSubstitute", f.defaultSubstitute);
    bind(lib, soname, "FcFontMatch", f.fontMatch);
    bind(lib, soname, "FcPatternCreate", f.patternCreate);
    bind(lib, soname, "FcPatternDestroy", f.patternDestroy);
    bind(lib, soname, "FcPatternAddString", f.patternAddString);
    bind(lib, soname, "FcPatternAddInteger", f.patternAddInteger);
    bind(lib, soname, "FcPatternAddBool", f.patternAddBool);
    bind(lib, soname, "FcPatternGetString", f.patternGetString);
    bind(lib, soname, "FcPatternGetInteger", f.patternGetInteger);
    bind(lib, soname, "FcFontSort", f.fontSort);
    bind(lib, soname, "FcFontSetDestroy", f.fontSetDestroy);
    bind(lib, soname, "FcCharSetHasChar", f.charSetHasChar);
    bind(lib, soname, "FcPatternGetCharSet", f.patternGetCharSet);
    bind(lib, soname, "FcPatternGetBool", f.patternGetBool);
    // The handle is dropped without dlclose, because closing it could unmap the code these
    // pointers lead to.
    return f;
}

// The table holds only plain pointers, so it has no destructor to run at exit.
const FontconfigLib& fontconfig() {
    // A failed load throws out of the initialisation, so the next font looked up tries again.
    static const FontconfigLib lib = loadFontconfig("libfontconfig.so.1");
    return lib;
}

}  // namespace daypick::host
