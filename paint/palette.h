// The themes the painter draws in. The stored layouts and the painter's own parts are in the
// light look's colours; the dark theme paints each of those colours as another, by the part it
// plays: a fill (backgrounds, lines, borders), ink (text, pictures' strokes, the caret, focus
// marks) or a 3D edge. The light theme paints every colour as it is.
#pragma once
#include "host/look.h"

namespace daypick::host {

enum class Theme { Light, Dark };

enum class ColorRole {
    Fill,     // a background, line or border
    Ink,      // text, the caret, focus rectangles, corner marks
    Edge,     // the light and dark sides of a 3D edge
    Picture,  // a picture's pixel: black strokes are ink, the rest fills
};

// What `c` of the light look is painted as in `theme`; colours the theme does not know are
// painted as they are.
Color themed(Theme theme, ColorRole role, Color c);

// The contrast ratio of two colours (1 to 21), as WCAG defines it from their relative luminance.
double contrastRatio(Color a, Color b);

}  // namespace daypick::host
