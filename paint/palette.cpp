// The dark theme's colours for the light look's own: a dark grey desktop, darker pages and
// fields, light text, a brighter blue for the selection and the active title bar.
#include "paint/palette.h"

#include <cmath>

#include "paint/canvas.h"

namespace daypick::host {

namespace {

struct Mapping {
    Color light, dark;
};

// The light look's colours: black, white, the face grey, the shadow grey (also the desktop),
// navy (selection, title bar), and the forms' red, blue and yellow text.
constexpr Mapping kDarkFill[] = {
    {colors::kWhite, {30, 30, 30}},   // pages, fields, the menu bar
    {colors::kFace, {64, 64, 64}},    // button faces, day cells, the status line
    {colors::kShadow, {20, 20, 20}},  // the desktop, drop shadows
    {colors::kNavy, {30, 110, 220}},  // the selection, the focused day, the active title bar
    {colors::kBlack, {0, 0, 0}},      // borders, the weekday headers
};
constexpr Mapping kDarkInk[] = {
    {colors::kBlack, {232, 232, 232}},  {colors::kWhite, {255, 255, 255}},
    {colors::kShadow, {150, 150, 150}},  // dimmed text
    {colors::kRed, {255, 150, 150}},    {colors::kBlue, {150, 190, 255}},
};
constexpr Mapping kDarkEdge[] = {
    {colors::kWhite, {120, 120, 120}},
    {colors::kShadow, {10, 10, 10}},
    {colors::kFace, {64, 64, 64}},
};

template <std::size_t N>
Color lookUp(const Mapping (&table)[N], Color c) {
    for (const Mapping& m : table)
        if (m.light == c) return m.dark;
    return c;
}

double channel(std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

}  // namespace

Color themed(Theme theme, ColorRole role, Color c) {
    if (theme == Theme::Light) return c;
    switch (role) {
        case ColorRole::Fill:
            return lookUp(kDarkFill, c);
        case ColorRole::Ink:
            return lookUp(kDarkInk, c);
        case ColorRole::Edge:
            return lookUp(kDarkEdge, c);
        case ColorRole::Picture:
            return c == colors::kBlack ? lookUp(kDarkInk, c) : lookUp(kDarkFill, c);
    }
    return c;
}

double contrastRatio(Color a, Color b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

}  // namespace daypick::host
