// Opened TTF fonts and rendered strings, so that a repaint renders no text twice.
#include <SDL_ttf.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "host/error.h"
#include "paint/bidi.h"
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

std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i) {
    return decodeUtf8At(text, i);
}

// Characters that no face is looked for: controls, invisible format characters and the
// replacement character of malformed bytes. They stay in the run they are in.
bool staysInRun(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           c == 0xFFFD;
}

// Marks and joiners that belong with the character before them: drawn in its face when that
// face has them, so that a later shaping sees them in one run.
bool joinsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// Says once per process that no installed font has `c`, for the first few such characters.
void warnMissing(char32_t c) {
    constexpr std::size_t kMaxWarned = 8;
    static std::mutex lock;
    static std::set<char32_t> warned;
    std::lock_guard<std::mutex> hold(lock);
    if (warned.size() > kMaxWarned || !warned.insert(c).second) return;
    if (warned.size() > kMaxWarned) {
        std::fputs("daypick: more characters that no installed font has are not reported\n",
                   stderr);
        return;
    }
    std::fprintf(stderr,
                 "daypick: no installed font has the character U+%04X; it is drawn as a box\n",
                 static_cast<unsigned>(c));
}
}  // namespace

struct TextCache::Impl {
    Impl(const FontSource& source, int atDpi) : fonts(source), dpi(atDpi) {}
    const FontSource& fonts;
    int dpi;
    // One TTF font for each file and style, set to the size of the font in use: every face
    // of its own would hold its own copy of the file's layout tables (some 80 KiB a face).
    struct Face {
        TTF_Font* font = nullptr;
        int points = 0;  // the size it is set to now
        // Whether the file has each ASCII character, as first asked: most text is ASCII.
        std::uint64_t asciiAsked[2] = {0, 0}, asciiHas[2] = {0, 0};
    };
    using FaceKey = std::tuple<std::string, long, int>;  // path, index, style
    std::map<FaceKey, Face> faces;
    struct Open {
        Face* face = nullptr;
        int points = 0;
        FontMetrics metrics;
        int id = 0;
        std::string family;  // of the file it is drawn from
    };
    std::map<FontKey, Open> open;
    // The faces that stand in for a font's face where it lacks a character, at each size.
    using FallbackKey = std::tuple<std::string, long, int, int>;  // path, index, style, points
    std::map<FallbackKey, Open> fallbackOpen;
    // The files found for the characters of a block of 256 code points that a font's face
    // lacks, per face and style, in the order found; and the characters no font has.
    using BlockKey = std::tuple<std::string, bool, bool, char32_t>;  // face, bold, italic, block
    std::map<BlockKey, std::vector<FontFile>> blockFiles;
    std::set<char32_t> missing;
    // A run of text as drawn: bytes of the text and the face.
    struct Piece {
        std::size_t begin, end;
        Open* open;
    };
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

    static int styleOf(const FontFile& file) {
        int style = TTF_STYLE_NORMAL;
        if (file.bold && !file.fileBold) style |= TTF_STYLE_BOLD;
        if (file.italic && !file.fileItalic) style |= TTF_STYLE_ITALIC;
        return style;
    }

    Open& get(const Font& f, const FontFile& file) {
        FontKey key = keyOf(f);
        const int style = styleOf(file);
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
        o.family = file.family;
        ++stats.fontsOpened;
        return open.emplace(key, o).first->second;
    }

    // The face of a file found for a character, at the font's size; nullptr when SDL_ttf
    // cannot open it.
    Open* getFallback(const Font& f, const FontFile& file) {
        const int style = styleOf(file);
        FallbackKey key{file.path, file.index, style, f.points};
        auto it = fallbackOpen.find(key);
        if (it != fallbackOpen.end()) return &it->second;
        auto fit = faces.find(FaceKey{file.path, file.index, style});
        if (fit == faces.end()) {
            TTF_Font* font = openFont(file, f.points);
            if (!font) return nullptr;
            TTF_SetFontHinting(font, TTF_HINTING_MONO);
            TTF_SetFontStyle(font, style);
            fit = faces.emplace(FaceKey{file.path, file.index, style}, Face{font, f.points}).first;
        }
        Open o;
        o.face = &fit->second;
        o.points = f.points;
        TTF_Font* font = sized(o, f);
        o.metrics = {TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontLineSkip(font)};
        o.id = -1;
        o.family = file.family;
        ++stats.fontsOpened;
        return &fallbackOpen.emplace(key, o).first->second;
    }

    static bool has(const Open& o, char32_t c) {
        if (c >= 128) return TTF_GlyphIsProvided32(o.face->font, static_cast<Uint32>(c)) != 0;
        Face& face = *o.face;
        const std::uint64_t bit = std::uint64_t{1} << (c & 63);
        if (!(face.asciiAsked[c >> 6] & bit)) {
            face.asciiAsked[c >> 6] |= bit;
            if (TTF_GlyphIsProvided32(face.font, static_cast<Uint32>(c)) != 0)
                face.asciiHas[c >> 6] |= bit;
        }
        return (face.asciiHas[c >> 6] & bit) != 0;
    }

    // Whether the font's own face has every character of the text (as split() would find).
    static bool covers(const Open& own, std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            auto [c, n] = decodeAt(text, i);
            if (!staysInRun(c) && !has(own, c)) return false;
            i += n;
        }
        return true;
    }

    // The face that draws `c` in text of the font whose own face is `own`: that face when it
    // has the character, else one found for its block, else one found for another block,
    // else the one fontconfig finds; `own` (its box) when no installed font has it.
    Open* faceFor(Open& own, const Font& f, char32_t c) {
        if (has(own, c) || missing.count(c)) return &own;
        const std::string face = std::get<0>(keyOf(f));
        std::vector<FontFile>& files = blockFiles[BlockKey{face, f.bold, f.italic, c >> 8}];
        for (const FontFile& file : files) {
            Open* o = getFallback(f, file);
            if (o && has(*o, c)) return o;
        }
        // A face found for another block of the same style, before fontconfig is asked: the
        // kana and the ideographs of a text come from one face so, and a start that shows a
        // few scripts sorts fontconfig's fonts once for each.
        for (auto it = blockFiles.lower_bound(BlockKey{face, f.bold, f.italic, 0});
             it != blockFiles.end() && std::get<0>(it->first) == face &&
             std::get<1>(it->first) == f.bold && std::get<2>(it->first) == f.italic;
             ++it) {
            for (const FontFile& file : it->second) {
                Open* o = getFallback(f, file);
                if (o && has(*o, c)) {
                    FontFile found = file;
                    files.push_back(std::move(found));
                    return o;
                }
            }
        }
        ++stats.fallbackLookups;
        if (std::optional<FontFile> file = fonts.findCovering(f, c)) {
            Open* o = getFallback(f, *file);
            if (o && has(*o, c)) {
                files.push_back(std::move(*file));
                return o;
            }
        }
        missing.insert(c);
        warnMissing(c);
        return &own;
    }

    // The text cut into runs by face. Text the font's own face covers is one run of it.
    std::vector<Piece> split(Open& own, const Font& f, std::string_view text) {
        std::vector<Piece> pieces;
        for (std::size_t i = 0; i < text.size();) {
            auto [c, n] = decodeAt(text, i);
            Open* o = &own;
            if (!pieces.empty() &&
                (staysInRun(c) || (joinsPrevious(c) && has(*pieces.back().open, c))))
                o = pieces.back().open;
            else if (!staysInRun(c))
                o = faceFor(own, f, c);
            if (pieces.empty() || pieces.back().open != o)
                pieces.push_back({i, i + n, o});
            else
                pieces.back().end = i + n;
            i += n;
        }
        return pieces;
    }

    // The advance of a run of text in its face.
    int advance(Open& o, const Font& f, std::string_view text) {
        int w = 0, h = 0;
        std::string s(text);
        if (TTF_SizeUTF8(sized(o, f), s.c_str(), &w, &h) != 0)
            throw HostError("cannot measure text in \"" + f.face + "\": " + TTF_GetError());
        return w;
    }

    // Text in one face as a coverage mask: a solid rendering is 8-bit indexed, 0 the ground,
    // anything else ink.
    TextImage draw(Open& o, const Font& f, std::string_view text) {
        std::string s(text);
        SDL_Surface* surf =
            TTF_RenderUTF8_Solid(sized(o, f), s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) throw HostError("cannot render text in \"" + f.face + "\": " + TTF_GetError());
        TextImage img;
        // Sizes and the mask's start held apart, so that byte stores cannot alias them.
        const int w = surf->w, h = surf->h, pitch = surf->pitch;
        img.w = w;
        img.h = h;
        img.mask.resize(static_cast<size_t>(w) * h);
        std::uint8_t* out = img.mask.data();
        SDL_LockSurface(surf);
        const auto* pixels = static_cast<const std::uint8_t*>(surf->pixels);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            std::uint8_t* to = out + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) to[x] = row[x] != 0;
        }
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
        return img;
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

    // A piece as laid out on the line: its bytes, face, direction and script, and where it
    // stands from the line's left edge.
    struct Placed {
        std::size_t begin, end;
        Open* open;
        bool rtl = false;
        std::string script;  // empty: the face as it is, unshaped by script
        int x = 0, w = 0;
    };

    // The face set to shape a piece in its direction and script, and set back after it: a
    // face is shared by every text drawn in it.
    struct Shaping {
        Shaping(TTF_Font* f, const Placed& p) : font(p.script.empty() ? nullptr : f) {
            if (!font) return;
            TTF_SetFontDirection(font, p.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, p.script.c_str());
        }
        ~Shaping() {
            if (!font) return;
            TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, "Zzzz");
        }
        Shaping(const Shaping&) = delete;
        Shaping& operator=(const Shaping&) = delete;
        TTF_Font* font;
    };

    int advance(const Placed& p, const Font& f, std::string_view part) {
        Shaping s(sized(*p.open, f), p);
        return advance(*p.open, f, part);
    }

    // The text's pieces left to right: for text that needs it, cut into runs of one bidi
    // level and script, ordered as shown, each cut by face (a right-to-left run's faces from
    // the right); else the runs by face as they come.
    std::vector<Placed> place(Open& own, const Font& f, std::string_view text) {
        std::vector<Placed> out;
        int x = 0;
        auto add = [&](Placed p) {
            p.x = x;
            p.w = advance(p, f, text.substr(p.begin, p.end - p.begin));
            x += p.w;
            out.push_back(std::move(p));
        };
        if (!needsLayout(text)) {
            for (const Piece& piece : split(own, f, text))
                add(Placed{piece.begin, piece.end, piece.open, false, {}});
            return out;
        }
        const LineLayout line = layoutLine(text);
        for (std::size_t k : line.visual) {
            const DirRun& run = line.runs[k];
            std::vector<Piece> pieces = split(own, f, text.substr(run.begin, run.end - run.begin));
            if (run.rtl()) std::reverse(pieces.begin(), pieces.end());
            for (const Piece& piece : pieces)
                add(Placed{run.begin + piece.begin, run.begin + piece.end, piece.open, run.rtl(),
                           run.script});
        }
        return out;
    }

    // Where the caret at byte `at` of the text stands: at the edge its character begins on,
    // in its piece's direction; at the end, the edge the last character ends on.
    int caretAt(const std::vector<Placed>& placed, const Font& f, std::string_view text,
                std::size_t at) {
        for (const Placed& p : placed) {
            const bool inside = at >= p.begin && at < p.end;
            const bool last = at >= text.size() && p.end == text.size();
            if (!inside && !last) continue;
            const int before = last ? p.w : advance(p, f, text.substr(p.begin, at - p.begin));
            return p.rtl ? p.x + p.w - before : p.x + before;
        }
        return 0;
    }

    static std::string textKey(const Open& o, std::string_view text) {
        std::string k = std::to_string(o.id);
        k += '\x1f';
        k += text;
        return k;
    }
};

TextCache::TextCache(const FontSource& fonts, int dpi) : impl_(new Impl{fonts, dpi}) {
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
        if (!needsLayout(text) && Impl::covers(o, text)) {
            img = impl_->draw(o, font, text);
        } else {
            // The pieces side by side on the font's own baseline, in a line of its height.
            std::vector<Impl::Placed> placed = impl_->place(o, font, text);
            std::vector<std::pair<TextImage, int>> drawn;  // image, top against the line's
            for (const Impl::Placed& piece : placed) {
                std::string_view part = text.substr(piece.begin, piece.end - piece.begin);
                Impl::Shaping shaping(impl_->sized(*piece.open, font), piece);
                drawn.emplace_back(impl_->draw(*piece.open, font, part),
                                   o.metrics.ascent - piece.open->metrics.ascent);
            }
            img.w = placed.empty() ? 0 : placed.back().x + placed.back().w;
            img.h = o.metrics.height;
            img.mask.assign(static_cast<size_t>(img.w) * img.h, 0);
            for (std::size_t k = 0; k < drawn.size(); ++k) {
                const auto& [part, top] = drawn[k];
                const int at = placed[k].x;
                for (int y = 0; y < part.h; ++y) {
                    const int ty = top + y;
                    if (ty < 0 || ty >= img.h) continue;
                    for (int px = 0; px < part.w && at + px < img.w; ++px)
                        if (part.mask[static_cast<size_t>(y) * part.w + px])
                            img.mask[static_cast<size_t>(ty) * img.w + at + px] = 1;
                }
            }
        }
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
    int w = 0;
    if (!needsLayout(text) && Impl::covers(o, text))
        w = impl_->advance(o, font, text);
    else if (std::vector<Impl::Placed> placed = impl_->place(o, font, text); !placed.empty())
        w = placed.back().x + placed.back().w;
    impl_->widths.emplace(std::move(key), w);
    return w;
}

std::vector<TextCache::FaceRun> TextCache::runs(const Font& font, std::string_view text) {
    Impl::Open& o = impl_->get(font);
    std::vector<FaceRun> out;
    for (const Impl::Placed& p : impl_->place(o, font, text))
        out.push_back({p.begin, p.end, p.open->family, p.open != &o, p.rtl, p.script, p.x, p.w});
    return out;
}

int TextCache::caretX(const Font& font, std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    if (!needsLayout(text)) return width(font, text.substr(0, at));
    Impl::Open& o = impl_->get(font);
    return impl_->caretAt(impl_->place(o, font, text), font, text, at);
}

std::vector<std::pair<int, int>> TextCache::spans(const Font& font, std::string_view text,
                                                  std::size_t from, std::size_t to) {
    to = std::min(to, text.size());
    std::vector<std::pair<int, int>> out;
    if (from >= to) return out;
    if (!needsLayout(text)) {
        out.emplace_back(width(font, text.substr(0, from)), width(font, text.substr(0, to)));
        return out;
    }
    Impl::Open& o = impl_->get(font);
    for (const Impl::Placed& p : impl_->place(o, font, text)) {
        const std::size_t a = std::max(from, p.begin), b = std::min(to, p.end);
        if (a >= b) continue;
        const int pa = impl_->advance(p, font, text.substr(p.begin, a - p.begin));
        const int pb =
            b == p.end ? p.w : impl_->advance(p, font, text.substr(p.begin, b - p.begin));
        std::pair<int, int> span =
            p.rtl ? std::pair{p.x + p.w - pb, p.x + p.w - pa} : std::pair{p.x + pa, p.x + pb};
        // Pieces are left to right: a span that meets the one before joins it.
        if (!out.empty() && out.back().second == span.first)
            out.back().second = span.second;
        else
            out.push_back(span);
    }
    return out;
}

std::size_t TextCache::offsetAt(const Font& font, std::string_view text, int x) {
    std::size_t best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0;;) {
        const int d = std::abs(caretX(font, text, i) - x);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (i >= text.size()) break;
        i += decodeAt(text, i).second;
    }
    return best;
}

bool TextCache::provides(const Font& font, char32_t c) {
    return Impl::has(impl_->get(font), c);
}

void TextCache::trim() {
    if (impl_->texts.size() > kMaxTexts) impl_->texts.clear();
    if (impl_->widths.size() > kMaxTexts) impl_->widths.clear();
}

TextCache::Stats TextCache::stats() const {
    return impl_->stats;
}

}  // namespace daypick::host
