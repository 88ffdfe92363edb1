// The BMP decoder on arbitrary bytes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace daypick::fuzz {

// Decodes the bytes: only HostError may escape, and a decoded picture has a size within the
// host's bounds, one pixel per place (width * height) and, for a palette file, one palette
// index per pixel within its bit depth. InvariantBroken otherwise.
void checkBmp(const std::uint8_t* data, std::size_t size);

}  // namespace daypick::fuzz
