// The painter's inner parts, shared by its source files.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "paint/painter.h"

namespace daypick::host {

// The desktop's own text: menu titles and items, window titles, message boxes; and the
// status line's.
inline const Font kChromeFont{"System", 10};
inline const Font kStatusFont{"Arial", 10};

struct Painter::Impl {
    Impl(const PainterOptions& o)
        : dpi(o.dpi), theme(o.theme), fonts(o.fontConfigFile), text(fonts, o.dpi) {}
    int dpi;
    Theme theme;
    FontSource fonts;
    TextCache text;

    int px(int twips) const;
    int scaled(int px96) const;
    int pictureScale() const { return dpi >= 192 ? dpi / 96 : 1; }

    // Text measured at 96 DPI, where the stored layouts were drawn: whether a label fits its
    // box is decided there, so that a caption shows the same words at every scale (hinted
    // glyphs grow a little faster than the DPI). Opened on first use.
    TextCache& designText();
    std::unique_ptr<TextCache> design;
    // Where drawLine reports the lines it drew; null: not kept.
    std::vector<DrawnText>* record = nullptr;
};

// Where a line of text went.
struct TextSpot {
    int x = 0, y = 0, w = 0, h = 0;
    int ascent = 0;
};

// One line of text in `area`, aligned left, centred or right (`pad` pixels from a side) and
// centred vertically; `underline` is the byte index of a letter to underline, -1 none.
TextSpot drawLine(Painter::Impl& p, const Pen& pen, const PixRect& area, std::string_view text,
                  const Font& font, Color color, Align align, int underline, int pad);
// A label's one line, in its look: text wider than its box is drawn in a smaller font when
// the look allows it (shrinkPoints, a point at a time), and still too wide is cut after its last
// whole word that fits, with an ellipsis ("\u2026", or "..." when the font lacks it), or inside a
// first word too long for the line; a hot-key letter cut off is not underlined. The fit is decided
// at 96 DPI against `designW`, the box's width there, and the line drawn may then overhang
// `area` by the few pixels its glyphs grew (within the container's clip).
// The status line's text in a desktop `width` wide, as its lines; and the line's height for
// them, `oneLine` for a single line.
std::vector<std::string> statusLines(Painter::Impl& p, const std::string& text, int width);
int statusHeight(Painter::Impl& p, const std::string& text, int width, int oneLine);
// A text that may wrap (Look::wrap): its lines as wrapLines breaks it in `designW`, one under
// the other from the top of `area`, each as drawLabel draws it; one line is drawLabel's own.
void drawWrapped(Painter::Impl& p, const Pen& pen, const PixRect& area, int designW,
                 std::string_view text, const Look& look);
TextSpot drawLabel(Painter::Impl& p, const Pen& pen, const PixRect& area, int designW,
                   std::string_view text, const Look& look);
// The x of the caret at byte offset `caret` of a line drawn at `spot`.
int caretX(Painter::Impl& p, const TextSpot& spot, std::string_view text, const Font& font,
           std::size_t caret);
// Rich text, line by line from the top of `area`; empty lines take `base`'s line height.
void drawRich(Painter::Impl& p, const Pen& pen, const PixRect& area,
              const std::vector<TextLine>& lines, const Font& base);

// A push button's face, border and 3D edge (pressed or not) in `r`.
void drawButtonFace(const Painter::Impl& p, const Pen& pen, const PixRect& r, Color face,
                    bool pressed);
// The message box icons (32 x 32 at 96 DPI) and the mouse pointers.
void drawIcon(const Pen& pen, MsgKind kind, int x, int y, int scale);
void drawPointer(const Pen& pen, MouseShape shape, int x, int y, int scale);
// Window frame with title bar and control-menu box (at the right when mirrored); the page
// area is left alone.
void drawWindowFrame(Painter::Impl& p, const Pen& pen, const WindowGeometry& g,
                     const std::string& title, bool active, bool mirrored = false);

}  // namespace daypick::host
