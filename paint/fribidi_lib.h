// FriBidi, loaded with dlopen when a text first needs the bidirectional algorithm: a start whose
// texts are all left to right never maps it. Only the library's declarations come from its
// header; nothing links against it.
#pragma once
#include <fribidi.h>

namespace daypick::host {

// The FriBidi functions the line layout calls.
struct FribidiLib {
    decltype(&fribidi_get_bidi_types) getBidiTypes = nullptr;
    decltype(&fribidi_get_bracket_types) getBracketTypes = nullptr;
    decltype(&fribidi_get_par_embedding_levels_ex) getParEmbeddingLevels = nullptr;
    decltype(&fribidi_reorder_line) reorderLine = nullptr;
};

// The system's FriBidi (libfribidi.so.0), loaded on the first call; it stays loaded for the
// life of the process. A library that cannot be loaded or lacks a function is a
// CannotShowError naming it and the loader's reason.
const FribidiLib& fribidi();

}  // namespace daypick::host
