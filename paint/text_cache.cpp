// Opened TTF fonts and rendered strings, so that a repaint renders no text twice.
#include <SDL_ttf.h>
#include <strings.h>

#include <map>
#include <tuple>
#include <unordered_map>

#include "host/error.h"
#include "paint/fonts.h"

namespace daypick::host {

namespace {
// Rendered strings kept between paints before the cache starts afresh.
constexpr std::size_t kMaxTexts = 4096;

using FontKey = std::tuple<std::string, int, bool, bool>;  // face, points, bold, italic

FontKey keyOf(const Font& f) {
    std::string face;
    for (char c : f.face) face += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return {face, f.points, f.bold, f.italic};
}
}  // namespace

struct TextCache::Impl {
    const FontSource& fonts;
    int dpi;
    // One TTF font for each file and style, set to the size of the font in use: every face
    // of its own would hold its own copy of the file's layout tables (some 80 KiB a face).
    struct Face {
        TTF_Font* font = nullptr;
        int points = 0;  // the size it is set to now
    };
    using FaceKey = std::tuple<std::string, long, int>;  // path, index, style
    std::map<FaceKey, Face> faces;
    struct Open {
        Face* face = nullptr;
        int points = 0;
        FontMetrics metrics;
        int id = 0;
    };
    std::map<FontKey, Open> open;
    // The font read from its file as FreeType needs it: a mapped file would be charged to
    // the process nearly whole once its glyphs are used.
    TTF_Font* openFont(const FontFile& file, int points) {
        const auto udpi = static_cast<unsigned>(dpi);
        return TTF_OpenFontIndexDPI(file.path.c_str(), points, file.index, udpi, udpi);
    }
    std::unordered_map<std::string, TextImage> texts;
    std::unordered_map<std::string, int> widths;
    Stats stats;

    // Whether an opened file is the family and style it was taken for.
    static bool isFamily(TTF_Font* font, const FontFile& file) {
        const char* family = TTF_FontFaceFamilyName(font);
        const char* style = TTF_FontFaceStyleName(font);
        if (!family || !style || strcasecmp(family, file.family.c_str()) != 0) return false;
        std::string_view st(style);
        bool bold = st.find("Bold") != st.npos, italic = st.find("Italic") != st.npos;
        return bold == file.fileBold && italic == file.fileItalic;
    }

    Open& get(const Font& f) {
        FontKey key = keyOf(f);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        return get(f, fonts.find(f));
    }

    Open& get(const Font& f, const FontFile& file) {
        FontKey key = keyOf(f);
        int style = TTF_STYLE_NORMAL;
        if (file.bold && !file.fileBold) style |= TTF_STYLE_BOLD;
        if (file.italic && !file.fileItalic) style |= TTF_STYLE_ITALIC;
        auto fit = faces.find(FaceKey{file.path, file.index, style});
        if (fit == faces.end()) {
            TTF_Font* font = openFont(file, f.points);
            if (file.known && (!font || !isFamily(font, file))) {
                // Not the file it should be: the family as fontconfig finds it.
                if (font) TTF_CloseFont(font);
                return get(f, fonts.findThroughConfig(f));
            }
            if (!font)
                throw HostError("cannot open the font file " + file.path + " for \"" + f.face +
                                "\": " + TTF_GetError());
            // Crisp one-bit glyphs, as the screen fonts of the period were.
            TTF_SetFontHinting(font, TTF_HINTING_MONO);
            TTF_SetFontStyle(font, style);
            fit = faces.emplace(FaceKey{file.path, file.index, style}, Face{font, f.points}).first;
        }
        Open o;
        o.face = &fit->second;
        o.points = f.points;
        TTF_Font* font = sized(o, f);
        o.metrics = {TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontLineSkip(font)};
        o.id = static_cast<int>(open.size());
        ++stats.fontsOpened;
        return open.emplace(key, o).first->second;
    }

    // The open font's TTF font, set to its size.
    TTF_Font* sized(Open& o, const Font& f) {
        if (o.face->points != o.points) {
            const auto udpi = static_cast<unsigned>(dpi);
            if (TTF_SetFontSizeDPI(o.face->font, o.points, udpi, udpi) != 0)
                throw HostError("cannot set \"" + f.face + "\" to " + std::to_string(o.points) +
                                " points: " + TTF_GetError());
            o.face->points = o.points;
        }
        return o.face->font;
    }

    static std::string textKey(const Open& o, std::string_view text) {
        std::string k = std::to_string(o.id);
        k += '\x1f';
        k += text;
        return k;
    }
};

TextCache::TextCache(const FontSource& fonts, int dpi)
    : impl_(new Impl{fonts, dpi, {}, {}, {}, {}, {}}) {
    if (TTF_Init() != 0) throw HostError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, face] : impl_->faces) TTF_CloseFont(face.font);
    TTF_Quit();
}

int TextCache::dpi() const {
    return impl_->dpi;
}

FontMetrics TextCache::metrics(const Font& font) {
    return impl_->get(font).metrics;
}

const TextImage& TextCache::render(const Font& font, std::string_view text) {
    Impl::Open& o = impl_->get(font);
    std::string key = Impl::textKey(o, text);
    auto it = impl_->texts.find(key);
    if (it != impl_->texts.end()) return it->second;
    TextImage img;
    if (!text.empty()) {
        std::string s(text);
        SDL_Surface* surf =
            TTF_RenderUTF8_Solid(impl_->sized(o, font), s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf)
            throw HostError("cannot render text in \"" + font.face + "\": " + TTF_GetError());
        // A solid rendering is 8-bit indexed: 0 is the ground, anything else ink.
        img.w = surf->w;
        img.h = surf->h;
        img.mask.resize(static_cast<size_t>(img.w) * img.h);
        SDL_LockSurface(surf);
        for (int y = 0; y < img.h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surf->pixels) + y * surf->pitch;
            for (int x = 0; x < img.w; ++x)
                img.mask[static_cast<size_t>(y) * img.w + x] = row[x] != 0;
        }
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
    }
    ++impl_->stats.textsRendered;
    return impl_->texts.emplace(std::move(key), std::move(img)).first->second;
}

int TextCache::width(const Font& font, std::string_view text) {
    if (text.empty()) return 0;
    Impl::Open& o = impl_->get(font);
    std::string key = Impl::textKey(o, text);
    auto it = impl_->widths.find(key);
    if (it != impl_->widths.end()) return it->second;
    int w = 0, h = 0;
    std::string s(text);
    if (TTF_SizeUTF8(impl_->sized(o, font), s.c_str(), &w, &h) != 0)
        throw HostError("cannot measure text in \"" + font.face + "\": " + TTF_GetError());
    impl_->widths.emplace(std::move(key), w);
    return w;
}

bool TextCache::provides(const Font& font, char32_t c) {
    Impl::Open& o = impl_->get(font);
    return TTF_GlyphIsProvided32(o.face->font, static_cast<Uint32>(c)) != 0;
}

void TextCache::trim() {
    if (impl_->texts.size() > kMaxTexts) impl_->texts.clear();
    if (impl_->widths.size() > kMaxTexts) impl_->widths.clear();
}

TextCache::Stats TextCache::stats() const {
    return impl_->stats;
}

}  // namespace daypick::host
