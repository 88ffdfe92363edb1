// Wrapping texts onto further lines and growing a form's page to hold them and to a least size.
#include "form_fit.h"

#include <algorithm>

#include "object.h"
#include "text_keys.h"

namespace daypick::host {

std::vector<std::string> wrapLines(std::string_view text, int width, const TextWidth& measure) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(text)) {
        std::string_view rest = line;
        do {
            std::size_t keep = cutLine(rest, width, "", measure);
            // Not even one character fits: it goes on a line of its own all the same.
            if (keep == 0) keep = std::min(rest.size(), utf8Length(rest, 0));
            std::string_view shown = rest.substr(0, keep);
            while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
            out.emplace_back(shown);
            rest.remove_prefix(keep);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        } while (!rest.empty());
    }
    return out;
}

namespace {
struct Item {
    Object* o;
    Rect base, grow;
};

Rect minus(const Rect& r, const Rect& g) {
    return {r.x - g.x, r.y - g.y, r.w - g.w, r.h - g.h};
}
Rect plus(const Rect& r, const Rect& g) {
    return {r.x + g.x, r.y + g.y, r.w + g.w, r.h + g.h};
}

// The width a wrapping text's lines have: inside its frame.
int textWidth(const Object& o, int w) {
    const Look& l = o.look();
    if (l.frame != FrameStyle::None && l.frameWidth > 0) w -= 2 * l.frameWidth * 15;
    return w;
}
}  // namespace

void fitForm(Object& root, int leastW, int leastH, const TextMeasure& measure) {
    Object* page = root.cls() == ObjClass::Page ? &root : root.childOfClass(ObjClass::Page);
    if (!page) page = &root;
    const Rect pageBase = minus(page->rect(), page->grown());
    std::vector<Item> items;
    for (const auto& c : page->children())
        items.push_back({c.get(), minus(c->rect(), c->grown()), {}});
    const int width = std::max(pageBase.w, leastW), dw = width - pageBase.w;
    for (Item& it : items) {
        if (it.o->look().wrap)
            it.grow.w = dw;
        else
            it.grow.x = dw / 2;
    }
    // Top to bottom, so that a text moved down by one above it still pushes what is below.
    std::vector<Item*> wraps;
    for (Item& it : items)
        if (it.o->look().wrap && it.o->cls() == ObjClass::Text && it.o->rich().empty())
            wraps.push_back(&it);
    std::stable_sort(wraps.begin(), wraps.end(),
                     [](const Item* a, const Item* b) { return a->base.y < b->base.y; });
    int extraH = 0;
    for (Item* w : wraps) {
        const Font& font = w->o->look().font;
        auto measureLine = [&](std::string_view s) { return measure.width(font, s); };
        const auto lines =
            wrapLines(w->o->value(), textWidth(*w->o, w->base.w + w->grow.w), measureLine);
        const int extra = static_cast<int>(lines.size() - 1) * measure.lineHeight(font);
        if (extra <= 0) continue;
        w->grow.h += extra;
        for (Item& it : items)
            if (&it != w && it.base.y >= w->base.y + w->base.h) it.grow.y += extra;
        extraH += extra;
    }
    int height = pageBase.h + extraH;
    if (leastH > height) {
        // The buttons stay at the bottom; the rest keeps its place under the top.
        for (Item& it : items)
            if (it.o->cls() == ObjClass::Button) it.grow.y += leastH - height;
        height = leastH;
    }
    for (Item& it : items) {
        const Rect r = plus(it.base, it.grow);
        if (!(r == it.o->rect())) it.o->setRect(r);
        it.o->setGrown(it.grow);
    }
    const Rect pr{pageBase.x, pageBase.y, width, height};
    if (!(pr == page->rect())) page->setRect(pr);
    page->setGrown({0, 0, width - pageBase.w, height - pageBase.h});
    if (page != &root) {
        const Rect rr{root.rect().x, root.rect().y, width, height};
        if (!(rr == root.rect())) root.setRect(rr);
    }
}

}  // namespace daypick::host
