// The PNG reader of the tests: any non-interlaced PNG of 8 or 16 bits a sample (grey, RGB,
// palette, with or without alpha, which it drops) and 1, 2 or 4-bit grey or palette images.
#include "png_read.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/error.h"

namespace daypick::host {

namespace {

// Turns a PNG file into a canvas of opaque pixels, and throws HostError for a file it cannot read
// or does not accept. The whole file is read into memory, then its chunks are walked to gather the
// header, the palette and the joined image data. Only after the header's values pass their checks
// is the data unpacked, its row filters undone in place and each pixel converted to 8-bit red,
// green and blue. That order matters, since buffer sizes and pixel offsets are computed from the
// header.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads four bytes, highest first: 00 00 01 02 gives 258. Each byte is widened before its shift,
// as a promoted int would overflow at 0x80 << 24.
std::uint32_t getU32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// Picks whichever of left, up and upper left is nearest to a + b - c. Ties go to a, then b, and
// decoding depends on that order. For 10, 20, 15 the estimate is 15, so c is returned.
int paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// A PNG's side and file size; screenshots of the desktop at scale 4 stay far below.
constexpr std::uint32_t kMaxPngSide = 16384;
constexpr size_t kMaxPngFile = size_t{256} << 20;

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> data;
    std::uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        data.insert(data.end(), buf, buf + n);
        // Checked after each block, so at most one 64 KiB buffer beyond the limit is ever held.
        if (data.size() > kMaxPngFile) throw HostError("cannot read " + path + ": file too large");
    }
    if (std::ferror(f.get())) throw HostError("cannot read " + path);
    return data;
}

}  // namespace

Canvas loadPng(const std::string& path) {
    auto bad = [&](const std::string& why) {
        return HostError("cannot read " + path + ": " + why);
    };
    std::vector<std::uint8_t> data = readFile(path);
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0)
        throw bad("not a PNG file");

    std::uint32_t width = 0, height = 0;
    int depth = 0, type = -1, interlace = 0;
    std::vector<std::uint8_t> palette, packed;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // A chunk takes 12 bytes besides its data: length, type and CRC, four each. The two checks
        // keep `at` within the data, so the subtraction cannot wrap; a file without IEND ends here
        // too.
        if (data.size() - at < 12) throw bad("truncated");
        std::uint32_t size = getU32(&data[at]);
        if (size > data.size() - at - 12) throw bad("truncated");
        const std::uint8_t* chunkType = &data[at + 4];
        const std::uint8_t* body = &data[at + 8];
        // The CRC covers the type and the data but not the length, hence size + 4 bytes from the
        // type on.
        uLong crc = crc32(0L, chunkType, size + 4);
        if (crc != getU32(body + size)) throw bad("damaged (CRC)");
        if (std::memcmp(chunkType, "IHDR", 4) == 0) {
            if (size != 13) throw bad("bad header");
            width = getU32(body);
            height = getU32(body + 4);
            depth = body[8];
            type = body[9];
            if (body[10] != 0 || body[11] != 0) throw bad("unknown compression or filter");
            interlace = body[12];
        } else if (std::memcmp(chunkType, "PLTE", 4) == 0) {
            palette.assign(body, body + size);
        } else if (std::memcmp(chunkType, "IDAT", 4) == 0) {
            // Image data may be split over several chunks; together they form one zlib stream, so
            // they are joined before unpacking.
            packed.insert(packed.end(), body, body + size);
        } else if (std::memcmp(chunkType, "IEND", 4) == 0) {
            // Whatever follows IEND is ignored.
            ended = true;
        } else if (!(chunkType[0] & 0x20)) {
            throw bad("unknown critical chunk");
        }
        at += size + 12;
    }

    int channels = 0;
    switch (type) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        // Also reached when no IHDR was seen, since type is then still -1.
        default:
            throw bad("unknown colour type");
    }
    bool depthOk = depth == 8 || (depth == 16 && type != 3) ||
                   ((depth == 1 || depth == 2 || depth == 4) && (type == 0 || type == 3));
    if (!depthOk) throw bad("unsupported bit depth");
    if (interlace != 0) throw bad("interlaced images are not supported");
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide)
        throw bad("size " + std::to_string(width) + " x " + std::to_string(height) +
                  " out of range 1.." + std::to_string(kMaxPngSide));
    if (type == 3 && palette.size() < 3) throw bad("no palette");

    const size_t bitsPerPixel = static_cast<size_t>(channels) * depth;
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);  // filter distance in bytes
    // Rows are padded to whole bytes: 10 pixels of 1 bit take 2 bytes.
    const size_t rowBytes = (bitsPerPixel * width + 7) / 8;
    // Deflate packs at most about 1032 bytes into one: image data that would unpack to more
    // than that is damaged, whatever the header says, and nothing that large is allocated.
    const size_t rawBytes = (rowBytes + 1) * height;
    // For 100 x 100 pixels of 8-bit RGB, rawBytes is 301 * 100 = 30100, and 30100 / 1032 = 29, so
    // fewer than 28 packed bytes are refused.
    if (rawBytes / 1032 > packed.size() + 1)
        throw bad("image data shorter than the header declares");
    std::vector<std::uint8_t> raw(rawBytes);
    // Holds the buffer's room going in and the unpacked length coming out; the comparison below
    // catches a stream that ends early.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size())
        throw bad("damaged image data");

    // Undo the filters in place; `prev` is the row above, already unfiltered.
    std::vector<std::uint8_t> zero(rowBytes, 0);
    // The first row has no row above it, so the filters see zeros there.
    const std::uint8_t* prev = zero.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = &raw[(rowBytes + 1) * y];
        std::uint8_t filter = *row++;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Left, up and upper left, one whole pixel apart. Going left to right matters: row[i -
            // bpp] must already be unfiltered.
            int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    // Sums wrap modulo 256, as the filters require: 250 + 10 gives 4.
                    row[i] = std::uint8_t(row[i] + a);
                    break;
                case 2:
                    row[i] = std::uint8_t(row[i] + b);
                    break;
                case 3:
                    // The sum is taken as int, so its ninth bit survives the halving: (200 + 101)
                    // >> 1 is 150.
                    row[i] = std::uint8_t(row[i] + ((a + b) >> 1));
                    break;
                case 4:
                    row[i] = std::uint8_t(row[i] + paeth(a, b, c));
                    break;
                default:
                    throw bad("unknown filter");
            }
        }
        prev = row;
    }

    Canvas c;
    c.resize(static_cast<int>(width), static_cast<int>(height), Color{});
    const size_t step = depth / 8;  // bytes a sample, when depth >= 8 (high byte first)
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = &raw[(rowBytes + 1) * y + 1];
        std::uint32_t* out = &c.argb[static_cast<size_t>(y) * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t r, g, b;
            if (depth < 8) {
                size_t bit = static_cast<size_t>(x) * depth;
                // The leftmost pixel sits in the highest bits. At depth 2, pixel 1 starts at bit
                // 2, so the byte is shifted right by 4 and masked with 3.
                int v = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                if (type == 3) {
                    // The index comes from the file, so its entry's last byte must lie in the
                    // palette: with 6 bytes, index 1 passes (5) and index 2 throws (8).
                    if (static_cast<size_t>(v) * 3 + 2 >= palette.size())
                        throw bad("bad palette index");
                    r = palette[v * 3], g = palette[v * 3 + 1], b = palette[v * 3 + 2];
                } else {
                    // Stretches the sample to the full range: at depth 4, 5 becomes 5 * 255 / 15 =
                    // 85 and 15 becomes 255.
                    r = g = b = std::uint8_t(v * 255 / ((1 << depth) - 1));
                }
            } else {
                const std::uint8_t* p = row + static_cast<size_t>(x) * channels * step;
                if (type == 3) {
                    if (p[0] * 3u + 2 >= palette.size()) throw bad("bad palette index");
                    r = palette[p[0] * 3], g = palette[p[0] * 3 + 1], b = palette[p[0] * 3 + 2];
                } else if (channels <= 2) {
                    r = g = b = p[0];
                } else {
                    // Offsets in steps of a sample take the high byte of each 16-bit one; a fourth
                    // channel, alpha, is left unread.
                    r = p[0], g = p[step], b = p[2 * step];
                }
            }
            out[x] = 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
        }
    }
    return c;
}

}  // namespace daypick::host
