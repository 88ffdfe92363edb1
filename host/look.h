// How an object looks: fill, frame, font, colours, alignment, underlined letters, rich text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace daypick::host {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class FrameStyle { None, Inside3D, Outside3D };
// The names the forms use for the frame styles.
constexpr FrameStyle Inside3DFrame = FrameStyle::Inside3D;
constexpr FrameStyle Outside3DFrame = FrameStyle::Outside3D;

enum class Align { Left, Center, Right };

struct Font {
    std::string face = "System";
    int points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// The font of a field's value when its layout gives none.
inline const Font kDefaultFieldFont{"Arial", 8, false, false, false};

// One run of rich text: text in one font and colour.
struct TextRun {
    std::string text;
    Font font;
    Color color;
};
// One line of rich text.
struct TextLine {
    Align align = Align::Left;
    std::vector<TextRun> runs;
};

struct Look {
    std::optional<Color> fill;  // nullopt: transparent, the container shows through
    FrameStyle frame = FrameStyle::None;
    int frameWidth = 1;  // pixels
    Font font;
    Color color;  // text colour
    Align align = Align::Left;
    int underline = -1;       // byte index in the object's text of the underlined hot-key letter
    bool button = false;      // drawn as a push button (buttons)
    bool cornerMark = false;  // a small triangle in the top right corner (marked day cells)
    // A label wider than its box is drawn up to this many points smaller, a point at a time,
    // before it is cut; 0: always in its own font.
    int shrinkPoints = 0;
    // A text longer than its width goes on over further lines, and its form grows to hold
    // them (form_fit.h); else it is cut to one line.
    bool wrap = false;
};

}  // namespace daypick::host
