// Painting a form's object tree: fills, 3D frames, text, pictures, push buttons and the focus
// highlight. Each object paints over its container, children in the order stored; hidden
// objects and everything in them are skipped; each object's drawing is clipped to its
// container's rectangle.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/field_view.h"
#include "host/form.h"
#include "paint/painter_impl.h"

namespace daypick::host {

namespace {

struct Tree {
    Painter::Impl& p;
    const Object* focus;
    FieldState edit;  // of the focused field
    int ox, oy;       // the page's top-left on the canvas
    // A mirrored form (host/mirror.h): the page's width in twips and in pixels.
    bool mirrored = false;
    int pageW = 0, pagePx = 0;
};

// A mirrored form's objects take the pixels its stored form's take, seen in a mirror, so its
// picture is the stored one's mirrored (but for texts): rounding each mirrored edge afresh
// would now and then shift an object a pixel.
PixRect pixelRect(const Tree& t, const Object& o, int dx, int dy) {
    Rect r = o.pageRect();
    if (t.mirrored) r.x = t.pageW - r.x - r.w;
    int x0 = t.p.px(r.x), y0 = t.p.px(r.y);
    const int w = t.p.px(r.x + r.w) - x0;
    if (t.mirrored) x0 = t.pagePx - x0 - w;
    return {t.ox + dx + x0, t.oy + dy + y0, w, t.p.px(r.y + r.h) - y0};
}

// The width inside an object's frame at 96 DPI, where its text was fitted to it.
int designWidth(const Object& o) {
    auto at96 = [](int twips) {
        const long long n = static_cast<long long>(twips) * 96 + 720;
        return static_cast<int>(n >= 0 ? n / 1440 : -((-n + 1439) / 1440));
    };
    const Rect r = o.pageRect();
    int w = at96(r.x + r.w) - at96(r.x);
    if (o.look().frame != FrameStyle::None && o.look().frameWidth > 0) w -= 2 * o.look().frameWidth;
    return w;
}

bool isButton(const Object& o) {
    return o.look().button || o.cls() == ObjClass::Button;
}

// The frame of an object; returns the area inside it.
PixRect drawFrame(const Tree& t, const Pen& pen, const Object& o, const PixRect& r) {
    if (o.look().frame == FrameStyle::None || o.look().frameWidth <= 0) return r;
    int w = std::max(1, t.p.scaled(o.look().frameWidth));
    if (o.look().frame == FrameStyle::Outside3D)
        pen.edge(r, w, colors::kWhite, colors::kShadow);
    else
        pen.edge(r, w, colors::kShadow, colors::kWhite);
    return r.inset(w);
}

void drawPicture(const Tree& t, const Pen& pen, const Bitmap& bmp, const PixRect& area) {
    int s = t.p.pictureScale();
    int x0 = area.x + (area.w - bmp.width * s) / 2, y0 = area.y + (area.h - bmp.height * s) / 2;
    Pen in = pen.clipped(area);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            in.pictureFill({x0 + x * s, y0 + y * s, s, s}, bmp.at(x, y));
}

// A small right triangle filling the top right corner of `area`, its legs a third of the
// area's height.
void drawCornerMark(const Tree& t, const Pen& pen, const PixRect& area, const Color& c) {
    const int leg = std::max(t.p.scaled(3), area.h / 3);
    const Pen in = pen.clipped(area);
    // In the top right corner, or the top left of a mirrored form.
    for (int row = 0; row < leg; ++row)
        in.inkFill(
            {t.mirrored ? area.x : area.x + area.w - (leg - row), area.y + row, leg - row, 1}, c);
}

// A field's value, in the field itself or in its entry box, with the focus shown.
void drawValue(const Tree& t, const Pen& pen, const Object& shownIn, const Object& field,
               const PixRect& area) {
    const Look& lk = shownIn.look();
    const bool focused = t.focus == &field;
    const bool inBox = &shownIn != &field;
    const int pad = t.p.scaled(2);
    // A disabled field's value is greyed; it never holds the focus.
    Color color = field.enabled() ? lk.color : colors::kShadow;
    if (focused && !t.edit.view && (!inBox || t.edit.selectAll)) {
        // The day cell that holds the focus is filled dark blue; a selected value likewise.
        color = colors::kWhite;
        if (!inBox) pen.fill(area, colors::kNavy);
    }
    if (inBox && focused && t.edit.selectAll && !t.edit.view && !field.value().empty()) {
        Font f = lk.font;
        int w = t.p.text.width(f, field.value());
        FontMetrics m = t.p.text.metrics(f);
        int x = lk.align == Align::Left    ? area.x + pad
                : lk.align == Align::Right ? area.x + area.w - pad - w
                                           : area.x + (area.w - w) / 2;
        pen.clipped(area).fill({x - 1, area.y + (area.h - m.height) / 2, w + 2, m.height},
                               colors::kNavy);
    }
    if (focused && t.edit.view) {
        // In field view the text scrolls so that the caret stays inside the box.
        const int caretW = std::max(1, t.p.scaled(1));
        const std::string& v = field.value();
        const std::size_t caret = std::min(t.edit.caret, v.size());
        const std::size_t start =
            visibleStart(v, caret, area.w - 2 * pad - caretW,
                         [&](std::string_view s) { return t.p.text.width(lk.font, s); });
        const std::string_view shown = std::string_view(v).substr(start);
        const Align align = start > 0 ? Align::Left : lk.align;
        TextSpot spot = drawLine(t.p, pen, area, shown, lk.font, color, align, -1, pad);
        if (const auto [from, to] = t.edit.selection(v.size()); to > std::max(from, start)) {
            // The selected characters white on dark blue, as a selected value.
            // Right-to-left text may show one selection in more than one stretch.
            for (const auto& [x0, x1] :
                 t.p.text.spans(lk.font, shown, std::max(from, start) - start, to - start)) {
                const PixRect sel{spot.x + x0, spot.y, x1 - x0, spot.h};
                const Pen in = pen.clipped(area).clipped(sel);
                in.fill(sel, colors::kNavy);
                drawLine(t.p, in, area, shown, lk.font, colors::kWhite, align, -1, pad);
            }
        }
        int cx = caretX(t.p, spot, shown, lk.font, caret - start);
        pen.clipped(area).inkFill({cx, spot.y, caretW, spot.h}, lk.color);
    } else {
        drawLine(t.p, pen, area, field.value(), lk.font, color, lk.align, -1, pad);
    }
    if (inBox && focused) pen.dotted(area, colors::kBlack);
    if (lk.cornerMark) drawCornerMark(t, pen, area, color);
}

void paintObject(const Tree& t, const Object& o, const Pen& pen, int dx, int dy) {
    if (!o.visible()) return;
    const bool isForm = o.cls() == ObjClass::Form;
    PixRect r = pixelRect(t, o, dx, dy);
    const Object* parent = o.parent();

    if (!isForm) {
        if (isButton(o)) {
            drawButtonFace(t.p, pen, r, o.look().fill.value_or(colors::kFace), o.pressed());
            if (o.children().empty())
                drawLine(t.p, pen, r, o.value(), o.look().font, o.look().color, Align::Center,
                         o.look().underline, 0);
        } else {
            if (o.look().fill)
                pen.fill(r, *o.look().fill);
            else if (o.cls() == ObjClass::Page)
                pen.fill(r, colors::kWhite);
            PixRect in = drawFrame(t, pen, o, r);
            switch (o.cls()) {
                case ObjClass::Text:
                    if (!o.rich().empty())
                        drawRich(t.p, pen, in, o.rich(), o.look().font);
                    else if (o.look().wrap)
                        drawWrapped(t.p, pen, in, designWidth(o), o.value(), o.look());
                    else
                        drawLabel(t.p, pen, in, designWidth(o), o.value(), o.look());
                    break;
                case ObjClass::Bitmap:
                    if (o.bitmap()) drawPicture(t, pen, *o.bitmap(), in);
                    break;
                case ObjClass::Field:
                    if (!o.childOfClass(ObjClass::EditRegion)) drawValue(t, pen, o, o, in);
                    break;
                case ObjClass::EditRegion:
                    if (parent && parent->cls() == ObjClass::Field)
                        drawValue(t, pen, o, *parent, in);
                    else
                        drawLine(t.p, pen, in, o.value(), o.look().font, o.look().color,
                                 o.look().align, -1, t.p.scaled(2));
                    break;
                default:
                    break;
            }
        }
    }

    // A pressed button's label moves down and right with its face.
    int cdx = dx, cdy = dy;
    if (isButton(o) && o.pressed()) cdx += t.p.scaled(1), cdy += t.p.scaled(1);
    Pen inner = isForm ? pen : pen.clipped(r);
    for (const auto& ch : o.children()) paintObject(t, *ch, inner, cdx, cdy);
    if (isButton(o) && t.focus == &o) pen.dotted(r.inset(t.p.scaled(4)), colors::kBlack);
}

}  // namespace

void Painter::paintTree(const Object& root, const Object* focus, FieldState edit, Canvas& out,
                        int x, int y, const PixRect& clip) {
    Tree t{*impl_, focus, edit, x, y};
    Pen pen(out, clip, impl_->theme);
    const Object* page = pageOf(root);
    PixRect pr{x, y, px(page->rect().w), px(page->rect().h)};
    t.mirrored = root.form() && root.form()->mirrored();
    t.pageW = page->rect().w;
    t.pagePx = pr.w;
    paintObject(t, root, pen.clipped(pr), 0, 0);
    impl_->text.trim();
}

}  // namespace daypick::host
