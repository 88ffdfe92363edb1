// Right-to-left and joined scripts: runs ordered by the bidirectional algorithm and shaped,
// the caret at the edge of its character in its run's direction, a click mapped back to the
// caret's place, and measuring that agrees with drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/text_keys.h"
#include "paint/canvas.h"
#include "paint/fonts.h"
#include "paint/painter.h"

namespace daypick::host {
namespace {

const char* const kMemYod = "\u05DD\u05D9";              // final mem, yod
const char* const kShalom = "\u05E9\u05DC\u05D5\u05DD";  // "peace"
const char* const kMixed = "abc \u05D0\u05D1\u05D2 123";
const char* const kArabic = "\u0628\u0628\u0628\u0628";  // four beh: initial, medial, final

TextCache& cache() {
    static FontSource fonts;
    static TextCache text(fonts, 96);
    return text;
}

const Font kArial{"Arial", 14};

// The ink of an image's columns [x0, x1) as 0s and 1s, row by row.
std::string inkOf(const TextImage& img, int x0, int x1) {
    std::string p;
    for (int y = 0; y < img.h; ++y)
        for (int x = x0; x < x1; ++x)
            p += x >= 0 && x < img.w && img.mask[static_cast<std::size_t>(y) * img.w + x] ? '1'
                                                                                          : '0';
    return p;
}

// The byte offsets where a caret can stand: each character's start and the end.
std::vector<std::size_t> caretStops(const std::string& text) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size(); i += utf8Length(text, i)) out.push_back(i);
    out.push_back(text.size());
    return out;
}

TEST(PaintBidi, AHebrewWordIsDrawnFromTheRight) {
    // The final mem comes first, so it stands on the right: the picture's left part is the
    // yod drawn alone, its right part the mem.
    const TextImage& pair = cache().render(kArial, kMemYod);
    const int yodW = cache().width(kArial, "\u05D9");
    const int memW = cache().width(kArial, "\u05DD");
    ASSERT_EQ(pair.w, yodW + memW);
    const TextImage& yod = cache().render(kArial, "\u05D9");
    const TextImage& mem = cache().render(kArial, "\u05DD");
    EXPECT_EQ(inkOf(pair, 0, yodW), inkOf(yod, 0, yodW));
    EXPECT_EQ(inkOf(pair, yodW, yodW + memW), inkOf(mem, 0, memW));
    EXPECT_NE(inkOf(yod, 0, yodW), inkOf(mem, 0, yodW)) << "the letters should differ";
    auto runs = cache().runs(kArial, kMemYod);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].rtl);
    EXPECT_EQ(runs[0].script, "Hebr");
}

TEST(PaintBidi, AnArabicWordIsDrawnJoined) {
    const std::string word = kArabic;
    const int isolated = 4 * cache().width(kArial, "\u0628");
    EXPECT_NE(cache().width(kArial, word), isolated);
    // Joined letters hang on one stroke: every column between the word's first and last ink
    // has ink, where letters set apart leave their side bearings blank between them.
    auto blankColumns = [](const TextImage& img) {
        std::vector<bool> inked(static_cast<std::size_t>(img.w), false);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.mask[static_cast<std::size_t>(y) * img.w + x]) inked[x] = true;
        const auto first = std::find(inked.begin(), inked.end(), true);
        const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
        return first < last ? std::count(first, last, false) : 0;
    };
    EXPECT_EQ(blankColumns(cache().render(kArial, word)), 0);
    EXPECT_GT(blankColumns(cache().render(kArial, "\u0628 \u0628")), 0) << "letters apart";
    auto runs = cache().runs(kArial, word);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].rtl);
    EXPECT_EQ(runs[0].script, "Arab");
}

TEST(PaintBidi, RunsAreOrderedByDirection) {
    struct Case {
        const char* what;
        std::string text;
        // The bytes each run begins at, left to right, and whether it is right to left.
        std::vector<std::pair<std::size_t, bool>> runs;
    } cases[] = {
        // Latin on the left, then the digits left to right, then the Hebrew from the right.
        {"Latin, Hebrew, digits", kMixed, {{0, false}, {11, false}, {4, true}}},
        {"Hebrew first: the paragraph is right to left",
         "\u05D0\u05D1 ab",
         {{5, false}, {0, true}}},
        {"digits in Hebrew stay left to right",
         "\u05D0 12 \u05D1",
         {{5, true}, {3, false}, {0, true}}},
        {"Latin alone is not shaped", "Monday", {{0, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto runs = cache().runs(kArial, k.text);
        ASSERT_EQ(runs.size(), k.runs.size());
        int x = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].begin, k.runs[i].first) << "run " << i;
            EXPECT_EQ(runs[i].rtl, k.runs[i].second) << "run " << i;
            EXPECT_EQ(runs[i].x, x) << "run " << i;
            x += runs[i].w;
        }
        EXPECT_EQ(x, cache().width(kArial, k.text));
    }
    EXPECT_TRUE(cache().runs(kArial, "Monday")[0].script.empty());
    // "123" reads left to right: each digit's caret right of the one before.
    const std::string mixed = kMixed;
    EXPECT_LT(cache().caretX(kArial, mixed, 11), cache().caretX(kArial, mixed, 12));
    EXPECT_LT(cache().caretX(kArial, mixed, 12), cache().caretX(kArial, mixed, 13));
    // And the Hebrew from the right: alef's edge right of gimel's.
    EXPECT_GT(cache().caretX(kArial, mixed, 4), cache().caretX(kArial, mixed, 8));
    EXPECT_LT(cache().caretX(kArial, mixed, 3), cache().caretX(kArial, mixed, 8));
}

TEST(PaintBidi, MeasuringIsDrawing) {
    const Font fonts[] = {kArial, Font{"System", 10}, Font{"Times New Roman", 12, true}};
    const std::string texts[] = {kMemYod,
                                 kShalom,
                                 kMixed,
                                 kArabic,
                                 "\u0627\u062E\u062A\u0631 \u062A\u0627\u0631\u064A\u062E\u0627",
                                 "(\u05D0) [b]"};
    for (const Font& font : fonts)
        for (const std::string& text : texts) {
            SCOPED_TRACE(font.face + ": " + text);
            const int w = cache().width(font, text);
            EXPECT_EQ(cache().render(font, text).w, w);
            // The characters' spans cover the text once, and a click at each caret finds it.
            int covered = 0;
            for (auto [x0, x1] : cache().spans(font, text, 0, text.size())) {
                EXPECT_LE(x0, x1);
                covered += x1 - x0;
            }
            EXPECT_EQ(covered, w);
            std::set<int> xs;
            for (std::size_t at : caretStops(text)) {
                const int x = cache().caretX(font, text, at);
                EXPECT_GE(x, 0);
                EXPECT_LE(x, w);
                if (xs.insert(x).second) {
                    EXPECT_EQ(cache().offsetAt(font, text, x), at);
                }
            }
        }
}

// A face is shared by every text in it: the direction and script of a Hebrew or Arabic run
// are set back after it, and the Latin text drawn next is drawn as in a cache that never
// drew right to left.
TEST(PaintBidi, ShapingIsSetBackAfterEachRun) {
    FontSource fonts;
    TextCache fresh(fonts, 96), used(fonts, 96);
    const std::string latin = "Tuesday, 12/25/1994";
    used.render(kArial, kShalom);
    used.render(kArial, std::string(kArabic) + " x");
    const TextImage& after = used.render(kArial, latin);
    const TextImage& clean = fresh.render(kArial, latin);
    EXPECT_EQ(after.w, clean.w);
    EXPECT_EQ(after.mask, clean.mask);
    EXPECT_EQ(used.width(kArial, "Wednesday"), fresh.width(kArial, "Wednesday"));
}

TEST(PaintBidi, SelectionOfMixedTextIsWhereItsCharactersAre) {
    const std::string mixed = kMixed;
    // "c " and the alef: the alef stands at the right end of the Hebrew, away from "c ".
    auto spans = cache().spans(kArial, mixed, 2, 6);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].first, cache().caretX(kArial, mixed, 2));
    EXPECT_EQ(spans[1].second, cache().caretX(kArial, mixed, 4));
    EXPECT_LT(spans[0].second, spans[1].first);
}

// A note of rich text whose runs are Hebrew: the line is ordered as a whole, so the first
// run (red) stands right of the second (blue), and Latin after them stays on the left of a
// left-to-right line.
TEST(PaintBidi, RichTextIsOrderedAcrossItsRuns) {
    const Color red{255, 0, 0}, blue{0, 0, 255}, green{0, 128, 0};
    struct Case {
        const char* what;
        std::vector<TextRun> runs;
        // Colors of the runs, left to right as they should be shown.
        std::vector<Color> shown;
    } cases[] = {
        {"two Hebrew runs",
         {{"\u05E9\u05DC\u05D5\u05DD", Font{"Arial", 12, true}, red},
          {" \u05E2\u05D5\u05DC\u05DD", Font{"Arial", 12}, blue}},
         {blue, red}},
        {"Latin, then two Hebrew runs",
         {{"abc ", Font{"Arial", 12}, green},
          {"\u05E9\u05DC\u05D5\u05DD", Font{"Arial", 12, true}, red},
          {" \u05E2\u05D5\u05DC\u05DD", Font{"Arial", 12}, blue}},
         {green, blue, red}},
        {"Latin runs keep their order",
         {{"Monday ", Font{"Arial", 12}, red}, {"12/25", Font{"Arial", 12, true}, blue}},
         {red, blue}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Painter p;
        Object root(ObjClass::Form, "frmTest");
        auto page = std::make_unique<Object>(ObjClass::Page, "pgTest");
        page->setRect({0, 0, 4000, 600});
        Look white;
        white.fill = Color{255, 255, 255};
        page->setLook(white);
        Object& pg = root.add(std::move(page));
        auto note = std::make_unique<Object>(ObjClass::Text, "lblNote");
        note->setRect({0, 0, 4000, 600});
        note->setRich({TextLine{Align::Left, k.runs}});
        pg.add(std::move(note));
        Canvas c;
        p.paintPage(root, nullptr, c, FieldState{});
        // Each color's columns of ink: the runs lie apart, in the order given.
        int lastRight = -1;
        for (const Color& color : k.shown) {
            const std::uint32_t ink = packColor(color);
            int left = -1, right = -1;
            for (int x = 0; x < c.width; ++x)
                for (int y = 0; y < c.height; ++y)
                    if (c.pixel(x, y) == ink) {
                        if (left < 0) left = x;
                        right = x;
                    }
            ASSERT_GE(left, 0) << "no ink of a run";
            EXPECT_GT(left, lastRight);
            lastRight = right;
        }
    }
}

// A field's caret in Hebrew moves to the left with each character.
TEST(PaintBidi, TheCaretInHebrewMovesRightToLeft) {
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
    const std::string value = kShalom;
    fld.setValue(value);
    const std::uint32_t black = packColor(Color{0, 0, 0});
    FieldState edit;
    edit.view = true;
    const std::vector<std::size_t> stops = caretStops(value);
    std::vector<Canvas> shots(stops.size());
    for (std::size_t k = 0; k < stops.size(); ++k) {
        edit.caret = stops[k];
        p.paintPage(root, &fld, shots[k], edit);
    }
    // The caret: the leftmost column of ink that the picture with the caret elsewhere lacks.
    auto caretColumn = [&](std::size_t k) {
        const Canvas& c = shots[k];
        const Canvas& other = shots[k == 0 ? stops.size() - 1 : 0];
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y)
                if (c.pixel(x, y) == black && other.pixel(x, y) != black) return x;
        return -1;
    };
    int lastX = -1;
    for (std::size_t k = 0; k < stops.size(); ++k) {
        SCOPED_TRACE("caret at byte " + std::to_string(stops[k]));
        const int x = caretColumn(k);
        ASSERT_GE(x, 0);
        if (k > 0) {
            EXPECT_LT(x, lastX);
        }
        lastX = x;
    }
}

}  // namespace
}  // namespace daypick::host
