// Stored layouts in a compact binary form, made from the JSON at build time so that opening
// one of our own forms parses no JSON. The JSON stays the source: a module carries the form
// compiled from it together with the size and hash of that JSON text, and the host takes the
// compiled form only while the layout file beside the module is that very text (an edited or
// replaced file is read as JSON, as a plug-in that ships only JSON always is).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/layout.h"

namespace daypick::host {

// The compiled layout a module carries (see ModuleInfo::compiled).
struct CompiledLayout {
    std::uint64_t sourceHash = 0;  // layoutSourceHash of the JSON it was made from
    std::size_t sourceSize = 0;    // that JSON's size in bytes
    std::string_view bytes;        // encodeLayout's output
};

// FNV-1a (64 bits) of a layout's text.
std::uint64_t layoutSourceHash(std::string_view text);

// The layout as bytes: everything readLayout gives, pictures by their file names.
std::string encodeLayout(const Layout& layout);
// The layout again; pictures are read from `baseDir` with the reader's checks. A HostError
// naming `what` when the bytes are cut short or hold what no encoder wrote.
Layout decodeLayout(std::string_view bytes, const std::string& what, const std::string& baseDir);

}  // namespace daypick::host

// Declares the compiled layout of the form NAME, which the build generates from its JSON
// (daypick_add_form's LAYOUT), for the module's registration.
#define DAYPICK_COMPILED_LAYOUT(NAME)                \
    namespace daypick::host::compiled {              \
    extern const daypick::host::CompiledLayout NAME; \
    }
