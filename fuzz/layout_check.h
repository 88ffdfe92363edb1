// The layout reader on arbitrary text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace daypick::fuzz {

// Parses the bytes as a layout (bitmaps looked up in `bitmapDir`): only HostError may escape,
// and a layout read keeps the reader's promises (a form object holding one page, unique names,
// bounded size and depth, a tab order of named fields and buttons, pictures decoded).
// InvariantBroken otherwise.
void checkLayout(const std::uint8_t* data, std::size_t size, const std::string& bitmapDir);

}  // namespace daypick::fuzz
