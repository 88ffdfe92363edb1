// A pixel surface in memory and the primitives the painter draws with: fills, lines, 3D edges,
// dotted rectangles and coverage masks, each clipped to a rectangle.
#pragma once
#include <cstdint>
#include <vector>

#include "host/look.h"
#include "paint/palette.h"

namespace daypick::host {

// A rectangle in pixels: x, y of the top-left corner, width and height.
struct PixRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    PixRect intersect(const PixRect& o) const;
    // Shrunk by n pixels on every side.
    PixRect inset(int n) const { return {x + n, y + n, w - 2 * n, h - 2 * n}; }
    friend bool operator==(const PixRect&, const PixRect&) = default;
};

// Pixels as 0xAARRGGBB, row-major from the top-left; alpha is always opaque.
struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    void resize(int w, int h, Color fill);
    std::uint32_t pixel(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    Color at(int x, int y) const;
    PixRect bounds() const { return {0, 0, width, height}; }
};

constexpr std::uint32_t packColor(Color c) {
    return 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

// The period's system colours.
namespace colors {
constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kFace{192, 192, 192};    // button face, light grey
constexpr Color kShadow{128, 128, 128};  // 3D shadow, dark grey
constexpr Color kNavy{0, 0, 128};        // active title bar, selection
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
}  // namespace colors

// Drawing on a canvas, clipped to `clip` (itself clipped to the canvas), each colour painted as
// `theme` has it (see palette.h): fills, lines and discs as fills, edges as edges, masks, dotted
// rectangles and inkFill as ink.
class Pen {
  public:
    Pen(Canvas& c, PixRect clip, Theme theme = Theme::Light)
        : c_(c), clip_(clip.intersect(c.bounds())), theme_(theme) {}
    Canvas& canvas() const { return c_; }
    const PixRect& clip() const { return clip_; }
    Theme theme() const { return theme_; }
    Pen clipped(const PixRect& r) const { return Pen(c_, clip_.intersect(r), theme_); }
    // The same pen in another theme (icons and the pointer keep their own colours).
    Pen inTheme(Theme theme) const { return Pen(c_, clip_, theme); }

    void fill(const PixRect& r, Color color) const {
        paint(r, themed(theme_, ColorRole::Fill, color));
    }
    // A rectangle in the colour of text: the caret, an underline, a corner mark.
    void inkFill(const PixRect& r, Color color) const {
        paint(r, themed(theme_, ColorRole::Ink, color));
    }
    // One pixel block of a picture.
    void pictureFill(const PixRect& r, Color color) const {
        paint(r, themed(theme_, ColorRole::Picture, color));
    }
    void hline(int x, int y, int w, Color color) const { fill({x, y, w, 1}, color); }
    void vline(int x, int y, int h, Color color) const { fill({x, y, 1, h}, color); }
    // A 3D edge `width` pixels wide inside `r`: `light` along the top and left, `dark` along
    // the bottom and right; the top-right and bottom-left corners belong to the dark side.
    void edge(const PixRect& r, int width, Color light, Color dark) const;
    // A 1-pixel rectangle outline of every other pixel (the focus rectangle).
    void dotted(const PixRect& r, Color color) const;
    // Paints `color` wherever `mask` (w * h bytes, 0 = none) is set, its top-left at x, y,
    // each mask pixel a block of scale x scale.
    void mask(const std::uint8_t* mask, int w, int h, int x, int y, Color color,
              int scale = 1) const;
    // A filled circle of the given centre and radius (both in half pixels for even sizes).
    void disc(int cx2, int cy2, int r2, Color color) const;

  private:
    void paint(const PixRect& r, Color color) const;  // `color` as it is
    Canvas& c_;
    PixRect clip_;
    Theme theme_;
};

}  // namespace daypick::host
