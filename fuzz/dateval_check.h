// The host's date reader on arbitrary text, in every short date order and a few separators.
#pragma once
#include <cstddef>
#include <cstdint>

namespace daypick::fuzz {

// Reads the bytes as text with dateVal (and dateTime): only HostError may escape; every date
// read is a real day in the years supported and reads back from its own strVal unchanged;
// blank comes only from empty or blank text. InvariantBroken otherwise. Leaves the short date
// pattern as it found it.
void checkDateVal(const std::uint8_t* data, std::size_t size);

}  // namespace daypick::fuzz
