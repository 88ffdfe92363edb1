// Characters the chosen face lacks: the text cut into runs by face, drawn from a face that has
// them at the same size and baseline, measured the same way; fontconfig asked once per block,
// not per glyph; a character no font has said once on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/text_keys.h"
#include "paint/canvas.h"
#include "paint/fonts.h"
#include "paint/offscreen.h"
#include "paint/painter.h"

namespace daypick::host {
namespace {

const char* const kJapanese = "日付を選んでください";  // "choose a date"
const char* const kArabic = "اختر تاريخا";             // "choose a date"

// One text cache at 96 DPI for the whole program: fonts load once.
TextCache& cache() {
    static FontSource fonts;
    static TextCache text(fonts, 96);
    return text;
}

// The deps install a Japanese face; without one every test here would only see boxes.
void requireJapaneseFace() {
    auto runs = cache().runs(Font{"Arial", 10}, "日");
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0].fallback)
        << "no installed font has Japanese characters: install the Debian package "
           "fonts-ipafont-gothic (scripts/deps)";
}

// The ink of each character of a one-line text, cut out where it is drawn, as a string of
// 0s and 1s: equal patterns are the same glyph.
std::vector<std::string> glyphPatterns(const Font& font, const std::string& text) {
    const TextImage& img = cache().render(font, text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        const auto spans = cache().spans(font, text, i, i + n);
        const int x0 = spans.empty() ? 0 : spans.front().first;
        const int x1 = spans.empty() ? 0 : spans.front().second;
        std::string p;
        for (int y = 0; y < img.h; ++y)
            for (int x = x0; x < x1 && x < img.w; ++x)
                p += img.mask[static_cast<std::size_t>(y) * img.w + x] ? '1' : '0';
        out.push_back(p);
        i += n;
    }
    return out;
}

TEST(PaintFallback, TextIsCutIntoRunsByFace) {
    requireJapaneseFace();
    struct Case {
        const char* what;
        Font font;
        std::string text;
        std::vector<bool> fallback;  // of each run
    } cases[] = {
        {"Latin alone", Font{"Arial", 10}, "Monday, 12/25/1994", {false}},
        {"Latin in System", Font{"System", 10}, "Choose a date:", {false}},
        {"a Japanese date", Font{"Arial", 10}, "12月 1994", {false, true, false}},
        {"Japanese alone", Font{"Arial", 10}, kJapanese, {true}},
        {"Japanese in bold", Font{"System", 10}, kJapanese, {true}},
        {"Latin, Japanese, Latin", Font{"Times New Roman", 12}, "OK 日付 OK", {false, true, false}},
        {"Arabic words and the space between", Font{"Arial", 10}, kArabic, {true, false, true}},
        {"a combining accent the face has", Font{"Arial", 10}, "e\xCC\x81t\xC3\xA9", {false}},
        {"a mark after an Arabic letter", Font{"Arial", 10}, "\xD8\xA8\xD9\x8E", {true}},
        {"a control character", Font{"Arial", 10}, "a\tb", {false}},
        {"malformed bytes", Font{"Arial", 10}, "a\xFF\xE6\x97", {false}},
        {"a character no font has",
         Font{"Arial", 10},
         "a\xF4\x8F\xBF\xBD"
         "b",
         {false}},
        {"a control between Japanese", Font{"Arial", 10}, "日\t付", {true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto runs = cache().runs(k.font, k.text);
        ASSERT_EQ(runs.size(), k.fallback.size());
        std::set<std::string> families;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_GT(runs[i].end, runs[i].begin);
            EXPECT_EQ(runs[i].fallback, k.fallback[i]) << "run " << i;
            if (!runs[i].fallback) {
                EXPECT_EQ(runs[i].family.rfind("Liberation", 0), 0u);
            }
            families.insert(runs[i].family);
        }
        // The runs are left to right (right-to-left text's from the right): in the text's
        // order they cover it once.
        std::sort(runs.begin(), runs.end(),
                  [](const auto& a, const auto& b) { return a.begin < b.begin; });
        std::size_t at = 0;
        for (const auto& run : runs) {
            EXPECT_EQ(run.begin, at);
            at = run.end;
        }
        EXPECT_EQ(at, k.text.size());
        const bool mixed = std::count(k.fallback.begin(), k.fallback.end(), true) > 0 &&
                           std::count(k.fallback.begin(), k.fallback.end(), false) > 0;
        EXPECT_EQ(families.size(), mixed ? 2u : 1u);
    }
}

TEST(PaintFallback, FontconfigFindsAFaceThatHasTheCharacter) {
    requireJapaneseFace();
    FontSource fonts;
    struct Case {
        char32_t c;
        const char* family;  // the start of the family found; nullptr: none
    } cases[] = {
        {U'\u65E5', "IPA"},              // an ideograph
        {U'\u3092', "IPA"},              // hiragana
        {U'\u0627', "DejaVu"},           // Arabic alef
        {U'\u05D0', "Liberation Sans"},  // Hebrew alef: the family's own file has it
        {U'A', "Liberation Sans"},
        {U'\U0010FFFD', nullptr},  // private use: no font
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<unsigned>(k.c));
        std::optional<FontFile> f = fonts.findCovering(Font{"Arial", 10}, k.c);
        if (!k.family) {
            EXPECT_FALSE(f.has_value());
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->family.rfind(k.family, 0), 0u) << f->family;
        EXPECT_TRUE(std::filesystem::exists(f->path)) << f->path;
    }
}

TEST(PaintFallback, JapaneseAndArabicAreGlyphsNotBoxes) {
    requireJapaneseFace();
    const Font font{"Arial", 10};
    // U+10FFFD, private use: no font has it, each is the face's box.
    std::string boxes;
    for (int i = 0; i < 4; ++i) boxes += "\xF4\x8F\xBF\xBD";
    const std::vector<std::string> box = glyphPatterns(font, boxes);
    ASSERT_EQ(std::set<std::string>(box.begin(), box.end()).size(), 1u);
    const std::string& theBox = box[0];
    struct Case {
        const char* what;
        std::string text;
        std::size_t distinct;  // different glyphs in it (a space has no ink), at least
        bool exact;
    } cases[] = {
        {"Japanese", kJapanese, 10, true},
        // Five letters, joined: their forms at a word's start, middle and end differ.
        {"Arabic, letters joined", "اختر تاريخا", 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::string> glyphs = glyphPatterns(font, k.text);
        std::set<std::string> distinct;
        for (const std::string& g : glyphs) {
            EXPECT_NE(g, theBox);
            if (g.find('1') != std::string::npos) distinct.insert(g);
        }
        if (k.exact) {
            EXPECT_EQ(distinct.size(), k.distinct);
        } else {
            EXPECT_GE(distinct.size(), k.distinct);
        }
    }
}

TEST(PaintFallback, MeasuringAndDrawingUseTheSameRuns) {
    requireJapaneseFace();
    for (const Font& font : {Font{"Arial", 10}, Font{"System", 12}, Font{"Arial", 8, true, true}}) {
        for (const std::string text : {"12月 1994", "OK 日付 OK", "اختر تاريخا"}) {
            SCOPED_TRACE(font.face + " " + std::to_string(font.points) + ": " + text);
            const TextImage& img = cache().render(font, text);
            EXPECT_EQ(img.w, cache().width(font, text));
            // A line of the font's own height: its baseline holds for every run.
            EXPECT_EQ(img.h, cache().metrics(font).height);
            // A caret's place is the width of what is before it, and the runs add up.
            for (const auto& run : cache().runs(font, text)) {
                const int before = cache().width(font, text.substr(0, run.begin));
                const int upTo = cache().width(font, text.substr(0, run.end));
                EXPECT_EQ(upTo - before,
                          cache().width(font, text.substr(run.begin, run.end - run.begin)));
                EXPECT_GT(upTo, before);
            }
        }
    }
}

TEST(PaintFallback, FontconfigIsAskedOncePerBlockNotPerGlyph) {
    requireJapaneseFace();
    FontSource fonts;
    TextCache text(fonts, 96);
    Font font{"Times New Roman", 10};
    text.render(font, "Monday, 12/25/1994");
    text.width(font, "Monday, 12/25/1994");
    EXPECT_EQ(text.stats().fallbackLookups, 0u) << "Latin text asks fontconfig nothing";
    // U+65E5 is asked for; the face found has the kana and the other ideographs, in their
    // blocks too.
    text.render(font, kJapanese);
    EXPECT_EQ(text.stats().fallbackLookups, 1u);
    // Arabic is a script that face lacks: fontconfig is asked again, once.
    text.render(font, "اختر تاريخا");
    EXPECT_EQ(text.stats().fallbackLookups, 2u);
    const TextCache::Stats first = text.stats();
    for (int points : {8, 10, 12, 14}) {
        font.points = points;
        text.render(font, kJapanese);
        text.width(font, "日付を選んで");
        text.render(font, "ください");
    }
    EXPECT_EQ(text.stats().fallbackLookups, first.fallbackLookups);
    // A character no font has is asked for once, whatever the size and the text around it.
    const std::string none = "\xF4\x8F\xBF\xBD";  // U+10FFFD, private use
    for (int points : {8, 10, 12}) {
        font.points = points;
        text.render(font, "a" + none);
        text.width(font, none + "b");
    }
    EXPECT_EQ(text.stats().fallbackLookups, first.fallbackLookups + 1);
}

TEST(PaintFallback, ACharacterNoFontHasIsSaidOnceOnStandardError) {
    FontSource fonts;
    TextCache text(fonts, 96);
    const std::string none =
        "a\xF4\x8F\xBF\xBC"
        "b";  // U+10FFFC, private use
    ::testing::internal::CaptureStderr();
    text.render(Font{"Arial", 10}, none);
    text.render(Font{"Arial", 12}, none);
    text.width(Font{"System", 10}, none);
    TextCache other(fonts, 192);
    other.render(Font{"Arial", 10}, none);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "daypick: no installed font has the character U+10FFFC; it is drawn as a box\n");
    // The box is still drawn.
    const TextImage& img = text.render(Font{"Arial", 10}, none);
    EXPECT_GT(img.w, text.width(Font{"Arial", 10}, "ab"));
}

TEST(PaintFallback, APageLooksUpOtherFacesOnlyForWhatItsFontLacks) {
    requireJapaneseFace();
    Painter p;
    Object root(ObjClass::Form, "frmTest");
    auto page = std::make_unique<Object>(ObjClass::Page, "pgTest");
    page->setRect({0, 0, 3000, 600});
    Look fill;
    fill.fill = Color{255, 255, 255};
    page->setLook(fill);
    Object& pg = root.add(std::move(page));
    auto text = std::make_unique<Object>(ObjClass::Text, "txtPrompt");
    text->setRect({60, 60, 2800, 300});
    Look look;
    look.font = Font{"Arial", 14};
    look.color = Color{0, 0, 0};
    text->setLook(look);
    Object& txt = pg.add(std::move(text));
    txt.setValue("Choose a date: Monday, 12/25/1994");
    Canvas latin;
    p.paintPage(root, nullptr, latin);
    EXPECT_EQ(p.textStats().fallbackLookups, 0u);
    // The same text in Japanese and in boxes: more ink than the boxes have. Arabic's
    // letters, unjoined, are thinner than boxes: its picture is simply not theirs.
    auto paintWith = [&](const std::string& value) {
        txt.setValue(value);
        Canvas c;
        p.paintPage(root, nullptr, c);
        return c;
    };
    auto inkOf = [](const Canvas& c) {
        return std::count(c.argb.begin(), c.argb.end(), packColor(Color{0, 0, 0}));
    };
    auto boxes = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\xF4\x8F\xBF\xBD";
        return s;
    };
    EXPECT_GT(inkOf(paintWith(kJapanese)), inkOf(paintWith(boxes(10))));
    const Canvas arabic = paintWith(kArabic);
    EXPECT_GT(inkOf(arabic), 0);
    EXPECT_NE(arabic.argb, paintWith(boxes(4) + " " + boxes(6)).argb);
    EXPECT_GT(p.textStats().fallbackLookups, 0u);
}

// A field's caret in a value of two faces stands where the drawn characters end: the widths
// it is placed by are the runs' own.
TEST(PaintFallback, TheCaretInAValueOfTwoFacesStandsAfterEachCharacter) {
    requireJapaneseFace();
    Painter p;
    Object root(ObjClass::Form, "frmTest");
    auto page = std::make_unique<Object>(ObjClass::Page, "pgTest");
    page->setRect({0, 0, 2859, 900});
    Look white;
    white.fill = Color{255, 255, 255};
    page->setLook(white);
    Object& pg = root.add(std::move(page));
    auto field = std::make_unique<Object>(ObjClass::Field, "fldDate");
    field->setRect({105, 330, 2655, 415});
    Object& fld = pg.add(std::move(field));
    auto entry = std::make_unique<Object>(ObjClass::EditRegion, "");
    entry->setRect({1065, 65, 1500, 300});
    Look look;
    look.font = Font{"System", 10};
    look.color = Color{0, 0, 0};
    look.fill = Color{255, 255, 255};
    entry->setLook(look);
    fld.add(std::move(entry));
    const std::string value = "12月25日 x";
    fld.setValue(value);
    const std::uint32_t black = packColor(Color{0, 0, 0});
    FieldState edit;
    edit.view = true;
    edit.caret = 0;
    Canvas rest;
    p.paintPage(root, &fld, rest, edit);
    // The caret at each character's end: the column of ink it adds to the caret at the start.
    int lastX = -1, inkEnd = -1;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < value.size();) {
        at += utf8Length(value, at);
        ++chars;
        edit.caret = at;
        Canvas c;
        p.paintPage(root, &fld, c, edit);
        // The caret: the leftmost column of ink added, and the rows it spans.
        int caretX = -1, y0 = -1, y1 = -1;
        for (int x = 0; x < c.width && caretX < 0; ++x)
            for (int y = 0; y < c.height; ++y)
                if (c.pixel(x, y) == black && rest.pixel(x, y) != black) {
                    caretX = x;
                    if (y0 < 0) y0 = y;
                    y1 = y;
                }
        SCOPED_TRACE("caret after character " + std::to_string(chars));
        ASSERT_GE(caretX, 0);
        EXPECT_GT(caretX, lastX);
        lastX = caretX;
        if (at == value.size() - 2) {
            // Before " x": past the ink of "12月25日" in the caret's rows, and not far past it.
            for (int y = y0 + 1; y < y1; ++y)
                for (int x = 0; x < caretX; ++x)
                    if (rest.pixel(x, y) == black) inkEnd = std::max(inkEnd, x);
            EXPECT_GE(inkEnd, caretX - 4);
            // And the character after it starts past the caret.
            for (int y = y0 + 1; y < y1; ++y)
                for (int x = caretX; x < caretX + 2 && x < rest.width; ++x)
                    EXPECT_NE(rest.pixel(x, y), black)
                        << "ink under the caret at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace daypick::host
