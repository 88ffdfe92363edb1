// xwd_png: a part of an X screen dump (the XWD file that Xvfb -fbdir keeps up to date) as a
// PNG file, for the end-to-end window tests.
//   xwd_png SCREEN.xwd OUT.png [WxH+X+Y]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paint/offscreen.h"

namespace {

using daypick::host::Canvas;

// Needs at + 3 to lie inside b, as nothing here checks it. Each byte is widened before its shift,
// so one of 0x80 or more never reaches the sign bit of an int.
std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Returns the exit status, so main can report and leave in one statement.
int fail(const std::string& why) {
    std::fprintf(stderr, "xwd_png: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return fail("usage: xwd_png SCREEN.xwd OUT.png [WxH+X+Y]");
    std::ifstream in(argv[1], std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size check below turns into an
    // error.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // The header: 25 big-endian words; the pixels follow it and the colour map.
    if (b.size() < 100) return fail(std::string("not an XWD file: ") + argv[1]);
    std::uint32_t headerSize = be32(b, 0), version = be32(b, 4), format = be32(b, 8);
    std::uint32_t width = be32(b, 16), height = be32(b, 20), byteOrder = be32(b, 28);
    std::uint32_t bpp = be32(b, 44), stride = be32(b, 48), ncolors = be32(b, 76);
    if (version != 7 || format != 2 || bpp != 32)
        return fail("only 32-bit ZPixmap dumps are read (Xvfb -screen 0 WxHx24)");
    // A colour map entry takes 12 bytes, so 256 of them put the pixels 3072 bytes after the
    // header.
    std::size_t pixels = std::size_t(headerSize) + std::size_t(ncolors) * 12;
    if (b.size() < pixels + std::size_t(stride) * height) return fail("the dump is cut short");

    // Without a geometry argument the whole screen is copied.
    int x = 0, y = 0, w = static_cast<int>(width), h = static_cast<int>(height);
    if (argc == 4 && std::sscanf(argv[3], "%dx%d+%d+%d", &w, &h, &x, &y) != 4)
        return fail(std::string("bad geometry: ") + argv[3]);
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > static_cast<int>(width) ||
        y + h > static_cast<int>(height))
        return fail("the geometry lies outside the screen");

    Canvas c;
    c.resize(w, h, {});
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Rows are stepped by stride, not width * 4, because they may be padded. With stride
            // 5120, screen pixel (10, 2) is at 2 * 5120 + 40 = 10280 bytes past pixels.
            std::size_t at = pixels + std::size_t(y + row) * stride + std::size_t(x + col) * 4;
            // Both orders end as 0xRRGGBB: LSBFirst bytes 33 22 11 00 give 0x112233, as do 00 11
            // 22 33 otherwise.
            std::uint32_t v = byteOrder == 0  // LSBFirst
                                  ? std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                                        std::uint32_t(b[at + 2]) << 16
                                  : be32(b, at) & 0xFFFFFFu;
            // The dump's fourth byte is no alpha, so it is dropped and the pixel made opaque.
            c.argb[std::size_t(row) * w + col] = 0xFF000000u | v;
        }
    try {
        daypick::host::savePng(c, argv[2]);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
