// The terminal's input decoder on arbitrary bytes, as a terminal (or a line noise) sends them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace daypick::fuzz {

// Decodes the bytes whole, and again fed in two reads split where the first byte says:
// both give the same inputs; every key has a name, every mouse report cells within
// 0..kMaxMouseCell-1; once flushed nothing is left pending; no input takes less than a byte.
// InvariantBroken otherwise.
void checkTermKeys(const std::uint8_t* data, std::size_t size);

}  // namespace daypick::fuzz
