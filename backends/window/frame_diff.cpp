/*
 * Compares a newly painted canvas with what is already shown and gives the rectangles that need
 * sending to the screen. One way reads the old pixels and cuts to exact columns; the other keeps
 * one hash per tile between calls and is exact only to the tile. Both walk downwards with one open
 * band that grows while changes follow closely, and a flush turns it into a rectangle. A change of
 * size skips the comparison and gives the whole frame.
 */
#include "backends/window/frame_diff.h"

#include <algorithm>
#include <cstring>

namespace daypick::host {

std::vector<PixRect> changedRects(const Canvas& before, const Canvas& after, int mergeGap) {
    if (before.width != after.width || before.height != after.height) {
        if (after.width <= 0 || after.height <= 0) return {};
        return {after.bounds()};
    }
    return changedRects(before.argb.data(), before.width, after, mergeGap);
}

std::vector<PixRect> changedRects(const std::uint32_t* before, int stride, const Canvas& after,
                                  int mergeGap) {
    std::vector<PixRect> out;
    const int w = after.width;
    if (w <= 0 || after.height <= 0) return out;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    // The open band: rows top..bottom (inclusive), columns left..right (inclusive).
    int top = -1, bottom = -1, left = w, right = -1;
    // A top of -1 means no band is open, so the last flush adds nothing when no row differed.
    auto flush = [&] {
        if (top >= 0) out.push_back({left, top, right - left + 1, bottom - top + 1});
        top = -1, left = w, right = -1;
    };
    for (int y = 0; y < after.height; ++y) {
        const std::uint32_t* a = before + static_cast<std::size_t>(y) * stride;
        const std::uint32_t* b = &after.argb[static_cast<std::size_t>(y) * w];
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        // The row is known to differ, so both scans stop at a differing pixel and need no bounds
        // check.
        int x0 = 0, x1 = w - 1;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1] == b[x1]) --x1;
        // With mergeGap 8 and bottom 4, a change in row 12 (7 unchanged rows between) joins the
        // band, while one in row 13 starts a new one.
        if (top >= 0 && y - bottom > mergeGap) flush();
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    flush();
    return out;
}

std::vector<PixRect> TileHashes::changed(const Canvas& frame) {
    const int w = frame.width, h = frame.height;
    if (w <= 0 || h <= 0) {
        forget();
        return {};
    }
    const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    // The new hashes, row by row of pixels so that memory is read in order.
    std::vector<std::uint64_t> now(static_cast<std::size_t>(cols) * rows, 14695981039346656037ull);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* px = &frame.argb[static_cast<std::size_t>(y) * w];
        std::uint64_t* row = &now[static_cast<std::size_t>(y / kTile) * cols];
        for (int tx = 0; tx < cols; ++tx) {
            // The hash goes on from the tile's previous pixel row. Each step is reversible, so a
            // single changed pixel always changes the result.
            std::uint64_t v = row[tx];
            for (int x = tx * kTile, end = std::min(w, x + kTile); x < end; ++x)
                v = (v ^ px[x]) * 1099511628211ull;
            row[tx] = v;
        }
    }
    const bool all = w != width_ || h != height_ || hashes_.size() != now.size();
    width_ = w, height_ = h;
    // From here on hashes_ holds the new frame and now the old one.
    std::swap(hashes_, now);
    if (all) return {frame.bounds()};

    std::vector<PixRect> out;
    int top = -1, bottom = -1, left = cols, right = -1;  // the open band, in tiles
    auto flush = [&] {
        if (top < 0) return;
        // At width 100 there are 7 columns, 112 pixels in all; the intersection cuts the last tile
        // back to 100.
        PixRect r{left * kTile, top * kTile, (right - left + 1) * kTile,
                  (bottom - top + 1) * kTile};
        out.push_back(r.intersect(frame.bounds()));
        top = -1, left = cols, right = -1;
    };
    for (int ty = 0; ty < rows; ++ty) {
        int x0 = -1, x1 = -1;
        for (int tx = 0; tx < cols; ++tx) {
            std::size_t i = static_cast<std::size_t>(ty) * cols + tx;
            if (hashes_[i] == now[i]) continue;
            if (x0 < 0) x0 = tx;
            x1 = tx;
        }
        // An unchanged tile row ends the band; no gap is bridged here.
        if (x0 < 0) {
            flush();
            continue;
        }
        if (top < 0) top = ty;
        bottom = ty;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    flush();
    return out;
}

void TileHashes::forget() {
    width_ = height_ = 0;
    hashes_.clear();
}

}  // namespace daypick::host
