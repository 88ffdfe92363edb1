// The message box icons and the mouse pointers, drawn from shapes rather than image files.
#include <cstdlib>

#include "paint/painter_impl.h"

namespace daypick::host {

namespace {
// The pointers: 'X' black, '.' white, blank clear.
// clang-format off
const char* const kArrow[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      X..X",
    "      X..X",
    "       XX",
};
const char* const kHourglass[] = {
    "XXXXXXXXXXXXX",
    " X.........X",
    " X.........X",
    " X..XXXXX..X",
    "  X..XXX..X",
    "   X..X..X",
    "    X...X",
    "    X...X",
    "   X..X..X",
    "  X...X...X",
    " X...XXX...X",
    " X..XXXXX..X",
    " X.XXXXXXX.X",
    "XXXXXXXXXXXXX",
};
// clang-format on

template <std::size_t N>
void drawArt(const Pen& themedPen, const char* const (&art)[N], int x, int y, int s) {
    const Pen pen = themedPen.inTheme(Theme::Light);  // the pointer is the same in every theme
    for (std::size_t row = 0; row < N; ++row)
        for (int col = 0; art[row][col]; ++col) {
            char c = art[row][col];
            if (c == ' ') continue;
            pen.fill({x + col * s, y + int(row) * s, s, s},
                     c == 'X' ? colors::kBlack : colors::kWhite);
        }
}
}  // namespace

void drawPointer(const Pen& pen, MouseShape shape, int x, int y, int scale) {
    if (shape == MouseShape::Wait)
        drawArt(pen, kHourglass, x - 6 * scale, y - 7 * scale, scale);  // hot spot in the middle
    else
        drawArt(pen, kArrow, x, y, scale);  // hot spot at the tip
}

void drawIcon(const Pen& themedPen, MsgKind kind, int x, int y, int s) {
    const Pen pen = themedPen.inTheme(Theme::Light);  // the icons are the same in every theme
    // A 32 x 32 grid of cells, each s x s pixels; cell centres measured in half cells from the
    // icon's centre (32, 32).
    const Color ground = kind == MsgKind::Stop ? colors::kRed : colors::kBlue;
    for (int cy = 0; cy < 32; ++cy) {
        for (int cx = 0; cx < 32; ++cx) {
            int dx = 2 * cx + 1 - 32, dy = 2 * cy + 1 - 32;
            int d2 = dx * dx + dy * dy;
            if (d2 > 30 * 30) continue;
            Color c = d2 > 28 * 28 ? colors::kBlack : ground;
            if (d2 <= 28 * 28) {
                if (kind == MsgKind::Stop) {
                    // A white X of two bars 5 cells thick.
                    bool inX = std::abs(dx) <= 18 && std::abs(dy) <= 18 &&
                               (std::abs(dx - dy) <= 6 || std::abs(dx + dy) <= 6);
                    if (inX) c = colors::kWhite;
                } else {
                    // A white "i": a dot and a stem with a foot.
                    bool dot = (dx * dx + (dy + 15) * (dy + 15)) <= 25;
                    bool stem = std::abs(dx) <= 3 && dy >= -6 && dy <= 16;
                    bool cap = dx >= -7 && dx <= 3 && dy >= -6 && dy <= -3;
                    bool foot = std::abs(dx) <= 7 && dy >= 13 && dy <= 16;
                    if (dot || stem || cap || foot) c = colors::kWhite;
                }
            }
            pen.fill({x + cx * s, y + cy * s, s, s}, c);
        }
    }
}

}  // namespace daypick::host
