/*
 * Decodes arbitrary bytes as a BMP and holds the result to what its users rely on. A HostError is
 * a proper refusal and ends the check quietly; a decoded picture is then tested for its size,
 * pixel count, bit depth and palette indices, and the first mismatch throws through broken().
 */
#include "bmp_check.h"

#include <string>

#include "check.h"
#include "host/bitmap.h"
#include "host/error.h"

namespace daypick::fuzz {

void checkBmp(const std::uint8_t* data, std::size_t size) {
    host::Bitmap b;
    try {
        b = host::decodeBmp(data, size);
    } catch (const host::HostError&) {
        return;
    } catch (const std::exception& e) {
        broken(std::string("decodeBmp threw something other than HostError: ") + e.what());
    }
    // Comes before the multiplication below, where a negative side cast to size_t would turn into
    // a huge count.
    if (b.width < 1 || b.height < 1 || b.width > host::kMaxBitmapSide ||
        b.height > host::kMaxBitmapSide)
        broken("a decoded picture of " + std::to_string(b.width) + " x " +
               std::to_string(b.height));
    const std::size_t count =
        static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    if (b.pixels.size() != count)
        broken(std::to_string(b.pixels.size()) + " pixels in a picture of " +
               std::to_string(b.width) + " x " + std::to_string(b.height));
    if (b.bitsPerPixel != 1 && b.bitsPerPixel != 4 && b.bitsPerPixel != 8 && b.bitsPerPixel != 24)
        broken("a decoded picture of " + std::to_string(b.bitsPerPixel) + " bits per pixel");
    if (b.bitsPerPixel == 24) {
        if (!b.index.empty()) broken("palette indices in a 24-bit picture");
        return;
    }
    if (b.index.size() != count) broken("not one palette index per pixel");
    // At 4 bits the limit is 16, so index 15 passes and 16 is a break; at 8 bits a byte cannot
    // reach the limit of 256.
    for (std::uint8_t i : b.index)
        if (i >= (1u << b.bitsPerPixel)) broken("a palette index beyond the bit depth");
}

}  // namespace daypick::fuzz
