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
    auto flush = [&] {
        if (top >= 0) out.push_back({left, top, right - left + 1, bottom - top + 1});
        top = -1, left = w, right = -1;
    };
    for (int y = 0; y < after.height; ++y) {
        const std::uint32_t* a = before + static_cast<std::size_t>(y) * stride;
        const std::uint32_t* b = &after.argb[static_cast<std::size_t>(y) * w];
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        int x0 = 0, x1 = w - 1;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1] == b[x1]) --x1;
        if (top >= 0 && y - bottom > mergeGap) flush();
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    flush();
    return out;
}

}  // namespace daypick::host
