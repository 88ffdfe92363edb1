// Loading FriBidi on demand (see fribidi_lib.h).
#include "paint/fribidi_lib.h"

#include <dlfcn.h>

#include <string>

#include "host/outcome.h"

namespace daypick::host {

namespace {

constexpr const char* kSoname = "libfribidi.so.0";

// F is deduced from the FribidiLib member passed in, whose type is taken from the library's
// header, so the cast below follows the declared signature.
template <class F>
void bind(void* lib, const char* name, F& to) {
    void* sym = ::dlsym(lib, name);
    if (!sym) {
        const char* why = ::dlerror();
        // The message copies why before dlclose runs, because a later call into the loader may
        // overwrite the string dlerror returned.
        std::string msg = std::string("FriBidi cannot be loaded: ") + kSoname + " has no " + name +
                          (why ? std::string(" (") + why + ")" : std::string());
        ::dlclose(lib);
        throw CannotShowError(msg);
    }
    to = reinterpret_cast<F>(sym);
}

FribidiLib load() {
    void* lib = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        throw CannotShowError(std::string("FriBidi cannot be loaded: ") + (why ? why : kSoname));
    }
    FribidiLib f;
    bind(lib, "fribidi_get_bidi_types", f.getBidiTypes);
    bind(lib, "fribidi_get_bracket_types", f.getBracketTypes);
    bind(lib, "fribidi_get_par_embedding_levels_ex", f.getParEmbeddingLevels);
    bind(lib, "fribidi_reorder_line", f.reorderLine);
    // The handle is left open on success: the four pointers in f lead into the library, and
    // closing it would leave them dangling.
    return f;
}

}  // namespace

const FribidiLib& fribidi() {
    // A failed load throws out of the initialisation, so the next text tries again.
    static const FribidiLib lib = load();
    return lib;
}

}  // namespace daypick::host
