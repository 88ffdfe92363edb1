// Reading PNG files back, for the tests of the painter's PNG output.
#pragma once
#include <string>

#include "paint/canvas.h"

namespace daypick::host {

// Reads a PNG file into a canvas; HostError naming the file on failure.
Canvas loadPng(const std::string& path);

}  // namespace daypick::host
