// Push buttons and window frames in the grey 3D look of the period.
#include "paint/painter_impl.h"

namespace daypick::host {

void drawButtonFace(const Painter::Impl& p, const Pen& pen, const PixRect& r, Color face,
                    bool pressed) {
    const int b = std::max(1, p.scaled(1));
    if (r.w <= 2 * b || r.h <= 2 * b) return;
    pen.fill(r.inset(b), face);
    // A black border with its corner pixels left out, which rounds the button a little.
    pen.fill({r.x + b, r.y, r.w - 2 * b, b}, colors::kBlack);
    pen.fill({r.x + b, r.y + r.h - b, r.w - 2 * b, b}, colors::kBlack);
    pen.fill({r.x, r.y + b, b, r.h - 2 * b}, colors::kBlack);
    pen.fill({r.x + r.w - b, r.y + b, b, r.h - 2 * b}, colors::kBlack);
    PixRect in = r.inset(b);
    if (pressed) {
        // Held down: a thin shadow along the top and left, no highlight.
        pen.fill({in.x, in.y, in.w, b}, colors::kShadow);
        pen.fill({in.x, in.y, b, in.h}, colors::kShadow);
    } else {
        pen.edge(in, std::max(1, p.scaled(2)), colors::kWhite, colors::kShadow);
    }
}

void drawWindowFrame(Painter::Impl& p, const Pen& pen, const WindowGeometry& g,
                     const std::string& title, bool active, bool mirrored) {
    const int one = std::max(1, p.scaled(1));
    const PixRect& f = g.frame;
    // Outer black line, the grey sizing border with a raised edge, inner black line.
    pen.fill(f, colors::kBlack);
    PixRect border = f.inset(one);
    pen.fill(border, colors::kFace);
    pen.edge(border, one, colors::kWhite, colors::kShadow);
    PixRect inner{g.titleBar.x - one, g.titleBar.y - one, g.titleBar.w + 2 * one,
                  g.page.y + g.page.h + one - (g.titleBar.y - one)};
    pen.fill(inner, colors::kBlack);

    // Title bar: dark blue with white text while active, white with black text when not.
    const Color bar = active ? colors::kNavy : colors::kWhite;
    const Color ink = active ? colors::kWhite : colors::kBlack;
    pen.fill(g.titleBar, bar);
    // The control-menu box at the left (at the right when mirrored): a grey square with a
    // bar across it.
    const int box = g.titleBar.h;
    PixRect ctl{g.titleBar.x, g.titleBar.y, box - one, box};
    if (mirrored) ctl.x = g.titleBar.x + g.titleBar.w - ctl.w;
    pen.fill(ctl, colors::kFace);
    pen.fill({mirrored ? ctl.x - one : ctl.x + ctl.w, ctl.y, one, box}, colors::kBlack);
    int barW = p.scaled(13), barH = p.scaled(5);
    int bx = ctl.x + (ctl.w - barW) / 2, by = ctl.y + (ctl.h - barH) / 2;
    pen.fill({bx + one, by + one, barW, barH}, colors::kShadow);
    pen.fill({bx, by, barW, barH}, colors::kBlack);
    pen.fill({bx + one, by + one, barW - 2 * one, barH - 2 * one}, colors::kWhite);
    // The title is centred; one too long for the bar starts at its left and is cut off.
    PixRect text{g.titleBar.x + (mirrored ? 0 : box), g.titleBar.y, g.titleBar.w - box,
                 g.titleBar.h};
    int pad = p.scaled(2);
    const Align start = mirrored ? Align::Right : Align::Left;
    Align align = p.text.width(kChromeFont, title) + 2 * pad > text.w ? start : Align::Center;
    drawLine(p, pen, text, title, kChromeFont, ink, align, -1, pad);
}

}  // namespace daypick::host
