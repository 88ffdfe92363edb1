#include "host/mirror.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/object.h"

namespace daypick::host {

namespace {

Align flipped(Align a) {
    return a == Align::Left ? Align::Right : a == Align::Right ? Align::Left : a;
}

std::shared_ptr<const Bitmap> reflected(const Bitmap& b) {
    auto out = std::make_shared<Bitmap>(b);
    for (int y = 0; y < b.height; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width);
        std::reverse(out->pixels.begin() + static_cast<std::ptrdiff_t>(row),
                     out->pixels.begin() + static_cast<std::ptrdiff_t>(row + b.width));
        if (!out->index.empty())
            std::reverse(out->index.begin() + static_cast<std::ptrdiff_t>(row),
                         out->index.begin() + static_cast<std::ptrdiff_t>(row + b.width));
    }
    return out;
}

void mirrorLook(Object& o) {
    // A field's value keeps its own alignment: its caret and selection are laid out from
    // its left edge.
    if (o.cls() == ObjClass::Text && o.look().align != Align::Center) {
        Look look = o.look();
        look.align = flipped(look.align);
        o.setLook(look);
    }
    if (!o.rich().empty()) {
        std::vector<TextLine> lines = o.rich();
        for (TextLine& line : lines) line.align = flipped(line.align);
        o.setRich(std::move(lines));
    }
    if (o.bitmap() && o.bitmap()->width > 1) o.setBitmap(o.bitmapFile(), reflected(*o.bitmap()));
}

}  // namespace

bool languageIsRightToLeft(std::string_view language) {
    const std::string_view code = language.substr(0, language.find_first_of("_.@"));
    // Arabic, Persian, Hebrew (and its old code iw), Urdu, Yiddish (ji), Pashto, Sindhi,
    // Uyghur, Kurdish (Sorani), Dhivehi, Syriac, Aramaic.
    static constexpr std::array<std::string_view, 14> kFromTheRight{
        "ar", "fa", "he", "iw", "ur", "yi", "ji", "ps", "sd", "ug", "ckb", "dv", "syr", "arc"};
    return std::find(kFromTheRight.begin(), kFromTheRight.end(), code) != kFromTheRight.end();
}

bool rightToLeft(std::optional<bool> forced) {
    if (forced) return *forced;
    // The name of the thread's own locale (uselocale) or else the global one.
    const char* name = nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
    if (!name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0)
        return false;
    // gettext reads LANGUAGE before the locale's own name, outside the C locale.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        const std::string_view all(list);
        return languageIsRightToLeft(all.substr(0, all.find(':')));
    }
    return languageIsRightToLeft(name);
}

void mirrorTree(Object& o) {
    mirrorLook(o);
    const int width = o.rect().w;
    for (const auto& child : o.children()) {
        // The form object and its page are the origin of the page's coordinates.
        if (child->cls() == ObjClass::Page || child->cls() == ObjClass::Form) {
            mirrorTree(*child);
            continue;
        }
        Rect r = child->rect();
        r.x = width - r.x - r.w;
        child->setRect(r);
        mirrorTree(*child);
    }
}

}  // namespace daypick::host
