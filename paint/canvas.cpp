/*
 * Clips rectangles and writes packed colours into a Canvas's row-major pixels. Fills, edges and
 * dotted outlines reach them through Pen::paint, which cuts to the pen's clip and stores the
 * colour it is given, so callers theme it first; mask and disc write directly and do their own
 * clipping. A pen's clip is cut to the canvas when the pen is made, so the canvas must not shrink
 * while that pen is in use.
 */
#include "paint/canvas.h"

#include <algorithm>

namespace daypick::host {

PixRect PixRect::intersect(const PixRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that miss each other or only touch give a size of 0, never a negative one.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::resize(int w, int h, Color fill) {
    width = std::max(0, w);
    height = std::max(0, h);
    argb.assign(static_cast<size_t>(width) * height, packColor(fill));
}

Color Canvas::at(int x, int y) const {
    std::uint32_t p = pixel(x, y);
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
}

void Pen::paint(const PixRect& r, Color color) const {
    PixRect a = r.intersect(clip_);
    if (a.empty()) return;
    std::uint32_t v = packColor(color);
    for (int yy = a.y; yy < a.y + a.h; ++yy) {
        auto row = c_.argb.begin() + static_cast<std::ptrdiff_t>(yy) * c_.width;
        std::fill(row + a.x, row + a.x + a.w, v);
    }
}

void Pen::edge(const PixRect& r, int width, Color lightIn, Color darkIn) const {
    const Color light = themed(theme_, ColorRole::Edge, lightIn),
                dark = themed(theme_, ColorRole::Edge, darkIn);
    // Nested one-pixel rings; the size tests end them where opposite sides would cross. In a tall
    // rectangle 5 wide, i stops after 2, whose ring is a single column.
    for (int i = 0; i < width && 2 * i < r.w && 2 * i < r.h; ++i) {
        int x0 = r.x + i, y0 = r.y + i, x1 = r.x + r.w - 1 - i, y1 = r.y + r.h - 1 - i;
        paint({x0, y0, x1 - x0, 1}, light);     // top, short of the top-right corner
        paint({x0, y0, 1, y1 - y0}, light);     // left, short of the bottom-left corner
        paint({x0, y1, x1 - x0 + 1, 1}, dark);  // bottom
        paint({x1, y0, 1, y1 - y0 + 1}, dark);  // right
    }
}

void Pen::dotted(const PixRect& r, Color ink) const {
    if (r.empty()) return;
    const Color color = themed(theme_, ColorRole::Ink, ink);
    int x1 = r.x + r.w - 1, y1 = r.y + r.h - 1;
    for (int x = r.x; x <= x1; ++x) {
        if ((x - r.x) % 2) continue;
        paint({x, r.y, 1, 1}, color);
        paint({x, y1, 1, 1}, color);
    }
    for (int y = r.y; y <= y1; ++y) {
        if ((y - r.y) % 2) continue;
        paint({r.x, y, 1, 1}, color);
        paint({x1, y, 1, 1}, color);
    }
}

void Pen::mask(const std::uint8_t* m, int w, int h, int x, int y, Color color, int scale) const {
    std::uint32_t v = packColor(themed(theme_, ColorRole::Ink, color));
    PixRect a = PixRect{x, y, w * scale, h * scale}.intersect(clip_);
    for (int yy = a.y; yy < a.y + a.h; ++yy) {
        // Division by scale leads from a canvas pixel back to its mask pixel: at scale 2, offset 5
        // reads mask column 2.
        const std::uint8_t* src = m + static_cast<size_t>((yy - y) / scale) * w;
        std::uint32_t* dst = &c_.argb[static_cast<size_t>(yy) * c_.width];
        for (int xx = a.x; xx < a.x + a.w; ++xx)
            if (src[(xx - x) / scale]) dst[xx] = v;
    }
}

void Pen::disc(int cx2, int cy2, int r2, Color color) const {
    // Pixel (x, y) is inside when its centre (2x + 1, 2y + 1) in half pixels is within r2.
    std::uint32_t v = packColor(themed(theme_, ColorRole::Fill, color));
    // Halving truncates, so the box gets a pixel of slack and the distance test decides. With cx2
    // and r2 both 10 it spans -1 to 11, of which at most 0 to 9 are painted.
    int x0 = (cx2 - r2) / 2 - 1, x1 = (cx2 + r2) / 2 + 1;
    int y0 = (cy2 - r2) / 2 - 1, y1 = (cy2 + r2) / 2 + 1;
    for (int y = std::max(y0, clip_.y); y <= std::min(y1, clip_.y + clip_.h - 1); ++y) {
        for (int x = std::max(x0, clip_.x); x <= std::min(x1, clip_.x + clip_.w - 1); ++x) {
            long dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if (dx * dx + dy * dy <= long(r2) * r2)
                c_.argb[static_cast<size_t>(y) * c_.width + x] = v;
        }
    }
}

}  // namespace daypick::host
