// Fonts: the faces the forms name, found by their installed files or through fontconfig,
// opened with SDL_ttf, and the rendered text kept for the next repaint.
//
// Faces and the families that stand in for them:
//   Arial, Helvetica, MS Sans Serif  -> Liberation Sans (metric-compatible with Arial)
//   System                           -> Liberation Sans Bold. The old System font was a bold,
//                                       proportional sans-serif screen font; Liberation Sans
//                                       Bold has its weight and shapes and, being metric-
//                                       compatible with Arial, its widths stay close to the
//                                       Arial labels beside it. DejaVu Sans Bold, the other
//                                       installed bold sans, runs about 15 % wider.
//   Times New Roman                  -> Liberation Serif
//   Courier New                      -> Liberation Mono
// All of them come with the Debian package fonts-liberation2, whose files are tried first where
// the build was told they are (DAYPICK_FONT_DIR), so that a start needs no fontconfig; when a
// file is missing there, or is not the family it should be, or the environment names a
// fontconfig configuration (FONTCONFIG_FILE, FONTCONFIG_PATH), fontconfig finds the family as
// it finds any other face, which is looked up under its own name. A face whose family fontconfig
// does not have is a CannotShowError naming the face, the family and the package; the painter never
// falls back to some other font.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/look.h"

namespace daypick::host {

// A face as the layouts name it and the installed family that draws it.
struct FaceRule {
    std::string face;
    std::string family;
    bool bold = false;    // the face is bold whatever the font asks for
    std::string package;  // the Debian package that brings the family
};
std::vector<FaceRule> defaultFaceRules();

// A font file chosen for a font.
struct FontFile {
    std::string path;
    int index = 0;  // face index within the file
    std::string family;
    bool bold = false, italic = false;          // what the font asks for, face rule applied
    bool fileBold = false, fileItalic = false;  // what the file itself is
    bool known = false;  // taken from the known folder, not chosen by fontconfig
};

// Finds font files: our own families in the known folder, the rest through fontconfig.
class FontSource {
  public:
    // `configFile` empty: the known folder (unless the environment names a fontconfig
    // configuration), then the system's fontconfig configuration (loaded when first needed);
    // else that fontconfig file alone.
    explicit FontSource(const std::string& configFile = {});
    ~FontSource();
    FontSource(const FontSource&) = delete;
    FontSource& operator=(const FontSource&) = delete;

    // Replaces or adds the rule for rule.face.
    void setRule(FaceRule rule);
    const FaceRule* rule(std::string_view face) const;
    // Where our own families are looked for before fontconfig; empty: fontconfig only.
    void setKnownFolder(std::string folder);
    // The file for a font; CannotShowError when its family is not installed.
    FontFile find(const Font& font) const;
    // The same through fontconfig alone (when a known file turned out not to be the family).
    FontFile findThroughConfig(const Font& font) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Text rendered in one font: a coverage mask, 1 where the glyphs have ink.
struct TextImage {
    int w = 0, h = 0;
    std::vector<std::uint8_t> mask;
};

struct FontMetrics {
    int height = 0;    // ascent + descent, the height of a rendered line
    int ascent = 0;    // baseline from the top
    int lineSkip = 0;  // distance between baselines
};

// Opened fonts per (face, size, style) and rendered strings, at one DPI.
class TextCache {
  public:
    TextCache(const FontSource& fonts, int dpi);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    int dpi() const;
    FontMetrics metrics(const Font& font);
    // The rendered text; empty text gives an empty image. The reference stays valid until
    // the cache is cleared (when it grows past its bound, between paints).
    const TextImage& render(const Font& font, std::string_view text);
    // The advance width of the text in pixels.
    int width(const Font& font, std::string_view text);
    // Whether the font's file has a glyph for the character.
    bool provides(const Font& font, char32_t c);
    // Drops rendered strings if there are more than the bound; call between paints.
    void trim();

    struct Stats {
        std::size_t fontsOpened = 0;
        std::size_t textsRendered = 0;
    };
    Stats stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace daypick::host
