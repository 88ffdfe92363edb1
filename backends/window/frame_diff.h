// What changed between two frames: bands of changed rows, each cut to the columns that changed,
// so that the window backend copies and updates only those parts of the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "paint/canvas.h"

namespace daypick::host {

// The rectangles of `after` that differ from `before`, top to bottom, none overlapping; the
// whole of `after` when the sizes differ. Bands fewer than `mergeGap` unchanged rows apart are
// joined, which keeps the list short when a change touches every other row.
std::vector<PixRect> changedRects(const Canvas& before, const Canvas& after, int mergeGap = 8);
// The same against pixels elsewhere (the window's own surface): `before` holds after.height
// rows of after.width pixels, `stride` pixels apart.
std::vector<PixRect> changedRects(const std::uint32_t* before, int stride, const Canvas& after,
                                  int mergeGap = 8);

}  // namespace daypick::host
