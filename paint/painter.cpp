// The painter's construction, its unit conversions and the painting of one form's page.
#include "paint/painter.h"

#include "host/error.h"
#include "paint/painter_impl.h"

namespace daypick::host {

namespace {
// Rounds down where plain division truncates toward zero, so coordinates left of or above the
// origin round the same way as positive ones: -1 / 1440 gives -1, not 0.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

// Adding 720, half the divisor, rounds to nearest: at 96 DPI, 22 twips give 2832 / 1440 = 1 pixel,
// 23 give 2.
int Painter::Impl::px(int twips) const {
    return static_cast<int>(floorDiv(static_cast<long long>(twips) * dpi + 720, 1440));
}

int Painter::Impl::scaled(int px96) const {
    return static_cast<int>(floorDiv(static_cast<long long>(px96) * dpi + 48, 96));
}

TextCache& Painter::Impl::designText() {
    if (!design) design = std::make_unique<TextCache>(fonts, 96);
    return *design;
}

// Only the pointer is kept, so the vector must outlive the painting or be replaced with null
// first.
void Painter::recordTexts(std::vector<DrawnText>* into) {
    impl_->record = into;
}

Painter::Painter(int dpi) : Painter(PainterOptions{dpi, {}}) {}

Painter::Painter(const PainterOptions& options) {
    if (options.dpi < 24 || options.dpi > 960)
        throw HostError("the painter supports 24 to 960 DPI, not " + std::to_string(options.dpi));
    impl_ = std::make_unique<Impl>(options);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Painter::~Painter() = default;

int Painter::dpi() const {
    return impl_->dpi;
}
Theme Painter::theme() const {
    return impl_->theme;
}
void Painter::setTheme(Theme theme) {
    impl_->theme = theme;
}
FontSource& Painter::fonts() {
    return impl_->fonts;
}
TextCache::Stats Painter::textStats() const {
    return impl_->text.stats();
}
int Painter::px(int twips) const {
    return impl_->px(twips);
}
int Painter::scaled(int px96) const {
    return impl_->scaled(px96);
}
int Painter::pictureScale() const {
    return impl_->pictureScale();
}

PixRect Painter::px(const Rect& r) const {
    int x0 = px(r.x), y0 = px(r.y);
    // The size is the difference of rounded edges, so adjoining rectangles meet without gap or
    // overlap: at 96 DPI, x 8 with width 8 runs from pixel 1 to 1, zero wide.
    return {x0, y0, px(r.x + r.w) - x0, px(r.y + r.h) - y0};
}

// Half a pixel is added by 2 * pixel + 1 over 720: at 96 DPI pixel 1 gives 2160 / 96, floored to
// 22.
int Painter::twips(int pixel) const {
    return static_cast<int>(floorDiv((2LL * pixel + 1) * 720, impl_->dpi));
}

const Object* Painter::pageOf(const Object& root) {
    if (root.cls() == ObjClass::Page) return &root;
    if (const Object* p = root.childOfClass(ObjClass::Page)) return p;
    return &root;
}

PixSize Painter::pageSize(const Object& root) const {
    const Object* page = pageOf(root);
    return {px(page->rect().w), px(page->rect().h)};
}

void Painter::paintPage(const Object& root, const Object* focus, Canvas& out, FieldState edit) {
    PixSize s = pageSize(root);
    // Must precede paintTree, whose clip is the resized canvas's bounds.
    out.resize(s.w, s.h, themed(impl_->theme, ColorRole::Fill, colors::kWhite));
    paintTree(root, focus, edit, out, 0, 0, out.bounds());
}

}  // namespace daypick::host
