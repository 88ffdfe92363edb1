// What changed between two frames: bands of changed rows, each cut to the columns that changed,
// so that the window backend copies and updates only those parts of the screen. Against a
// frame that is not kept (what an X11 window shows), TileHashes tells the changes from a hash
// of each 16 x 16 tile instead of a second copy of the frame.
#pragma once
#include <cstddef>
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

// The hashes of the tiles of the frame last seen.
class TileHashes {
  public:
    static constexpr int kTile = 16;  // pixels on a side

    // The rectangles of `frame` (tile rows joined into bands, each as wide as its changed
    // tiles) that differ from the frame last seen: all of it after forget() or at a new
    // size. `frame` is then the frame last seen.
    std::vector<PixRect> changed(const Canvas& frame);
    // Nothing seen: the next changed() gives the whole frame.
    void forget();

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint64_t> hashes_;  // row-major, one per tile
};

}  // namespace daypick::host
