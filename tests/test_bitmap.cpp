// The BMP loader: the picker's four VCR pictures pixel by pixel, well-formed files of every
// supported depth and header, and malformed or forged files, which must fail with a reason
// and without allocating what their headers ask for.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "host/bitmap.h"
#include "host/error.h"

// Every allocation of the test program passes through here, so a test can see the largest
// block the decoder asked for.
namespace {
// Off except around a decode under measurement, so the vectors the tests build for themselves are
// not counted. It is atomic because operator new may run on any thread, and constant-initialized,
// so allocations made before main already read false.
std::atomic<bool> gTrackAllocations{false};
// The largest single request since the last reset, not a running total.
std::atomic<std::size_t> gLargestAllocation{0};
}  // namespace

// A request of 0 bytes becomes 1, because malloc(0) may return null while operator new must return
// a usable pointer or throw. The default array form forwards here, so new[] is measured too.
void* operator new(std::size_t n) {
    if (gTrackAllocations && n > gLargestAllocation) gLargestAllocation = n;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is the matching release here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
// Sized deallocation can choose this overload. The size goes unused because free needs only the
// pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace daypick::host;

constexpr Color kBlack{0, 0, 0};
constexpr Color kSilver{192, 192, 192};

// Byte offsets in a file with a 40-byte (or larger) info header.
constexpr std::size_t kOffBits = 10;
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kWidth = 18;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kPlanes = 26;
constexpr std::size_t kBitCount = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kClrUsed = 46;

// Writes the low 16 bits of v, low byte first as BMP fields are stored, and ignores the rest. The
// caller must make sure that at + 1 lies inside b. 'B' | 'A' << 8 puts 'B' at the lower offset and
// 'A' after it.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xff;
    b[at + 1] = (v >> 8) & 0xff;
}
// The low half goes first, so 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is cast before its shift: promoted to int, a byte of 0x80 or more shifted by 24
    // would run into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A picture to be written as a BMP file by buildBmp.
struct BmpShape {
    std::uint32_t headerSize = 40;  // 12: the core header
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored from the top
    std::uint16_t bpp = 24;
    // 0 stands for the full palette of the depth, as colorsOf works out. The core header has no
    // such field, so buildBmp does not write it there.
    std::uint32_t clrUsed = 0;
    std::uint32_t gap = 0;              // bytes left between palette and pixel data
    std::vector<Color> palette;         // written as the palette's entries, black beyond it
    std::vector<std::uint32_t> values;  // from the top-left: a palette index, or 0xRRGGBB
};

// The number of rows whichever way they are stored. The lowest 32-bit height cannot be negated, so
// the test for it patches the bytes of a finished file instead of using a shape.
int rowsOf(const BmpShape& s) {
    return s.height < 0 ? -s.height : s.height;
}
std::uint32_t colorsOf(const BmpShape& s) {
    // A 24-bit picture has no palette here. A 4-bit one has 6 entries when clrUsed is 6 and 1 << 4
    // = 16 when it is 0.
    return s.bpp > 8 ? 0 : s.clrUsed != 0 ? s.clrUsed : 1u << s.bpp;
}

std::vector<std::uint8_t> buildBmp(const BmpShape& s) {
    const bool core = s.headerSize == 12;
    const std::uint32_t colors = colorsOf(s);
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes; nine pixels of 1 bit take 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bpp + 31) / 32 * 4;
    // A core palette entry takes 3 bytes, the others 4. With a 40-byte header, 16 colours and no
    // gap the pixels begin at 14 + 40 + 64 = 118.
    const std::size_t offset = 14 + s.headerSize + colors * (core ? 3 : 4) + s.gap;
    // The zero fill matters: the fields not written below (compression among them), the fourth
    // palette bytes, the gap and the row padding stay 0, and the packing of small pixels ORs into
    // these bytes.
    std::vector<std::uint8_t> b(offset + stride * rowsOf(s), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, kOffBits, static_cast<std::uint32_t>(offset));
    put32(b, kHeaderSize, s.headerSize);
    if (core) {
        // The core header keeps width, height, planes and depth in 16-bit fields at offsets 18 to
        // 25, so the named offsets above do not apply to it.
        put16(b, 18, s.width);
        put16(b, 20, s.height);
        put16(b, 22, 1);
        put16(b, 24, s.bpp);
    } else {
        put32(b, kWidth, static_cast<std::uint32_t>(s.width));
        // A negative height is stored as its two's complement, which marks the rows as running
        // from the top.
        put32(b, kHeight, static_cast<std::uint32_t>(s.height));
        put16(b, kPlanes, 1);
        put16(b, kBitCount, s.bpp);
        put32(b, kClrUsed, s.clrUsed);
    }
    std::size_t at = 14 + s.headerSize;
    for (std::uint32_t i = 0; i < colors; ++i, at += core ? 3 : 4) {
        const Color c = i < s.palette.size() ? s.palette[i] : kBlack;
        // Palette entries are stored blue, green, red.
        b[at] = c.b;
        b[at + 1] = c.g;
        b[at + 2] = c.r;
    }
    for (int stored = 0; stored < rowsOf(s); ++stored) {
        // Maps a stored row to a picture row. With a height of 3, stored row 0 is picture row 2;
        // with -3 it is row 0.
        const int y = s.height < 0 ? stored : rowsOf(s) - 1 - stored;
        std::uint8_t* row = b.data() + offset + stored * stride;
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.values[static_cast<std::size_t>(y) * s.width + x];
            if (s.bpp == 24) {
                row[x * 3] = v & 0xff;
                row[x * 3 + 1] = (v >> 8) & 0xff;
                row[x * 3 + 2] = (v >> 16) & 0xff;
            } else {
                const int bit = x * s.bpp;
                // Packs from the high bits down. At 4 bits, pixel 0 is shifted by 4 and pixel 1 by
                // 0, so they share byte 0. A value must fit in bpp bits, or its excess bits would
                // land in the pixel to its left.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - s.bpp - bit % 8));
            }
        }
    }
    return b;
}

// A palette of n distinct colours.
std::vector<Color> paletteOf(std::uint32_t n) {
    // Red equals the entry's number, so entries stay distinct for n up to 256; beyond that the
    // bytes wrap and colours repeat.
    std::vector<Color> p;
    for (std::uint32_t i = 0; i < n; ++i) {
        p.push_back(Color{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7)});
    }
    return p;
}

// A def filled with scrambled pixel values (so that no two rows match and a flipped or
// shifted decode shows).
BmpShape scrambled(std::uint32_t headerSize, int width, int height, std::uint16_t bpp,
                   std::uint32_t clrUsed = 0) {
    BmpShape s{headerSize, width, height, bpp, clrUsed, 0, {}, {}};
    // colorsOf reads only the depth and clrUsed, so it can be called before the palette and values
    // are filled.
    const std::uint32_t colors = colorsOf(s);
    s.palette = paletteOf(colors);
    // The seed depends only on the size, so a case has the same pixels in each run.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(width * 31 + height);
    for (int i = 0; i < width * rowsOf(s); ++i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of a generator modulo a power of two repeat after short periods, so the
        // lowest eight are dropped.
        const std::uint32_t r = seed >> 8;
        // The depth is tested first because colors is 0 at 24 bits and the remainder would divide
        // by zero. At lower depths the remainder keeps each index inside the palette.
        s.values.push_back(bpp == 24 ? r & 0xffffff : r % colors);
    }
    return s;
}

Bitmap decode(const std::vector<std::uint8_t>& b) {
    return decodeBmp(b.data(), b.size());
}

// --- The VCR pictures --------------------------------------------------------------------

struct Triangle {
    int edge;   // column of the upright edge
    int point;  // column of the point, in row 4
};

struct VcrCase {
    const char* file;
    int width;
    int bpp;
    std::vector<Triangle> triangles;
};

// True where the picture is black: row y (1..7) of a triangle is 4 - |y - 4| pixels wide,
// running from the edge column towards the point.
std::vector<bool> expectedBlack(int width, const std::vector<Triangle>& triangles) {
    // Nine rows, stored one after another from the top. Rows 0 and 8 lie outside the triangles and
    // stay false.
    std::vector<bool> black(static_cast<std::size_t>(width) * 9, false);
    for (const Triangle& t : triangles) {
        const int step = t.point > t.edge ? 1 : -1;
        for (int y = 1; y <= 7; ++y) {
            // For edge 5 and point 2, row 1 marks column 5 alone, and row 4 marks columns 5, 4, 3
            // and 2, reaching the point.
            for (int i = 0; i < 4 - std::abs(y - 4); ++i)
                black[y * width + t.edge + step * i] = true;
        }
    }
    return black;
}

TEST(VcrPictures, EveryPixelMatchesItsTriangles) {
    const std::vector<VcrCase> cases = {
        {"bmpYrBack.bmp", 13, 4, {{5, 2}, {10, 7}}},
        {"bmpMthBack.bmp", 9, 24, {{5, 2}}},
        {"bmpMthFwd.bmp", 9, 24, {{3, 6}}},
        {"bmpYrFwd.bmp", 13, 4, {{2, 5}, {7, 10}}},
    };
    for (const VcrCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap bmp = loadBmp(std::string(DAYPICK_SOURCE_DIR "/picker/") + c.file);
        // The sizes are asserted, not just expected, because the loops below index pixels and
        // index by them and must not run after a mismatch.
        ASSERT_EQ(bmp.width, c.width);
        ASSERT_EQ(bmp.height, 9);
        EXPECT_EQ(bmp.bitsPerPixel, c.bpp);
        ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(c.width) * 9);
        // index is filled for palette pictures and stays empty at 24 bits.
        ASSERT_EQ(bmp.index.size(), c.bpp == 4 ? bmp.pixels.size() : 0u);
        const std::vector<bool> black = expectedBlack(c.width, c.triangles);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool b = black[y * c.width + x];
                EXPECT_EQ(bmp.at(x, y), b ? kBlack : kSilver) << "pixel " << x << "," << y;
                if (c.bpp == 4) {
                    // Black and silver are entries 0 and 7 of the standard 16 colours.
                    EXPECT_EQ(bmp.index[y * c.width + x], b ? 0 : 7) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// --- Well-formed files -------------------------------------------------------------------

struct GoodCase {
    const char* name;
    BmpShape def;
};

TEST(DecodeBmp, ReadsEveryDepthHeaderAndRowOrder) {
    // scrambled sets no gap, so this case is built first and changed. buildBmp then moves the
    // pixel offset 7 bytes on, which catches a decoder that takes the pixels to follow the palette
    // directly.
    BmpShape gapped = scrambled(40, 3, 2, 8, 5);
    gapped.gap = 7;
    const std::vector<GoodCase> cases = {
        {"1-bit, rows padded from 2 to 4 bytes", scrambled(40, 9, 4, 1, 2)},
        {"1-bit, 1 x 1, clrUsed 0 means 2 colours", scrambled(40, 1, 1, 1)},
        {"1-bit, widest accepted", scrambled(40, kMaxBitmapSide, 1, 1)},
        {"4-bit, odd width, top-down", scrambled(40, 5, -3, 4, 16)},
        {"4-bit, short palette", scrambled(40, 3, 2, 4, 6)},
        {"8-bit, clrUsed 0 means 256 colours", scrambled(40, 7, 3, 8)},
        {"8-bit, tallest accepted, top-down", scrambled(40, 1, -kMaxBitmapSide, 8, 3)},
        {"8-bit, gap before the pixels", gapped},
        {"24-bit, rows padded from 15 to 16 bytes", scrambled(40, 5, 3, 24)},
        {"24-bit, top-down, no padding", scrambled(40, 4, -2, 24)},
        {"core header, 4-bit", scrambled(12, 5, 2, 4)},
        {"core header, 24-bit", scrambled(12, 3, 3, 24)},
        {"56-byte header, 8-bit", scrambled(56, 3, 3, 8, 4)},
        {"V4 header, 8-bit", scrambled(108, 3, 3, 8, 4)},
        {"V5 header, 24-bit, top-down", scrambled(124, 2, -5, 24)},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpShape& s = c.def;
        const Bitmap bmp = decode(buildBmp(s));
        ASSERT_EQ(bmp.width, s.width);
        // The decoded height is the row count, positive even for a shape with a negative height.
        ASSERT_EQ(bmp.height, rowsOf(s));
        EXPECT_EQ(bmp.bitsPerPixel, s.bpp);
        ASSERT_EQ(bmp.pixels.size(), s.values.size());
        ASSERT_EQ(bmp.index.size(), s.bpp == 24 ? 0u : s.values.size());
        // Mismatches are counted and reported once per picture, as the widest and tallest cases
        // would otherwise print thousands of failures.
        int wrong = 0;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            // For a palette picture v is the expected index and selects the expected colour; at 24
            // bits it is the colour itself, red in bits 16 to 23.
            const std::uint32_t v = s.values[i];
            const Color want =
                s.bpp == 24 ? Color{static_cast<std::uint8_t>(v >> 16),
                                    static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}
                            : s.palette[v];
            if (bmp.pixels[i] != want || (s.bpp != 24 && bmp.index[i] != v)) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "pixels decoded wrongly";
    }
}

// --- Malformed files ---------------------------------------------------------------------

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;  // a part of the error message
};

// A valid file with one 32-bit field changed.
std::vector<std::uint8_t> with32(BmpShape s, std::size_t at, std::uint32_t v) {
    // The file is built first and patched afterwards, so one field disagrees with a layout that is
    // otherwise consistent.
    std::vector<std::uint8_t> b = buildBmp(s);
    put32(b, at, v);
    return b;
}
// Taking bytes instead of a shape lets patches be chained, as forged does for width and then
// height.
std::vector<std::uint8_t> with32(std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    put32(b, at, v);
    return b;
}
std::vector<std::uint8_t> with16(BmpShape s, std::size_t at, std::uint32_t v) {
    std::vector<std::uint8_t> b = buildBmp(s);
    put16(b, at, v);
    return b;
}
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> b, std::size_t size) {
    b.resize(size);
    return b;
}

// A header alone, declaring width x height at 24 bits and one row of pixel data.
std::vector<std::uint8_t> forged(std::int32_t width, std::int32_t height) {
    // The real file is 54 bytes of headers and one 12-byte row. Declared as 4096 x 4096 it would
    // need about 50 million bytes of pixels, yet both sides are within the limit, so the length of
    // the data has to give it away.
    return with32(with32(scrambled(40, 4, 1, 24), kWidth, width), kHeight, height);
}

std::vector<BadCase> badCases() {
    // The base of most cases: 5 pixels fit a 4-byte row, so the file has 118 bytes before the
    // pixels and 12 of pixels, 130 in total.
    const BmpShape four = scrambled(40, 5, 3, 4, 16);
    const std::vector<std::uint8_t> fourBytes = buildBmp(four);
    BmpShape outOfPalette = scrambled(40, 5, 3, 4, 6);
    // Entry 7 is row 1, column 2. The value 9 fits in 4 bits but not in a palette of 6 colours, so
    // it can be found only while reading pixels.
    outOfPalette.values[7] = 9;
    BmpShape oneColour = scrambled(40, 3, 1, 1, 1);
    // With one colour scrambled yields nothing but index 0, so a 1 is put in by hand.
    oneColour.values = {0, 1, 0};
    // The palette's start after a 40-byte header. The overlap case adds 8, which points at the
    // third entry.
    const std::uint32_t paletteAt = 14 + 40;
    return {
        {"empty", {}, "too short"},
        {"signature only", {'B', 'M'}, "too short"},
        {"header cut short", cut(fourBytes, 30), "inside the header"},
        {"V5 header cut short", cut(buildBmp(scrambled(124, 2, 2, 24)), 100), "inside the header"},
        {"not BM", with16(four, 0, 'B' | 'A' << 8), "signature"},
        {"BM reversed", with16(four, 0, 'M' | 'B' << 8), "signature"},
        {"unknown header size", with32(four, kHeaderSize, 20), "header size 20"},
        {"huge header size", with32(four, kHeaderSize, 0xffffffff), "header size"},
        {"no planes", with16(four, kPlanes, 0), "plane"},
        {"16 bits per pixel", with16(four, kBitCount, 16), "bit depth 16"},
        {"32 bits per pixel", with16(four, kBitCount, 32), "bit depth 32"},
        {"0 bits per pixel", with16(four, kBitCount, 0), "bit depth 0"},
        {"run-length compression", with32(four, kCompression, 1), "compression 1"},
        {"4-bit run-length compression", with32(four, kCompression, 2), "compression 2"},
        {"bit fields", with32(four, kCompression, 3), "compression 3"},
        {"forged 100000 x 100000", forged(100000, 100000), "width 100000"},
        {"forged 4096 x 4096", forged(kMaxBitmapSide, kMaxBitmapSide), "truncated"},
        {"width 0", with32(four, kWidth, 0), "width 0"},
        {"width -5", with32(four, kWidth, static_cast<std::uint32_t>(-5)), "width -5"},
        {"width one past the limit", with32(four, kWidth, kMaxBitmapSide + 1), "width 4097"},
        {"height 0", with32(four, kHeight, 0), "height 0"},
        {"height one past the limit, top-down", with32(four, kHeight, -(kMaxBitmapSide + 1)),
         "height -4097"},
        {"lowest height", with32(four, kHeight, static_cast<std::uint32_t>(INT32_MIN)),
         "height -2147483648"},
        {"pixel data cut by one byte", cut(fourBytes, fourBytes.size() - 1), "truncated"},
        {"pixel data missing", cut(fourBytes, get32(fourBytes, kOffBits)), "truncated"},
        {"offset one past the end", with32(four, kOffBits, fourBytes.size() + 1), "past the end"},
        {"offset at the top of 32 bits", with32(four, kOffBits, 0xffffffff), "past the end"},
        {"offset inside the palette", with32(four, kOffBits, paletteAt + 8), "overlaps"},
        {"offset inside the header", with32(four, kOffBits, 20), "overlaps"},
        {"palette past the end", cut(buildBmp(scrambled(40, 2, 2, 8)), paletteAt + 100),
         "palette runs past"},
        {"17 colours for 4 bits", with32(four, kClrUsed, 17), "palette of 17"},
        {"colour count at the top of 32 bits", with32(four, kClrUsed, 0xffffffff),
         "palette of 4294967295"},
        {"4-bit index beyond a 6-colour palette", buildBmp(outOfPalette), "palette index 9"},
        {"1-bit index beyond a 1-colour palette", buildBmp(oneColour), "palette index 1"},
    };
}

TEST(DecodeBmp, RejectsMalformedFilesWithAReason) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        try {
            decode(c.bytes);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "decoded without error";
        } catch (const HostError& e) {
            // Matching part of the message shows that the intended check refused the file, not
            // another one that happened to fail first.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(DecodeBmp, ForgedSizesAllocateNothingLarge) {
    // The files are built before tracking starts, so their own buffers do not count.
    const std::vector<std::vector<std::uint8_t>> files = {
        forged(100000, 100000), forged(kMaxBitmapSide, kMaxBitmapSide),
        forged(kMaxBitmapSide, -kMaxBitmapSide),
        with32(buildBmp(scrambled(40, 2, 2, 8)), kClrUsed, 0xffffffff)};
    for (const auto& f : files) {
        // Reset for each file, before tracking is turned on; otherwise a large block from an
        // earlier file would be blamed on this one.
        gLargestAllocation = 0;
        gTrackAllocations = true;
        EXPECT_THROW(decode(f), HostError);
        gTrackAllocations = false;
        // The bound leaves room for the error text, while one declared row of 4096 pixels at 3
        // bytes, 12288 bytes, would already exceed it.
        EXPECT_LT(gLargestAllocation.load(), 4096u);
    }
}

// --- Files on disk -----------------------------------------------------------------------

TEST(LoadBmp, MissingFileIsNamed) {
    const std::string path = testing::TempDir() + "daypick-no-such-picture.bmp";
    try {
        loadBmp(path);
        FAIL() << "loaded a missing file";
    } catch (const HostError& e) {
        // The message must contain the whole path, so a caller can tell which picture is missing.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(LoadBmp, MalformedFileIsNamedWithTheReason) {
    const std::string path = testing::TempDir() + "daypick-truncated-picture.bmp";
    const std::vector<std::uint8_t> b = buildBmp(scrambled(40, 5, 3, 24));
    {
        // Binary mode keeps newline translation from changing the bytes. The enclosing block
        // closes the stream, so the data is on disk before loadBmp opens the file.
        std::ofstream out(path, std::ios::binary);
        // Of 54 + 3 * 16 = 102 bytes 99 are written, so the headers are intact and only the last
        // stored row falls short.
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size() - 3));
    }
    try {
        loadBmp(path);
        FAIL() << "loaded a truncated file";
    } catch (const HostError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find("truncated"), std::string::npos) << what;
    }
    std::remove(path.c_str());
}

}  // namespace
