// fontconfig, loaded with dlopen when a font is first looked up through it: a start that finds
// the forms' fonts by their installed files maps neither fontconfig nor expat. Only the
// library's declarations come from its header; nothing links against it.
#pragma once
#include <fontconfig/fontconfig.h>

namespace daypick::host {

// The fontconfig functions the font source calls.
struct FontconfigLib {
    decltype(&FcInit) init = nullptr;
    decltype(&FcConfigCreate) configCreate = nullptr;
    decltype(&FcConfigParseAndLoad) configParseAndLoad = nullptr;
    decltype(&FcConfigBuildFonts) configBuildFonts = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcPatternAddBool) patternAddBool = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
    // For a face that has a character the chosen one lacks.
    decltype(&FcFontSort) fontSort = nullptr;
    decltype(&FcFontSetDestroy) fontSetDestroy = nullptr;
    decltype(&FcCharSetHasChar) charSetHasChar = nullptr;
    decltype(&FcPatternGetCharSet) patternGetCharSet = nullptr;
    decltype(&FcPatternGetBool) patternGetBool = nullptr;
};

// Loads the library file `soname` and looks up every function of FontconfigLib. The library
// stays loaded for the life of the process. A file that cannot be loaded or lacks a function
// is a CannotShowError naming it and the loader's reason.
FontconfigLib loadFontconfig(const char* soname);

// The system's fontconfig (libfontconfig.so.1), loaded on the first call.
const FontconfigLib& fontconfig();

}  // namespace daypick::host
