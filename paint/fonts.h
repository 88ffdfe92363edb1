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
// puts some other font in its place.
//
// A character the chosen face has no glyph for is drawn from another installed face that has
// it, the one fontconfig ranks nearest (findCovering): a text is cut into runs by face
// (TextCache::runs), each drawn at the same size on the same baseline, and measured the same
// way. The faces found are kept per block of 256 code points, so fontconfig is asked only for a
// character that no face found so far has; a start whose texts the chosen faces cover never
// loads it. A character that no installed font has is drawn as the face's box, and said once
// on standard error.
//
// Right-to-left and joined scripts (bidi.h): a text that has them is cut into runs of one
// bidi level and script, ordered as shown left to right, each cut by face and shaped by
// SDL_ttf's HarfBuzz in its direction and script; other text is drawn as above, unshaped.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // A face that has the character `c` for text in `font` whose own face lacks it: the one
    // fontconfig ranks nearest the font's family and style among those whose character set
    // has it; none when no installed font has it. Loads fontconfig if it is not yet.
    std::optional<FontFile> findCovering(const Font& font, char32_t c) const;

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

    // A stretch of text drawn in one face, one direction and one script: the font's own face
    // wherever it has the characters, else the face found for them.
    struct FaceRun {
        std::size_t begin = 0, end = 0;  // bytes of the text
        std::string family;              // the family of the face that draws it
        bool fallback = false;           // not the font's own face
        bool rtl = false;                // shaped and drawn right to left
        std::string script;              // ISO 15924 tag it is shaped as; empty: not shaped
        int x = 0, w = 0;                // where it stands from the text's left edge, in pixels
    };
    // The text cut into runs, left to right as render() draws and width() measures it.
    std::vector<FaceRun> runs(const Font& font, std::string_view text);
    // The x, from the text's left edge, of the caret at byte offset `at` (a character's start,
    // or the end): the edge its character begins on, in the direction of its run.
    int caretX(const Font& font, std::string_view text, std::size_t at);
    // Where the characters of bytes [from, to) are drawn: x ranges [first, second) left to
    // right, more than one where right-to-left text splits them.
    std::vector<std::pair<int, int>> spans(const Font& font, std::string_view text,
                                           std::size_t from, std::size_t to);
    // The caret offset whose caretX is nearest to `x`: where a click at x places the caret.
    std::size_t offsetAt(const Font& font, std::string_view text, int x);
    // Drops rendered strings if there are more than the bound; call between paints.
    void trim();

    struct Stats {
        std::size_t fontsOpened = 0;
        std::size_t textsRendered = 0;
        std::size_t fallbackLookups = 0;  // characters fontconfig was asked a face for
    };
    Stats stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace daypick::host
