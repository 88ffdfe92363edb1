/*
 * Turns the bytes of an uncompressed BMP into a top-down array of colours, and keeps the palette
 * indexes when the file has a palette. decodeBmp first calls readBmpHeader, which checks every
 * offset and length and throws on the first that does not fit; readPalette and the pixel loop then
 * index the data without further bounds checks, so they must run after it. loadBmp reads a file
 * into memory, hands it to decodeBmp and puts the path in front of any error.
 */
#include "bitmap.h"

#include <fstream>
#include <iterator>

#include "error.h"

namespace daypick::host {

namespace {

// The info header follows the 14-byte file header directly, and its first four bytes give its own
// size.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kUncompressed = 0;

[[noreturn]] void fail(const std::string& why) {
    throw HostError("bitmap: " + why);
}

std::string num(std::uint64_t n) {
    return std::to_string(n);
}

// BMP numbers are little-endian: the bytes 34 12 (hex) read as 0x1234. The caller must know that
// both bytes exist.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened to 32 unsigned bits before the shift; as a plain int, a high byte of 0x80
// or more shifted by 24 would reach the sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Reads two's complement, so four FF bytes give -1; a height needs this because its sign carries
// the row order.
std::int32_t s32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(u32(p));
}

// The info headers whose first 40 bytes share one layout: plain, the two with colour masks,
// and the two with colour space data.
bool isInfoHeaderSize(std::uint32_t n) {
    return n == 40 || n == 52 || n == 56 || n == 108 || n == 124;
}

// What the headers declare, every number already checked against the file's length.
struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool topDown = false;
    int bpp = 0;
    std::uint64_t paletteAt = 0;
    std::uint32_t colors = 0;     // palette entries; 0 for 24-bit files
    std::uint32_t entrySize = 4;  // 3 in core-header files
    std::uint64_t pixelsAt = 0;
    std::uint64_t stride = 0;  // bytes per stored row, padded to 4
};

// The order of the checks matters: each one makes the reads and the unsigned subtractions after it
// valid. The first asks for 18 bytes, enough to reach the header size at offset 14.
BmpHeader readBmpHeader(const std::uint8_t* data, std::size_t size) {
    if (size < kFileHeaderSize + 4) fail("file too short for a header (" + num(size) + " bytes)");
    if (data[0] != 'B' || data[1] != 'M') fail("not a BMP file (no \"BM\" signature)");
    BmpHeader l;
    l.pixelsAt = u32(data + 10);
    const std::uint32_t headerSize = u32(data + kFileHeaderSize);
    if (headerSize != kCoreHeaderSize && !isInfoHeaderSize(headerSize)) {
        fail("unsupported header size " + num(headerSize));
    }
    // Cannot wrap, as size is at least 18 by now. From here on all fields of the declared header
    // may be read.
    if (size - kFileHeaderSize < headerSize) fail("file ends inside the header");

    const std::uint8_t* h = data + kFileHeaderSize;
    std::int64_t height = 0;
    unsigned planes = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t clrUsed = 0;
    // The core header has 16-bit unsigned sides and neither a compression nor a colour count
    // field, so those two keep their zeros: uncompressed, full palette. Its height cannot be
    // negative, so its rows are bottom-up.
    if (headerSize == kCoreHeaderSize) {
        l.width = u16(h + 4);
        height = u16(h + 6);
        planes = u16(h + 8);
        l.bpp = u16(h + 10);
        l.entrySize = 3;
    } else {
        l.width = s32(h + 4);
        height = s32(h + 8);
        planes = u16(h + 12);
        l.bpp = u16(h + 14);
        compression = u32(h + 16);
        clrUsed = u32(h + 32);
    }
    if (planes != 1) fail("plane count " + num(planes) + ", expected 1");
    if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 24) {
        fail("unsupported bit depth " + num(l.bpp) + " (1, 4, 8 or 24 are read)");
    }
    if (compression != kUncompressed) {
        fail("compressed bitmaps are not supported (compression " + num(compression) + ")");
    }
    const std::string range = " out of range 1.." + num(kMaxBitmapSide);
    // The limits on both sides also keep the later products small: at most 4096 * 4096 pixels.
    if (l.width < 1 || l.width > kMaxBitmapSide) {
        fail("width " + std::to_string(l.width) + range);
    }
    // A negative height means that the top row is stored first.
    l.topDown = height < 0;
    l.rows = l.topDown ? -height : height;  // 64-bit: no overflow for the lowest int32
    if (l.rows < 1 || l.rows > kMaxBitmapSide) fail("height " + std::to_string(height) + range);

    l.paletteAt = kFileHeaderSize + headerSize;
    // A 24-bit file keeps colors at 0 whatever its colour count says, so no palette is read and
    // the pixels may start right after the header.
    if (l.bpp <= 8) {
        const std::uint32_t most = 1u << l.bpp;
        if (clrUsed > most) {
            fail("palette of " + num(clrUsed) + " colours for " + num(l.bpp) + " bits per pixel");
        }
        // A count of 0 stands for the full palette: 16 entries at 4 bits. A smaller count is kept,
        // and decodeBmp then has to check each index against it.
        l.colors = clrUsed == 0 ? most : clrUsed;
    }
    const std::uint64_t paletteEnd = l.paletteAt + std::uint64_t{l.colors} * l.entrySize;
    if (paletteEnd > size) fail("palette runs past the end of the file");
    if (l.pixelsAt > size) {
        fail("pixel data offset " + num(l.pixelsAt) + " past the end of the file (" + num(size) +
             " bytes)");
    }
    if (l.pixelsAt < paletteEnd) {
        fail("pixel data offset " + num(l.pixelsAt) + " overlaps the header or palette");
    }
    // Rounds the row's bits up to whole 32-bit words. Five pixels at 24 bits are 120 bits: (120 +
    // 31) / 32 = 4 words, so 16 bytes, of which the last is padding.
    l.stride = (static_cast<std::uint64_t>(l.width) * l.bpp + 31) / 32 * 4;
    const std::uint64_t need = l.stride * static_cast<std::uint64_t>(l.rows);
    // pixelsAt is known to be at most size, so the subtraction cannot wrap.
    if (need > size - l.pixelsAt) {
        fail("pixel data truncated: " + num(need) + " bytes declared, " + num(size - l.pixelsAt) +
             " present");
    }
    return l;
}

// Relies on readBmpHeader having proved that all entries lie inside the data. The step is
// entrySize, 3 or 4 bytes; a fourth byte is skipped. Gives an empty palette for 24-bit files.
std::vector<Color> readPalette(const std::uint8_t* data, const BmpHeader& l) {
    std::vector<Color> palette(l.colors);
    for (std::uint32_t i = 0; i < l.colors; ++i) {
        const std::uint8_t* e = data + l.paletteAt + std::uint64_t{i} * l.entrySize;
        palette[i] = Color{e[2], e[1], e[0]};  // stored blue, green, red
    }
    return palette;
}

// The palette index of pixel x in a stored row of a 1, 4 or 8-bit file; leftmost pixel in the
// high bits of a byte.
unsigned indexAt(const std::uint8_t* row, std::int64_t x, int bpp) {
    const std::uint64_t bit = static_cast<std::uint64_t>(x) * bpp;
    // Counts down from the high bits. At 4 bits, pixel 2 starts at bit 8 and is shifted by 4 (high
    // half of byte 1); pixel 3 starts at bit 12 and is shifted by 0 (low half).
    const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bpp) - 1);
}

}  // namespace

Bitmap decodeBmp(const std::uint8_t* data, std::size_t size) {
    const BmpHeader l = readBmpHeader(data, size);
    Bitmap bmp;
    bmp.width = static_cast<int>(l.width);
    bmp.height = static_cast<int>(l.rows);
    bmp.bitsPerPixel = l.bpp;
    // Both sides are still 64-bit here and at most 4096, so the product is exact.
    const std::size_t count = static_cast<std::size_t>(l.width * l.rows);
    bmp.pixels.resize(count);
    const std::vector<Color> palette = readPalette(data, l);
    if (l.bpp <= 8) bmp.index.resize(count);

    for (std::int64_t y = 0; y < l.rows; ++y) {
        // Bottom-up files store the last row first: with 3 rows, output row 0 comes from stored
        // row 2.
        const std::int64_t stored = l.topDown ? y : l.rows - 1 - y;
        const std::uint8_t* row = data + l.pixelsAt + static_cast<std::uint64_t>(stored) * l.stride;
        const std::size_t out = static_cast<std::size_t>(y * l.width);
        for (std::int64_t x = 0; x < l.width; ++x) {
            if (l.bpp == 24) {
                const std::uint8_t* p = row + x * 3;
                bmp.pixels[out + x] = Color{p[2], p[1], p[0]};
                continue;
            }
            const unsigned i = indexAt(row, x, l.bpp);
            // A palette may be shorter than the bit depth allows: with 3 colours at 4 bits, index
            // 5 can occur and would read past the palette.
            if (i >= l.colors) {
                fail("pixel (" + num(x) + ", " + num(y) + ") uses palette index " + num(i) +
                     " of a palette of " + num(l.colors));
            }
            bmp.index[out + x] = static_cast<std::uint8_t>(i);
            bmp.pixels[out + x] = palette[i];
        }
    }
    return bmp;
}

Bitmap loadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot open picture file '" + path + "'");
    // No picture the host accepts is larger than its biggest side squared at 24 bits.
    constexpr std::streamoff kMaxFile = std::streamoff(kMaxBitmapSide) * kMaxBitmapSide * 3 + 4096;
    in.seekg(0, std::ios::end);
    // Checked before the bytes are read, so that an oversized file never fills memory.
    if (in.tellg() > kMaxFile) throw HostError("picture file '" + path + "' is too large");
    in.seekg(0, std::ios::beg);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (in.bad()) throw HostError("cannot read picture file '" + path + "'");
    // The rethrown text keeps decodeBmp's reason after the path.
    try {
        return decodeBmp(bytes.data(), bytes.size());
    } catch (const HostError& e) {
        throw HostError("picture file '" + path + "': " + e.what());
    }
}

}  // namespace daypick::host
