// The desktop's geometry: menu bar, workspace with the form windows, status line, drop-down
// menus and the message box; the desktop's size, window placement and hit tests.
#include <algorithm>

#include "host/form.h"
#include "host/form_fit.h"
#include "host/overlay.h"
#include "host/text_fit.h"
#include "paint/painter_impl.h"

namespace daypick::host {

namespace {
// Lengths in pixels at 96 DPI.
constexpr int kMenuBarH = 20, kMenuTitlePad = 7, kMenuItemH = 18, kMenuItemPadL = 16,
              kMenuItemPadR = 12, kShortcutGap = 24, kMenuMinW = 96;
constexpr int kStatusH = 24;
constexpr int kBorder = 5, kTitleH = 18, kSep = 1;  // window frame: black, 3 grey, black
constexpr int kCascade = 24, kFirstPlace = 8;
constexpr int kMinDesktopW = 320, kMinWorkspaceH = 200;
constexpr int kBoxMargin = 12, kOkW = 64, kOkH = 24, kBoxMinW = 200;

// Chrome lengths scaled to the painter's DPI in one place, so that sizes summed in different
// methods agree. sep stays at least one pixel, which keeps the line under the title bar from
// vanishing.
struct Chrome {
    int menuBarH, statusH, border, titleH, sep;
    explicit Chrome(const Painter::Impl& p)
        : menuBarH(p.scaled(kMenuBarH)),
          statusH(p.scaled(kStatusH)),
          border(p.scaled(kBorder)),
          titleH(p.scaled(kTitleH)),
          sep(std::max(1, p.scaled(kSep))) {}
};

// The message box's parts at the origin; placed by the caller.
MessageBoxGeometry boxAtOrigin(Painter::Impl& p, const Chrome& c, const MessageBoxView& box,
                               bool rtl) {
    const int m = p.scaled(kBoxMargin), icon = 32 * p.pictureScale();
    // A longer word than OK widens the button by as much, keeping its margins.
    const int okW = std::max(p.scaled(kOkW), p.text.width(kChromeFont, box.ok) + p.scaled(kOkW) -
                                                 p.text.width(kChromeFont, "OK")),
              okH = p.scaled(kOkH);
    int textW = 0;
    auto lines = splitLines(box.text);
    for (auto& l : lines) textW = std::max(textW, p.text.width(kChromeFont, l));
    int textH = static_cast<int>(lines.size()) * p.text.metrics(kChromeFont).lineSkip;
    int bodyH = std::max(icon, textH);
    int clientW = std::max({m + icon + m + textW + m, okW + 2 * m,
                            p.text.width(kChromeFont, box.title) + c.titleH + p.scaled(40),
                            p.scaled(kBoxMinW)});
    int clientH = m + bodyH + m + okH + m;
    MessageBoxGeometry g;
    g.frame = {0, 0, clientW + 2 * c.border, clientH + 2 * c.border + c.titleH + c.sep};
    g.titleBar = {c.border, c.border, clientW, c.titleH};
    g.client = {c.border, c.border + c.titleH + c.sep, clientW, clientH};
    g.icon = {g.client.x + m, g.client.y + m + (bodyH - icon) / 2, icon, icon};
    g.text = {g.icon.x + icon + m, g.client.y + m + (bodyH - textH) / 2, textW, textH};
    g.ok = {g.client.x + (clientW - okW) / 2, g.client.y + clientH - m - okH, okW, okH};
    // Reflects icon and text within the client; the button is centred and needs no change. With
    // the client at 5 and 200 wide, an icon 32 wide at 17 moves to 10 + 200 - 17 - 32 = 161, which
    // leaves the same 12 pixels at the right.
    if (rtl)
        for (PixRect* r : {&g.icon, &g.text}) r->x = 2 * g.client.x + clientW - r->x - r->w;
    return g;
}

void moveBy(PixRect& r, int dx, int dy) {
    r.x += dx, r.y += dy;
}

std::vector<MenuGeometry> menuGeometry(Painter::Impl& p, const DesktopView& view,
                                       const PixRect& bar, bool rtl) {
    std::vector<MenuGeometry> out;
    const int one = std::max(1, p.scaled(1)), itemH = p.scaled(kMenuItemH);
    // Mirrored, the titles run from the bar's right end leftwards, each drop-down under its
    // title's right edge.
    int x = rtl ? bar.x + bar.w - p.scaled(2) : bar.x + p.scaled(2);
    for (const MenuDef& def : menusOf(view)) {
        MenuGeometry g;
        int tw = p.text.width(kChromeFont, def.title) + 2 * p.scaled(kMenuTitlePad);
        // Mirrored, x is the title's right edge, so the step is taken before placing; unmirrored
        // it is the left edge and moves on after the menu is stored.
        if (rtl) x -= tw;
        g.title = {x, bar.y, tw, bar.h};
        int widest = 0;
        for (const MenuItemDef& it : def.items) {
            int w = p.text.width(kChromeFont, it.text);
            if (!it.shortcut.empty())
                w += p.scaled(kShortcutGap) + p.text.width(kChromeFont, it.shortcut);
            widest = std::max(widest, w);
        }
        int dw = std::max(p.scaled(kMenuMinW),
                          widest + p.scaled(kMenuItemPadL) + p.scaled(kMenuItemPadR) + 2 * one);
        int n = static_cast<int>(def.items.size());
        const int dx = rtl ? x + tw - dw : x;
        g.drop = {dx, bar.y + bar.h, dw, n * itemH + 2 * one};
        // Items keep the order of def.items, and hitTest reports that index; the rows lie inside
        // the drop-down's border.
        for (int i = 0; i < n; ++i)
            g.items.push_back({def.items[static_cast<size_t>(i)].menuId,
                               {dx + one, g.drop.y + one + i * itemH, dw - 2 * one, itemH}});
        out.push_back(std::move(g));
        if (!rtl) x += tw;
    }
    return out;
}
}  // namespace

// The same sum as the outer size in layout(); the two must stay equal, or desktopSize would
// reserve other room than the windows take.
PixSize Painter::windowSize(const Object& root) const {
    Chrome c(*impl_);
    PixSize page = pageSize(root);
    return {page.w + 2 * c.border, page.h + 2 * c.border + c.titleH + c.sep};
}

void Painter::fitForm(Object& root, int leastW, int leastH) {
    Chrome c(*impl_);
    const int dpi = impl_->dpi;
    // Pixels at this painter's DPI to twips, rounded up so the page is never short of them.
    auto twipsOf = [dpi](int px) { return px <= 0 ? 0 : (px * 1440 + dpi - 1) / dpi; };
    // Text is measured at 96 DPI whatever the painter's own, where a pixel is 1440 / 96 = 15
    // twips, so the text sizes handed to the fit do not vary with the DPI.
    TextCache& at96 = dpi == 96 ? impl_->text : impl_->designText();
    TextMeasure m{[&](const Font& f, std::string_view s) { return at96.width(f, s) * 15; },
                  [&](const Font& f) { return at96.metrics(f).lineSkip * 15; }};
    // The least size is the whole window's: the desktop's margin before the first form, its
    // menu bar and its status line come off before the form's own frame does.
    const int margin = scaled(kFirstPlace);
    host::fitForm(
        root, twipsOf(leastW - margin - 2 * c.border),
        twipsOf(leastH - margin - c.menuBarH - c.statusH - 2 * c.border - c.titleH - c.sep), m);
}

// The last entry of view.forms is the topmost window, and the next one goes a step right and down
// from it, relative to the workspace: at 96 DPI 8, 8 for the first, then 32, 32 if that one has
// not moved. Nothing wraps the cascade; desktopSize grows with it.
std::pair<int, int> Painter::placeWindow(const DesktopView& view) const {
    if (view.forms.empty()) return {scaled(kFirstPlace), scaled(kFirstPlace)};
    const FormView& top = view.forms.back();
    return {top.x + scaled(kCascade), top.y + scaled(kCascade)};
}

// The least desktop that holds the forms that have a root, the drop-downs whether open or not, and
// the message box with its margins. The width is settled first because the status line's height is
// asked for that width.
PixSize Painter::desktopSize(const DesktopView& view) {
    Chrome c(*impl_);
    int w = scaled(kMinDesktopW), workH = scaled(kMinWorkspaceH);
    for (const FormView& f : view.forms) {
        if (!f.root) continue;
        PixSize s = windowSize(*f.root);
        w = std::max(w, f.x + s.w);
        workH = std::max(workH, f.y + s.h);
    }
    // Laid out unmirrored from 0 on a bar of no width, because the width is what is being sought.
    // Mirrored menus take the same room counted from the right end.
    for (const MenuGeometry& m : menuGeometry(*impl_, view, {0, 0, 0, c.menuBarH}, false)) {
        w = std::max(w, m.drop.x + m.drop.w + scaled(2));
        workH = std::max(workH, m.drop.h + scaled(2));
    }
    if (view.box) {
        MessageBoxGeometry b = boxAtOrigin(*impl_, c, *view.box, view.rightToLeft);
        w = std::max(w, b.frame.w + 2 * scaled(kBoxMargin));
        workH = std::max(workH, b.frame.h + 2 * scaled(kBoxMargin));
    }
    return {w, c.menuBarH + workH + statusHeight(*impl_, view.status, w, c.statusH)};
}

DesktopGeometry Painter::layout(const DesktopView& view, int width, int height) {
    Chrome c(*impl_);
    // One missing dimension replaces both, so a width given without a height is dropped too.
    if (width <= 0 || height <= 0) {
        PixSize s = desktopSize(view);
        width = s.w, height = s.h;
    }
    DesktopGeometry g;
    g.width = width;
    g.height = height;
    g.menuBar = {0, 0, width, c.menuBarH};
    const int statusH = statusHeight(*impl_, view.status, width, c.statusH);
    g.statusLine = {0, height - statusH, width, statusH};
    g.workspace = {0, c.menuBarH, width, height - c.menuBarH - statusH};
    g.menus = menuGeometry(*impl_, view, g.menuBar, view.rightToLeft);
    // One window for each form, in the same order, even for a form without a root, which gets a
    // frame around an empty page. hitTest uses the window's index to look up view.forms.
    for (const FormView& f : view.forms) {
        WindowGeometry w;
        PixSize page = f.root ? pageSize(*f.root) : PixSize{};
        PixSize outer{page.w + 2 * c.border, page.h + 2 * c.border + c.titleH + c.sep};
        w.frame = {g.workspace.x + f.x, g.workspace.y + f.y, outer.w, outer.h};
        w.titleBar = {w.frame.x + c.border, w.frame.y + c.border, page.w, c.titleH};
        w.page = {w.titleBar.x, w.titleBar.y + c.titleH + c.sep, page.w, page.h};
        g.windows.push_back(w);
    }
    if (view.box) {
        MessageBoxGeometry b = boxAtOrigin(*impl_, c, *view.box, view.rightToLeft);
        // Centred on the whole desktop, bars included. A desktop smaller than the box makes dx or
        // dy negative, and the box then hangs over both sides.
        int dx = (width - b.frame.w) / 2, dy = (height - b.frame.h) / 2;
        for (PixRect* r : {&b.frame, &b.titleBar, &b.client, &b.icon, &b.text, &b.ok})
            moveBy(*r, dx, dy);
        g.box = b;
    }
    return g;
}

// Asks from the top layer down, and the first part that holds the point answers. g must have been
// laid out from this same view, since menu and form indices are used across both. An open box does
// not swallow points outside it: they report what lies there.
DesktopHit Painter::hitTest(const DesktopGeometry& g, const DesktopView& view, int x, int y) const {
    using Part = DesktopHit::Part;
    DesktopHit h;
    if (g.box && g.box->frame.contains(x, y)) {
        h.part = g.box->ok.contains(x, y) ? Part::BoxOk : Part::Box;
        return h;
    }
    if (view.openMenu >= 0 && static_cast<size_t>(view.openMenu) < g.menus.size()) {
        const MenuGeometry& m = g.menus[static_cast<size_t>(view.openMenu)];
        if (m.drop.contains(x, y)) {
            h.part = Part::Menu;
            h.menu = view.openMenu;
            // A point on the drop-down's border matches no row and stays Part::Menu without an
            // item.
            for (size_t i = 0; i < m.items.size(); ++i)
                if (m.items[i].rect.contains(x, y)) {
                    h.part = Part::MenuItem;
                    h.item = static_cast<int>(i);
                    h.menuId = m.items[i].menuId;
                }
            return h;
        }
    }
    if (g.menuBar.contains(x, y)) {
        h.part = Part::MenuBar;
        for (size_t i = 0; i < g.menus.size(); ++i)
            if (g.menus[i].title.contains(x, y)) h.part = Part::MenuTitle, h.menu = int(i);
        return h;
    }
    if (g.workspace.contains(x, y)) {
        // Backwards, since the last window lies on top; where frames overlap, the upper one takes
        // the hit, border and all.
        for (size_t i = g.windows.size(); i-- > 0;) {
            const WindowGeometry& w = g.windows[i];
            if (!w.frame.contains(x, y)) continue;
            h.form = static_cast<int>(i);
            if (w.page.contains(x, y)) {
                h.part = Part::Page;
                h.x = twips(x - w.page.x);
                h.y = twips(y - w.page.y);
                // A mirrored page's pixels are its stored page's mirrored (paint_tree.cpp).
                const Object* root = i < view.forms.size() ? view.forms[i].root : nullptr;
                // The column is reflected in pixels, turned to twips and then taken from the
                // stored width. With 15 twips to the pixel and a page of 200 pixels or 3000 twips,
                // the leftmost column gives 3000 - 1 - 199 * 15 = 14 and the rightmost 2999, so
                // the result stays inside the page.
                if (root && root->form() && root->form()->mirrored())
                    h.x = pageOf(*root)->rect().w - 1 - twips(w.page.w - 1 - (x - w.page.x));
            } else {
                h.part = w.titleBar.contains(x, y) ? Part::TitleBar : Part::WindowFrame;
            }
            return h;
        }
        h.part = Part::Workspace;
        return h;
    }
    if (g.statusLine.contains(x, y)) h.part = Part::StatusLine;
    return h;
}

}  // namespace daypick::host
