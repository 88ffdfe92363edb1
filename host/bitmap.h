// Pictures: device-independent bitmaps (BMP) decoded into RGB pixels.
//
// The loader checks a file's header (sizes, bit depth, palette, offsets) against the file's
// actual length before it allocates anything, so a forged header cannot ask for a huge buffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "look.h"

namespace daypick::host {

// The largest picture the host accepts, in pixels per side.
constexpr int kMaxBitmapSide = 4096;

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;             // as stored in the file: 1, 4, 8 or 24
    std::vector<Color> pixels;        // row-major from the top-left, width * height
    std::vector<std::uint8_t> index;  // palette index per pixel for 1/4/8-bit files, else empty
    Color at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes BMP bytes; HostError with a clear reason on anything malformed or implausible.
Bitmap decodeBmp(const std::uint8_t* data, std::size_t size);
// Reads and decodes a BMP file; HostError naming the file on failure.
Bitmap loadBmp(const std::string& path);

}  // namespace daypick::host
