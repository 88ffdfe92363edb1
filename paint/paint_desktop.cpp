// Painting the host's desktop: the workspace with the form windows, the menu bar and its
// drop-down, the status line, the modal message box and the mouse pointer.
#include "host/form_fit.h"
#include "host/overlay.h"
#include "host/text_fit.h"
#include "paint/painter_impl.h"

namespace daypick::host {

namespace {
constexpr Color kWorkspace{128, 128, 128};

void drawMenuBar(Painter::Impl& p, const Pen& pen, const DesktopGeometry& g,
                 const std::vector<MenuDef>& defs, int open) {
    // At least one pixel, so that the lines do not vanish when a small scale rounds to nothing.
    const int one = std::max(1, p.scaled(1));
    pen.fill(g.menuBar, colors::kWhite);
    pen.fill({g.menuBar.x, g.menuBar.y + g.menuBar.h - one, g.menuBar.w, one}, colors::kBlack);
    // Geometry and definitions are matched by index, so g must have been laid out from the same
    // menus as defs.
    for (size_t i = 0; i < g.menus.size(); ++i) {
        PixRect t = g.menus[i].title;
        // Keeps the highlight of an open menu off the black line along the bar's bottom.
        t.h -= one;
        bool isOpen = static_cast<int>(i) == open;
        if (isOpen) pen.fill(t, colors::kNavy);
        drawLine(p, pen, t, defs[i].title, kChromeFont, isOpen ? colors::kWhite : colors::kBlack,
                 Align::Center, defs[i].underline, 0);
    }
}

void drawDropDown(Painter::Impl& p, const Pen& pen, const MenuGeometry& g, const MenuDef& def,
                  int highlighted, const std::vector<bool>& enabled, bool mirrored) {
    const int one = std::max(1, p.scaled(1)), shadow = p.scaled(2);
    const PixRect& d = g.drop;
    // The order makes the border: the shadow first, then a black rectangle over it, then a white
    // one set in by the border's width, leaving a black rim.
    pen.fill({d.x + shadow, d.y + shadow, d.w, d.h}, colors::kShadow);
    pen.fill(d, colors::kBlack);
    pen.fill(d.inset(one), colors::kWhite);
    for (size_t i = 0; i < g.items.size(); ++i) {
        PixRect r = g.items[i].rect;
        bool hot = static_cast<int>(i) == highlighted;
        // An item beyond the end of enabled counts as enabled, so an empty vector dims nothing.
        const bool dimmed = i < enabled.size() && !enabled[i];
        Color ink = dimmed ? (hot ? colors::kFace : colors::kShadow)
                           : (hot ? colors::kWhite : colors::kBlack);
        if (hot) pen.fill(r, colors::kNavy);
        const MenuItemDef& it = def.items[i];
        // The wider margin is on the side where the text starts. With scaled() changing nothing, a
        // row 200 wide gives 172 for text, beginning 16 from the left, or 12 when mirrored.
        PixRect textArea{r.x + p.scaled(mirrored ? 12 : 16), r.y, r.w - p.scaled(16) - p.scaled(12),
                         r.h};
        const Align start = mirrored ? Align::Right : Align::Left;
        const Align end = mirrored ? Align::Left : Align::Right;
        drawLine(p, pen, textArea, it.text, kChromeFont, ink, start, it.underline, 0);
        drawLine(p, pen, textArea, it.shortcut, kChromeFont, ink, end, -1, 0);
    }
}

// The status line's text area: inside its sunken panel and the panel's edge.
int statusInset(Painter::Impl& p) {
    return p.scaled(2) + std::max(1, p.scaled(1));
}
}  // namespace

// The width taken off here must match what drawStatusLine leaves for text, or the height reserved
// and the lines drawn would disagree. At a scale of one, 640 gives 640 - 2 * 3 - 2 * 4 = 626.
std::vector<std::string> statusLines(Painter::Impl& p, const std::string& text, int width) {
    const int inner = width - 2 * statusInset(p) - 2 * p.scaled(4);
    auto measure = [&](std::string_view s) { return p.text.width(kStatusFont, s); };
    return wrapLines(text, inner, measure);
}

// With oneLine 20 and a line skip of 15, three lines need 20 + 2 * 15 = 50. The max keeps the
// height at oneLine if wrapping yields no lines.
int statusHeight(Painter::Impl& p, const std::string& text, int width, int oneLine) {
    const auto n = static_cast<int>(statusLines(p, text, width).size());
    return oneLine + std::max(0, n - 1) * p.text.metrics(kStatusFont).lineSkip;
}

namespace {

void drawStatusLine(Painter::Impl& p, const Pen& pen, const PixRect& r, const std::string& text,
                    bool mirrored) {
    const int one = std::max(1, p.scaled(1));
    pen.fill(r, colors::kFace);
    pen.fill({r.x, r.y, r.w, one}, colors::kWhite);
    PixRect panel = r.inset(p.scaled(2));
    pen.edge(panel, one, colors::kShadow, colors::kWhite);
    // A text longer than the window goes on over further lines (the line is as tall as they
    // need); a word wider than the whole line is cut, with an ellipsis.
    const int pad = p.scaled(4);
    const std::string_view ellipsis = p.text.provides(kStatusFont, U'\u2026') ? "\u2026" : "...";
    auto measure = [&](std::string_view s) { return p.text.width(kStatusFont, s); };
    const PixRect area = panel.inset(one);
    const auto lines = statusLines(p, text, r.w);
    const int skip = p.text.metrics(kStatusFont).lineSkip;
    const int n = static_cast<int>(lines.size());
    // Taking the further lines off again gives the height a single line's area would have, so the
    // first line sits where it would alone. A 50 pixel line inset by 3 on each side leaves 44, and
    // 44 - 2 * 15 = 14, just as 20 - 6 = 14.
    const int firstH = std::max(0, area.h - (n - 1) * skip);
    for (int i = 0; i < n; ++i) {
        const PixRect row{area.x, area.y + i * skip, area.w, firstH};
        drawLine(p, pen, row,
                 fitLine(lines[static_cast<std::size_t>(i)], area.w - 2 * pad, ellipsis, measure),
                 kStatusFont, colors::kBlack, mirrored ? Align::Right : Align::Left, -1, pad);
    }
}

void drawMessageBox(Painter::Impl& p, const Pen& pen, const MessageBoxGeometry& g,
                    const MessageBoxView& box, bool okPressed, bool mirrored) {
    WindowGeometry w{g.frame, g.titleBar, g.client};
    drawWindowFrame(p, pen, w, box.title, true, mirrored);
    pen.fill(g.client, colors::kFace);
    drawIcon(pen, box.kind, g.icon.x, g.icon.y, p.pictureScale());
    int skip = p.text.metrics(kChromeFont).lineSkip, y = g.text.y;
    std::string line;
    // Draws the collected line and moves down one skip, even when it is empty, so blank lines in
    // the text keep their height.
    auto flush = [&] {
        drawLine(p, pen, {g.text.x, y, g.text.w, skip}, line, kChromeFont, colors::kBlack,
                 mirrored ? Align::Right : Align::Left, -1, 0);
        y += skip;
        line.clear();
    };
    // Dropping '\r' makes "\r\n" a single break. Lines are not wrapped here, and drawLine clips
    // them to the text area's width.
    for (char c : box.text) {
        if (c == '\n')
            flush();
        else if (c != '\r')
            line += c;
    }
    // The last line has no newline to end it.
    flush();
    drawButtonFace(p, pen, g.ok, colors::kFace, okPressed);
    int shift = okPressed ? p.scaled(1) : 0;
    PixRect label{g.ok.x + shift, g.ok.y + shift, g.ok.w, g.ok.h};
    drawLine(p, pen, label, box.ok, kChromeFont, colors::kBlack, Align::Center, -1, 0);
    pen.dotted(g.ok.inset(p.scaled(4)), colors::kBlack);
}
}  // namespace

void Painter::paintDesktop(const DesktopView& view, Canvas& out) {
    // A canvas that already has a size keeps it, and the layout below adapts to that size.
    if (out.width <= 0 || out.height <= 0) {
        PixSize s = desktopSize(view);
        out.resize(s.w, s.h, themed(impl_->theme, ColorRole::Fill, kWorkspace));
    }
    DesktopGeometry g = layout(view, out.width, out.height);
    Pen pen(out, out.bounds(), impl_->theme);
    Impl& p = *impl_;

    // Windows are drawn through a pen clipped to the workspace, so one reaching past its edge
    // cannot cover the menu bar or status line.
    Pen work = pen.clipped(g.workspace);
    work.fill(g.workspace, kWorkspace);
    for (size_t i = 0; i < view.forms.size(); ++i) {
        const FormView& f = view.forms[i];
        // Skipped without removing it from the count, since g.windows is indexed like view.forms.
        if (!f.root) continue;
        const WindowGeometry& w = g.windows[i];
        drawWindowFrame(p, work, w, f.title, f.active, view.rightToLeft);
        // paintTree makes its own pen from the canvas, so the workspace clip has to be passed
        // again. An inactive form gets no focus and so shows no highlight or caret.
        paintTree(*f.root, f.active ? f.focus : nullptr, f.edit, out, w.page.x, w.page.y,
                  w.page.intersect(g.workspace));
    }
    const auto& defs = menusOf(view);
    drawMenuBar(p, pen, g, defs, view.openMenu);
    drawStatusLine(p, pen, g.statusLine, view.status, view.rightToLeft);
    // From here on things overlap the windows, so order decides what is on top: drop-down, message
    // box, then pointer. A negative openMenu means none is open.
    if (view.openMenu >= 0 && static_cast<size_t>(view.openMenu) < g.menus.size()) {
        auto m = static_cast<size_t>(view.openMenu);
        drawDropDown(p, pen, g.menus[m], defs[m], view.menuItem, view.menuEnabled,
                     view.rightToLeft);
    }
    if (view.box && g.box)
        drawMessageBox(p, pen, *g.box, *view.box, view.okPressed, view.rightToLeft);
    // A negative coordinate leaves the pointer out of the picture.
    if (view.pointerX >= 0 && view.pointerY >= 0)
        drawPointer(pen, view.shape, view.pointerX, view.pointerY, p.pictureScale());
    p.text.trim();
}

}  // namespace daypick::host
