// The painter: pixels of hand-built object trees and of the picker's stored layout at 96 and
// 192 DPI, fonts, the desktop's parts, and PNG output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "backends/script/script.h"
#include "embed/picker_call.h"
#include "host/desktop_texts.h"
#include "host/error.h"
#include "host/event.h"
#include "host/form_fit.h"
#include "host/host.h"
#include "host/layout.h"
#include "host/outcome.h"
#include "host/overlay.h"
#include "host/text_fit.h"
#include "host/text_keys.h"
#include "paint/fontconfig_lib.h"
#include "paint/offscreen.h"
#include "paint/painter.h"
#include "picker/protocol.h"
#include "png_read.h"
#include "temp_folder.h"

namespace daypick::host {
namespace {

// Tests look for ink by exact colour, with no tolerance, so these values have to match what the
// painter writes bit for bit. Some tests add up two of them to the whole area of an object, such
// as navy and white to 20 x 18 in a focused cell, which holds only while text is drawn without
// blended shades at its edges.
constexpr Color kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{192, 192, 192}, kDark{128, 128, 128},
    kNavy{0, 0, 128}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

// --- building trees ---------------------------------------------------------------------------

struct Tree {
    // Owns the whole object tree; `page` is only a pointer into it. A Tree may be returned or
    // moved because the objects stay where they are on the heap, but `page` must not be used once
    // `root` is gone.
    std::unique_ptr<Object> root;
    Object* page;
};

// Sizes are in twips, 15 to a pixel at 96 DPI, so makeTree(600, 600) gives a page of 40 x 40
// pixels. The page fill is white unless another is given, and std::nullopt leaves the page without
// one.
Tree makeTree(int w, int h, std::optional<Color> fill = kWhite) {
    Tree t{std::make_unique<Object>(ObjClass::Form, "frmTest"), nullptr};
    auto page = std::make_unique<Object>(ObjClass::Page, "pgTest");
    page->setRect({0, 0, w, h});
    Look look;
    look.fill = fill;
    page->setLook(look);
    // The pointer is taken from what add() returns, since the local `page` has been moved from by
    // then.
    t.page = &t.root->add(std::move(page));
    return t;
}

// The rectangle is relative to the parent, in twips: a child at 75 in a box at 150 starts at 225
// on the page, which is pixel 15. The parent owns the new object, and the returned reference is
// good for as long as the tree lives.
Object& add(Object& parent, ObjClass cls, std::string name, Rect r, Look look = {}) {
    auto o = std::make_unique<Object>(cls, std::move(name));
    o->setRect(r);
    o->setLook(look);
    return parent.add(std::move(o));
}

// The frame width is in pixels at 96 DPI, not twips, and grows with the DPI: a width of 2 is
// painted 4 pixels wide at 192.
Look filled(Color c, FrameStyle frame = FrameStyle::None, int width = 1) {
    Look l;
    l.fill = c;
    l.frame = frame;
    l.frameWidth = width;
    return l;
}

// Sets no fill, so the text lies on whatever its container shows. Callers that need a known ground
// colour to count set `fill` themselves.
Look textLook(std::string face, int points, Color color, Align align = Align::Left) {
    Look l;
    l.font.face = std::move(face);
    l.font.points = points;
    l.color = color;
    l.align = align;
    return l;
}

// Searches depth first, the object itself before its children and the children in stored order, so
// the first of several equal names wins. Returns null when nothing matches.
Object* findByName(Object& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (auto& ch : o.children())
        if (Object* r = findByName(*ch, name)) return r;
    return nullptr;
}

// --- reading pixels ---------------------------------------------------------------------------

struct Ink {
    int count = 0;
    // The box starts inside out, so the first pixel added sets all four sides. With a count of 0
    // the corners mean nothing, which is why tests assert the count before they use them.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // bounding box, inclusive
    void add(int x, int y) {
        ++count;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

// Counts the pixels of exactly this colour. The rectangle is first clipped to the canvas, so
// callers may pass one that reaches past the edge. The resulting box is in canvas coordinates, not
// relative to `r`.
Ink inkOf(const Canvas& c, const PixRect& r, Color color) {
    Ink ink;
    PixRect a = r.intersect(c.bounds());
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            if (c.at(x, y) == color) ink.add(x, y);
    return ink;
}

// Turns a colour into decimal numbers so that a failed comparison prints as (192,192,192) and can
// be read.
std::string show(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A macro and not a function, so that a failure is reported at the line of the calling test. It
// uses x and y twice, the second time in the message, so they must be expressions without side
// effects.
#define EXPECT_PIXEL(canvas, x, y, color) \
    EXPECT_EQ(show((canvas).at((x), (y))), show(color)) << "at pixel " << (x) << "," << (y)

// One painter per DPI for the whole program: fonts load once.
Painter& painter(int dpi = 96) {
    // Only 96 and 192 are kept here, and any other DPI quietly gets the 96 painter. A test that
    // needs 144 or 120, or fonts and counters of its own, has to build its own Painter.
    static Painter p96(96), p192(192);
    return dpi == 192 ? p192 : p96;
}

// Paints onto a fresh canvas, which paintPage sizes to the page. With no focus and a default
// FieldState the result is the form at rest, the picture that many tests compare against.
Canvas paint(const Tree& t, const Object* focus = nullptr, int dpi = 96, FieldState edit = {}) {
    Canvas c;
    painter(dpi).paintPage(*t.root, focus, c, edit);
    return c;
}

// Checks a 3D frame `w` pixels wide on the rectangle r: `light` along the top and left, `dark`
// along the bottom and right, each line short of the far corner.
void expectFrame(const Canvas& c, const PixRect& r, int w, Color light, Color dark) {
    // Each turn checks one ring, one pixel further in. The light lines stop one pixel early, so
    // the top right and bottom left corners belong to the dark lines. For r = {10, 20, 20, 10} the
    // first ring has light on row 20 from column 10 to 28, and dark down column 29 from row 20 to
    // 29.
    for (int i = 0; i < w; ++i) {
        int x0 = r.x + i, y0 = r.y + i, x1 = r.x + r.w - 1 - i, y1 = r.y + r.h - 1 - i;
        for (int x = x0; x < x1; ++x) EXPECT_PIXEL(c, x, y0, light);
        for (int y = y0; y < y1; ++y) EXPECT_PIXEL(c, x0, y, light);
        for (int x = x0; x <= x1; ++x) EXPECT_PIXEL(c, x, y1, dark);
        for (int y = y0; y <= y1; ++y) EXPECT_PIXEL(c, x1, y, dark);
    }
}

// --- units ------------------------------------------------------------------------------------

TEST(PaintUnits, TwipsToPixels) {
    // An inch has 1440 twips, so pixels are twips x dpi / 1440, rounded to the nearest. 448 at 96
    // DPI is 29.87 and gives 30; 7 is 0.47 and gives 0, while 8 is 0.53 and gives 1. Negative
    // values mirror this, so -8 gives -1. At 144 DPI, 15 twips are exactly 1.5 pixels and the half
    // goes up to 2.
    struct Case {
        int dpi, twips, px;
    } cases[] = {
        {96, 0, 0},      {96, 15, 1},     {96, 7, 0},    {96, 8, 1},   {96, 448, 30},
        {96, 2859, 191}, {96, 4215, 281}, {96, -15, -1}, {96, -8, -1}, {96, -7, 0},
        {192, 15, 2},    {192, 448, 60},  {144, 15, 2},  {144, 10, 1}, {120, 1440, 120},
    };
    for (const Case& k : cases) {
        Painter p(k.dpi);
        EXPECT_EQ(p.px(k.twips), k.px) << k.twips << " twips at " << k.dpi;
    }
}

TEST(PaintUnits, PixelCentreMapsBackInsideThePaintedObject) {
    // An object covers exactly the pixels whose centres map into its twips rectangle.
    for (int dpi : {96, 192}) {
        Painter& p = painter(dpi);
        // twips() gives a point at about the middle of a pixel, so converting back lands on the
        // same pixel. At 96 DPI pixel 10 becomes 157 twips, and 157 / 15 = 10.47 rounds to 10
        // again. Mouse positions depend on this round trip.
        for (int px = -20; px < 400; ++px) EXPECT_EQ(p.px(p.twips(px)), px) << px << " at " << dpi;
        // The edges do not fall on whole pixels at 96 DPI: 448 is 29.87 and 778 is 51.87, so the
        // object covers pixels 30 to 51. The middle of pixel 29 is 442 twips and lies outside,
        // that of pixel 30 is 457 and inside, that of 51 is 772 and still inside, and that of 52
        // is 787 and outside again.
        Rect r{448, 0, 330, 300};
        PixRect pr = p.px(r);
        for (int px = pr.x - 3; px < pr.x + pr.w + 3; ++px)
            EXPECT_EQ(r.contains(p.twips(px), 1), pr.contains(px, 0)) << px << " at " << dpi;
    }
    EXPECT_EQ(painter().px(Rect{448, 0, 330, 300}), (PixRect{30, 0, 22, 20}));
}

// The constructor itself refuses, so no painter exists with a scale it cannot work with. Zero
// would shrink each length to nothing, and a huge value would ask for enormous canvases.
TEST(PaintUnits, RejectsAbsurdDpi) {
    EXPECT_THROW(Painter(0), HostError);
    EXPECT_THROW(Painter(100000), HostError);
}

// --- fills, frames, transparency, visibility, order -------------------------------------------

TEST(PaintFrames, RaisedAndSunkenAtExactPixels) {
    // Raised and sunken frames differ only in which colour goes along the top and left, so the
    // table swaps light and dark and leaves the geometry alone.
    struct Case {
        FrameStyle style;
        int width, dpi;
        Color light, dark;
    } cases[] = {
        {FrameStyle::Outside3D, 1, 96, kWhite, kDark},
        {FrameStyle::Outside3D, 2, 96, kWhite, kDark},
        {FrameStyle::Inside3D, 1, 96, kDark, kWhite},
        {FrameStyle::Inside3D, 2, 96, kDark, kWhite},
        {FrameStyle::Outside3D, 2, 192, kWhite, kDark},
        {FrameStyle::Inside3D, 1, 192, kDark, kWhite},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " px at " + std::to_string(k.dpi));
        Tree t = makeTree(600, 600, kBlue);
        add(*t.page, ObjClass::Box, "boxA", {150, 300, 300, 150}, filled(kGrey, k.style, k.width));
        Canvas c = paint(t, nullptr, k.dpi);
        // `s` is the number of device pixels per pixel at 96 DPI. The box at 150, 300 twips is at
        // pixel 10, 20 at 96 DPI and at 20, 40 at 192, and its frame is multiplied in the same
        // way.
        const int s = k.dpi / 96, w = k.width * s;
        PixRect r{10 * s, 20 * s, 20 * s, 10 * s};
        expectFrame(c, r, w, k.light, k.dark);
        // Inside the frame the fill, outside it the page.
        for (int y = r.y + w; y < r.y + r.h - w; ++y)
            for (int x = r.x + w; x < r.x + r.w - w; ++x) EXPECT_PIXEL(c, x, y, kGrey);
        // The four pixels just outside the corner and edges must still show the page, which
        // catches a frame drawn around the object's rectangle instead of inside it.
        EXPECT_PIXEL(c, r.x - 1, r.y, kBlue);
        EXPECT_PIXEL(c, r.x + r.w, r.y, kBlue);
        EXPECT_PIXEL(c, r.x, r.y - 1, kBlue);
        EXPECT_PIXEL(c, r.x, r.y + r.h, kBlue);
    }
}

TEST(PaintFrames, TransparentObjectShowsItsContainer) {
    Tree t = makeTree(900, 900);
    Object& box = add(*t.page, ObjClass::Box, "boxA", {150, 150, 600, 600}, filled(kGrey));
    Look cell;  // no fill: transparent
    cell.frame = FrameStyle::Outside3D;
    add(box, ObjClass::Field, "Day1", {75, 75, 300, 300}, cell);
    // An opaque neighbour for contrast: 150 + 390 = 540 twips is pixel 36, one pixel clear of the
    // transparent cell, which ends at pixel 34.
    add(box, ObjClass::Box, "boxOpaque", {390, 75, 150, 150}, filled(kRed));
    Canvas c = paint(t);
    // The cell lies at 15, 15 (page pixels), 20 x 20: frame, then the box's grey.
    expectFrame(c, {15, 15, 20, 20}, 1, kWhite, kDark);
    EXPECT_EQ(inkOf(c, {16, 16, 18, 18}, kGrey).count, 18 * 18);
    EXPECT_EQ(inkOf(c, {36, 15, 10, 10}, kRed).count, 100);
    EXPECT_PIXEL(c, 5, 5, kWhite);
}

TEST(PaintFrames, HiddenObjectsAndTheirContentsAreNotDrawn) {
    // The box is 40 x 40 pixels and its child 10 x 10, so a visible child takes 100 of the 1600
    // grey pixels. Hiding the box takes the child with it, whatever the child's own flag says.
    struct Case {
        bool hideBox, hideChild;
        int redPixels, greyPixels;
    } cases[] = {
        {false, false, 10 * 10, 40 * 40 - 10 * 10},
        {false, true, 0, 40 * 40},
        {true, false, 0, 0},
        {true, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("box hidden " + std::to_string(k.hideBox) + ", child hidden " +
                     std::to_string(k.hideChild));
        Tree t = makeTree(900, 900);
        Object& box = add(*t.page, ObjClass::Box, "boxA", {150, 150, 600, 600}, filled(kGrey));
        Object& child = add(box, ObjClass::Text, "txtA", {150, 150, 150, 150}, filled(kRed));
        box.setVisible(!k.hideBox);
        child.setVisible(!k.hideChild);
        // shown() also looks at the containers, so a child that is itself visible counts as not
        // shown inside a hidden box. Painting has to agree with it.
        EXPECT_EQ(child.shown(), !k.hideBox && !k.hideChild);
        Canvas c = paint(t);
        EXPECT_EQ(inkOf(c, c.bounds(), kRed).count, k.redPixels);
        EXPECT_EQ(inkOf(c, c.bounds(), kGrey).count, k.greyPixels);
    }
}

TEST(PaintFrames, ChildrenPaintOverContainersInStoredOrderAndInsideThem) {
    Tree t = makeTree(900, 900);
    Object& box = add(*t.page, ObjClass::Box, "boxA", {150, 150, 450, 450}, filled(kGrey));
    add(box, ObjClass::Box, "boxRed", {0, 0, 300, 300}, filled(kRed));
    // Red covers page pixels 10 to 29 and blue starts at 20, so the pixel at 22, 22 lies in both
    // and shows which was painted last. Uncut, blue would run to pixel 79; the grey box stops it
    // at 39.
    add(box, ObjClass::Box, "boxBlue", {150, 150, 600, 600}, filled(kBlue));
    Canvas c = paint(t);
    EXPECT_PIXEL(c, 12, 12, kRed);   // red alone
    EXPECT_PIXEL(c, 22, 22, kBlue);  // the later sibling over the earlier one
    // The blue box reaches past its container's edge (page pixel 40) and is cut off there.
    EXPECT_EQ(inkOf(c, c.bounds(), kBlue).x1, 39);
    EXPECT_EQ(inkOf(c, c.bounds(), kBlue).y1, 39);
    EXPECT_PIXEL(c, 45, 45, kWhite);
}

// --- pictures ---------------------------------------------------------------------------------

std::shared_ptr<Bitmap> pattern(int w, int h) {
    // Red depends only on the column and green only on the row, so a picture that is shifted,
    // mirrored or turned gives wrong colours at once. The values stay below 256 up to 15 columns
    // (10 + 14 x 17 = 248) and 11 rows (20 + 10 x 23 = 250); a larger pattern would wrap around
    // and repeat.
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->bitsPerPixel = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->pixels.push_back(Color{std::uint8_t(10 + x * 17), std::uint8_t(20 + y * 23), 77});
    return b;
}

TEST(PaintPictures, PixelExactInsideATwoPixelFrameRaisedOrSunken) {
    // The objects are exactly as large as picture plus frame: 255 twips are 17 pixels, which is 13
    // for the picture and 2 for the frame on each side; 195 are 13, or 9 plus 4. Nothing is left
    // over for centring, so each picture pixel has one right place.
    struct Case {
        int pictureW, twipsW, dpi;
        FrameStyle style;
    } cases[] = {
        {13, 255, 96, FrameStyle::Outside3D},  {13, 255, 96, FrameStyle::Inside3D},
        {9, 195, 96, FrameStyle::Outside3D},   {9, 195, 96, FrameStyle::Inside3D},
        {13, 255, 192, FrameStyle::Outside3D}, {9, 195, 192, FrameStyle::Inside3D},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.pictureW) + " wide at " + std::to_string(k.dpi));
        Tree t = makeTree(600, 600, kWhite);
        Object& bmp = add(*t.page, ObjClass::Bitmap, "bmpA", {150, 150, k.twipsW, 195},
                          filled(kGrey, FrameStyle::Outside3D, 2));
        bmp.setBitmap("", pattern(k.pictureW, 9));
        // The style is changed after the picture is set, as happens when a button is pressed. The
        // frame must turn over without moving the picture.
        bmp.setFrameStyle(k.style);
        Canvas c = paint(t, nullptr, k.dpi);
        const int s = k.dpi / 96;
        PixRect r{10 * s, 10 * s, (k.twipsW / 15) * s, 13 * s};
        bool raised = k.style == FrameStyle::Outside3D;
        expectFrame(c, r, 2 * s, raised ? kWhite : kDark, raised ? kDark : kWhite);
        // At 192 DPI each picture pixel becomes a block of 2 x 2, so dividing by `s` finds the
        // source pixel. Smoothing while scaling would fail here.
        for (int y = 0; y < 9 * s; ++y)
            for (int x = 0; x < k.pictureW * s; ++x)
                EXPECT_PIXEL(c, r.x + 2 * s + x, r.y + 2 * s + y, bmp.bitmap()->at(x / s, y / s));
    }
}

TEST(PaintPictures, SmallerPictureIsCentredInTheFrame) {
    Tree t = makeTree(600, 600);
    Object& bmp = add(*t.page, ObjClass::Bitmap, "bmpA", {150, 150, 255, 195},
                      filled(kGrey, FrameStyle::Outside3D, 2));
    bmp.setBitmap("", pattern(9, 5));
    Canvas c = paint(t);
    // Inside the frame 13 x 9 pixels: the 9 x 5 picture starts 2 columns and 2 rows in.
    EXPECT_PIXEL(c, 12 + 2, 12 + 2, bmp.bitmap()->at(0, 0));
    // The last picture pixel, at 8, 4, is checked as well as the first, so a picture that starts
    // in the right place but is stretched to fill the frame does not pass.
    EXPECT_PIXEL(c, 12 + 2 + 8, 12 + 2 + 4, bmp.bitmap()->at(8, 4));
    // The margin around a picture that is too small shows the object's own fill.
    EXPECT_PIXEL(c, 12 + 1, 12 + 2, kGrey);
    EXPECT_PIXEL(c, 12 + 2, 12 + 1, kGrey);
}

// --- text -------------------------------------------------------------------------------------

TEST(PaintText, ColourAndAlignment) {
    // All three alignments are checked by the bounding box of the yellow letters. Three pixels of
    // slack at an aligned edge allow for the blank that a glyph carries at its side.
    struct Case {
        Align align;
    } cases[] = {{Align::Left}, {Align::Center}, {Align::Right}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.align));
        Tree t = makeTree(5040, 1200);
        Look l = textLook("Arial", 18, kYellow, k.align);
        l.fill = kNavy;
        Object& txt = add(*t.page, ObjClass::Text, "", {90, 105, 4815, 900}, l);
        txt.setValue(std::string("Daypick Demonstration"));
        Canvas c = paint(t);
        PixRect r = painter().px(txt.pageRect());
        Ink ink = inkOf(c, c.bounds(), kYellow);
        // Enough ink must be there before the box is looked at, because an empty Ink has corners
        // that would make the later messages misleading.
        ASSERT_GT(ink.count, 100);
        EXPECT_GE(ink.x0, r.x);
        EXPECT_LE(ink.x1, r.x + r.w - 1);
        // Vertically centred.
        EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, r.y + r.h / 2.0, 3.0);
        if (k.align == Align::Left) {
            EXPECT_LE(ink.x0 - r.x, 3);
        }
        if (k.align == Align::Right) {
            EXPECT_LE(r.x + r.w - 1 - ink.x1, 3);
        }
        if (k.align == Align::Center) {
            EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, r.x + r.w / 2.0, 2.0);
        }
        // Yellow and navy together fill the object exactly. This fails if letters are drawn with
        // blended edges, if the fill stops short, or if it spills onto the page.
        EXPECT_EQ(inkOf(c, c.bounds(), kNavy).count + ink.count, r.w * r.h);
    }
}

TEST(PaintText, TextIsCutOffAtItsObject) {
    Tree t = makeTree(3000, 600);
    // 150 to 450 twips are columns 10 to 29. The page goes on to column 199, so letters that ran
    // past the object would be visible and counted.
    Object& txt =
        add(*t.page, ObjClass::Text, "", {150, 150, 300, 240}, textLook("Arial", 10, kRed));
    txt.setValue(std::string("A much longer text than the object"));
    Canvas c = paint(t);
    Ink ink = inkOf(c, c.bounds(), kRed);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.x0, 10);
    EXPECT_LE(ink.x1, 29);
}

// The cutting rule on its own, with every character one unit wide.
TEST(PaintText, LinesAreCutAfterAWholeWordWithAnEllipsis) {
    auto units = [](std::string_view s) {
        int n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    // "Select the first day of your" has 28 characters. In a width of 30 it fits with a one-unit
    // ellipsis (29) but not with three dots (31), so that case drops back to "of". Words are
    // dropped from the end until the rest and the ellipsis fit; only when not even the first word
    // does is the cut made inside it.
    struct Case {
        const char* text;
        int width;
        const char* ellipsis;
        const char* shown;
    } cases[] = {
        {"Select a date", 13, "\u2026", "Select a date"},  // fits exactly: no ellipsis
        {"", 0, "\u2026", ""},
        {"Select the first day of your holiday", 30, "\u2026",
         "Select the first day of your\u2026"},
        {"Select the first day of your holiday", 28, "\u2026", "Select the first day of\u2026"},
        {"Select the first day of your holiday", 30, "...", "Select the first day of..."},
        {"two  blanks between", 10, "\u2026", "two\u2026"},      // blanks before a cut go
        {"Supercalifragilistic", 8, "\u2026", "Superca\u2026"},  // one word: cut inside it
        {"Supercalifragilistic day", 8, "...", "Super..."},
        {"abc defgh", 3, "\u2026", "ab\u2026"},  // the first word fits, but not with the ellipsis
        {"  Supercalifragilistic", 8, "\u2026", "  Super\u2026"},
        {"\u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9", 9, "\u2026",
         "\u00e9t\u00e9 \u00e9t\u00e9\u2026"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 4, "\u2026",
         "\u00e9\u00e9\u00e9\u2026"},  // never half a character
        {"Supercalifragilistic", 1, "\u2026", "\u2026"},
        {"Supercalifragilistic", 0, "...", "..."},  // nothing fits: the ellipsis alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(fitLine(c.text, c.width, c.ellipsis, units), c.shown);
    }
    // A very long text is measured only as far as a line can reach.
    std::string longText;
    // 100,000 bytes of text. Measuring prefix after prefix over that length would make painting
    // crawl, so the number of long measurements is what matters here.
    for (int i = 0; i < 20000; ++i) longText += "word ";
    int measured = 0;
    auto counting = [&](std::string_view s) {
        // Only calls with more than 200 bytes are counted. One is allowed, to learn whether the
        // whole text fits; the search for the cut must get by with short pieces.
        measured += s.size() > 200 ? 1 : 0;
        return units(s);
    };
    // Two words and the ellipsis take 10 units; a third word would make it 15, over the limit of
    // 12.
    EXPECT_EQ(fitLine(longText, 12, "\u2026", counting), "word word\u2026");
    EXPECT_EQ(measured, 1);  // the whole text, once
}

// A label wider than its object ends after a whole word with the ellipsis, centred as the
// picker's prompt is; a first word too long for the line is cut inside it.
TEST(PaintText, ALongPromptEndsAfterAWholeWordWithAnEllipsis) {
    // The picker's prompt line: 2655 twips wide, "System" 10 points, centred.
    auto paintPrompt = [](const std::string& text, int width = 2655) {
        // The page is 300 twips wider than the text, which leaves 10 pixels on either side where
        // letters that overran the object would show up in the ink's bounding box.
        Tree t = makeTree(width + 300, 600);
        Look l = textLook("System", 10, kBlack, Align::Center);
        l.fill = kGrey;
        Object& txt = add(*t.page, ObjClass::Text, "txtPrompt", {150, 150, width, 255}, l);
        txt.setValue(text);
        return paint(t);
    };
    const PixRect line = painter().px(Rect{150, 150, 2655, 255});
    const std::string prompt = "Select the first day of your holiday";
    const Canvas cut = paintPrompt(prompt);
    // The expected cut is checked by painting it: the long prompt must give the same pixels as the
    // text already shortened by hand, which fits and so is drawn unchanged.
    EXPECT_EQ(cut.argb, paintPrompt("Select the first day of\u2026").argb);
    // One word more would not have fitted: shown alone, it is cut back to the same.
    EXPECT_EQ(paintPrompt("Select the first day of your\u2026").argb, cut.argb);
    // Without an ellipsis "of your" does fit, since it would otherwise be cut back to the same
    // picture as the prompt. So it is the room for the ellipsis that pushes out the last word.
    EXPECT_NE(paintPrompt("Select the first day of your").argb, cut.argb);
    Ink ink = inkOf(cut, cut.bounds(), kBlack);
    EXPECT_GE(ink.x0, line.x);
    EXPECT_LE(ink.x1, line.x + line.w - 1);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, line.x + line.w / 2.0, 2.0);

    // One long word: its longest beginning that fits with the ellipsis.
    const std::string word = "Supercalifragilisticexpialidociousness";
    const Canvas wordCut = paintPrompt(word);
    std::size_t keep = 0;
    // Finds the cut by trial: beginnings of the word are painted with an ellipsis, one letter
    // longer each time, until the pixels match. The loop ends at the first match because `keep` is
    // then no longer 0; if it stays 0, no beginning matched and the assertion below fails.
    for (std::size_t n = 1; n < word.size() && !keep; ++n)
        if (paintPrompt(word.substr(0, n) + "\u2026").argb == wordCut.argb) keep = n;
    ASSERT_GT(keep, 3u);
    // One letter more is cut back to the same picture, so `keep` is the longest beginning that
    // fits and not just one that does.
    EXPECT_EQ(paintPrompt(word.substr(0, keep + 1) + "\u2026").argb, wordCut.argb);
}

// A hot-key letter in the part of a label that is cut off is not underlined.
TEST(PaintText, CutLabelsUnderlineOnlyAShownLetter) {
    // Indexes into "Alpha beta gamma delta": 0 is the A and 6 the b of "beta", both still shown
    // after the cut. 17 is the d of "delta", which is gone, so the short text is painted with -1,
    // no underline. An index that was carried over unchecked would mark a wrong place or run past
    // the end.
    struct Case {
        int underline;
        int shownUnderline;  // in the cut text
    } cases[] = {{0, 0}, {6, 6}, {17, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.underline);
        auto paintLabel = [](const std::string& text, int underline) {
            Tree t = makeTree(3000, 600);
            Look l = textLook("Arial", 10, kBlack);
            l.underline = underline;
            Object& lbl = add(*t.page, ObjClass::Text, "", {150, 150, 1200, 240}, l);
            lbl.setValue(text);
            return paint(t);
        };
        EXPECT_EQ(paintLabel("Alpha beta gamma delta", k.underline).argb,
                  paintLabel("Alpha beta\u2026", k.shownUnderline).argb);
    }
}

// A label whose look lets it shrink is drawn a point smaller at a time until it fits its box,
// at most shrinkPoints smaller, and cut there when it still does not fit; one that fits keeps
// its font. The picture is that of the label stored in the font chosen.
TEST(PaintText, ALabelAllowedToShrinkFitsInASmallerFontBeforeItIsCut) {
    struct Drawn {
        Canvas canvas;
        std::vector<std::string> texts;
    };
    // The picker's month caption: 1485 twips wide, Arial 10 points, centred.
    auto paintCaption = [](const std::string& text, int points, int shrink, int dpi = 96) {
        Tree t = makeTree(1800, 600);
        Look l = textLook("Arial", points, kBlack, Align::Center);
        l.shrinkPoints = shrink;
        Object& txt = add(*t.page, ObjClass::Text, "txtMthYr", {150, 150, 1485, 285}, l);
        txt.setValue(text);
        Drawn d;
        Painter p(dpi);
        std::vector<DrawnText> drawn;
        p.recordTexts(&drawn);
        p.paintPage(*t.root, nullptr, d.canvas);
        for (const DrawnText& x : drawn) d.texts.push_back(x.text);
        return d;
    };
    const std::vector<std::string> kWhole = {"diciembre de 1994", "septiembre de 2027"};
    for (const std::string& text : kWhole) {
        SCOPED_TRACE(text);
        // Too wide in its own font: cut there when it may not shrink.
        const Drawn stored = paintCaption(text, 10, 0);
        ASSERT_EQ(stored.texts.size(), 1u);
        ASSERT_NE(stored.texts[0], text);
        // The largest smaller size that shows it whole, within two points.
        int fits = 0;
        for (int points = 9; points >= 8 && !fits; --points)
            if (paintCaption(text, points, 0).texts == std::vector{text}) fits = points;
        ASSERT_NE(fits, 0);
        const Drawn shrunk = paintCaption(text, 10, 2);
        EXPECT_EQ(shrunk.texts, std::vector{text});
        EXPECT_EQ(shrunk.canvas.argb, paintCaption(text, fits, 0).canvas.argb);
        // More room to shrink changes nothing once it fits; the fit holds at twice the DPI.
        EXPECT_EQ(paintCaption(text, 10, 5).canvas.argb, shrunk.canvas.argb);
        EXPECT_EQ(paintCaption(text, 10, 2, 192).texts, std::vector{text});
        // One point at most: whole or cut, in the font one point smaller.
        const Drawn one = paintCaption(text, 10, 1);
        EXPECT_EQ(one.canvas.argb, paintCaption(text, 9, 0).canvas.argb);
        EXPECT_EQ(one.texts == std::vector{text}, fits == 9);
    }
    // A caption that fits keeps its font.
    EXPECT_EQ(paintCaption("December 1994", 10, 2).canvas.argb,
              paintCaption("December 1994", 10, 0).canvas.argb);
}

// The columns with ink of one text object's rendering.
Ink labelInk(const std::string& text, const std::string& face, int underline) {
    Tree t = makeTree(6000, 600);
    Look l = textLook(face, 10, kBlack);
    // The underline is black too and counts as ink. Callers that want the extent of the letters
    // alone pass -1.
    l.underline = underline;
    Object& lbl = add(*t.page, ObjClass::Text, "", {150, 150, 4500, 240}, l);
    lbl.setValue(text);
    Canvas c = paint(t);
    return inkOf(c, c.bounds(), kBlack);
}

TEST(PaintText, HotKeyLetterIsUnderlinedUnderItsGlyph) {
    struct Case {
        std::string text;
        int index;
        std::string face;
    } cases[] = {
        {"Date:", 1, "System"},
        {"Ok", 0, "System"},
        {"Cancel", 0, "System"},
        {"Enter default date: ", 14, "Arial"},
        {"Enter default prompt:", 14, "Arial"},
        {"Calendar", 0, "Arial"},
        {"Quit", 0, "Arial"},
        // Letters of two bytes: the line is under the whole character.
        {"\u00dcbernehmen", 0, "System"},
        {"\u00c9tape", 0, "Arial"},
        {"Gr\u00f6\u00dfe", 2, "Arial"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const std::size_t letterEnd = static_cast<std::size_t>(k.index) +
                                      utf8Length(k.text, static_cast<std::size_t>(k.index));
        Tree plain = makeTree(6000, 600), marked = makeTree(6000, 600);
        for (Tree* t : {&plain, &marked}) {
            Look l = textLook(k.face, 10, kBlack);
            l.underline = t == &marked ? k.index : -1;
            add(*t->page, ObjClass::Text, "", {150, 150, 4500, 240}, l).setValue(k.text);
        }
        Canvas a = paint(plain), b = paint(marked);
        // The underline is what the marked rendering adds: one row, one run.
        Ink line;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                EXPECT_FALSE(a.at(x, y) == kBlack && b.at(x, y) != kBlack);
                if (b.at(x, y) == kBlack && a.at(x, y) != kBlack) line.add(x, y);
            }
        ASSERT_GT(line.count, 0);
        EXPECT_EQ(line.y0, line.y1);
        // It lies below the baseline: under the foot of a capital letter.
        EXPECT_GT(line.y0, labelInk("H", k.face, -1).y1);
        // Its middle lies over the letter's own ink columns: those that the text up to the
        // letter has beyond the text before it.
        std::string before = k.text.substr(0, static_cast<size_t>(k.index));
        int prefixEnd = before.find_first_not_of(' ') == std::string::npos
                            ? -1
                            : labelInk(before, k.face, -1).x1;
        Ink upTo = labelInk(k.text.substr(0, letterEnd), k.face, -1);
        int letterX0 = std::max(prefixEnd + 1, upTo.x0), letterX1 = upTo.x1;
        double middle = (line.x0 + line.x1) / 2.0;
        EXPECT_GE(middle, letterX0);
        EXPECT_LE(middle, letterX1);
        EXPECT_LE(line.x1 - line.x0 + 1, letterX1 - letterX0 + 3);
        // And it is as wide as the letter's own ink, every byte of it.
        const Ink alone = labelInk(k.text.substr(static_cast<std::size_t>(k.index),
                                                 letterEnd - static_cast<std::size_t>(k.index)),
                                   k.face, -1);
        EXPECT_GE(line.x1 - line.x0 + 1, alone.x1 - alone.x0);
    }
}

TEST(PaintText, RichTextLineByLine) {
    Tree t = makeTree(2700, 2700);
    Look l = filled(kGrey);
    l.font = Font{"Arial", 10};
    Object& txt = add(*t.page, ObjClass::Text, "txtCredits", {0, 0, 2655, 2400}, l);
    // Each line has its own alignment, and each run in it its own font and colour. The colours are
    // how the test tells the runs apart in the picture.
    TextLine title{Align::Center, {{"Daypick", Font{"Arial", 14}, kBlue}}};
    TextLine body{Align::Left,
                  {{"M", Font{"Arial", 12, true, true}, kBlue}, {"aker", Font{"Arial", 10}, kRed}}};
    TextLine star{Align::Left, {{"*", Font{"Arial", 10}, kBlack}}};
    txt.setRich({title, body, TextLine{}, TextLine{}, star});
    Canvas c = paint(t);
    PixRect r = painter().px(txt.rect());
    Ink blue = inkOf(c, r, kBlue), red = inkOf(c, r, kRed), black = inkOf(c, r, kBlack);
    ASSERT_GT(blue.count, 0);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(black.count, 0);
    // Line 1 ends at the first row below its top without blue ink.
    int titleEnd = blue.y0;
    while (inkOf(c, {r.x, titleEnd, r.w, 1}, kBlue).count > 0) ++titleEnd;
    // Line 1 centred; line 2 starts at the left with its blue capital, the red rest after it.
    Ink titleInk = inkOf(c, {r.x, r.y, r.w, titleEnd - r.y}, kBlue);
    EXPECT_NEAR((titleInk.x0 + titleInk.x1) / 2.0, r.w / 2.0, 2.0);
    // Searching from below the title leaves only the blue M of the second line, because the title
    // is blue as well. The rectangle reaches below the object, which inkOf clips to the canvas.
    Ink capital = inkOf(c, {r.x, titleEnd, r.w, r.h}, kBlue);
    ASSERT_GT(capital.count, 0);
    EXPECT_LE(capital.x0, 4);
    EXPECT_GT(red.x0, capital.x0);
    EXPECT_GT(red.y0, titleInk.y1);
    // The two empty lines keep their height: the star sits two line heights lower still.
    int lineH = red.y1 - titleInk.y1;
    // lineH is the distance from the foot of the title to the foot of the second line. If the
    // empty lines had no height, the star would come directly under the red text, closer than
    // that.
    EXPECT_GT(black.y0 - red.y1, lineH);
}

// --- fields, focus, caret, buttons ------------------------------------------------------------

struct DayCell {
    // A day cell as the calendar has it: a transparent field with a raised frame in a grey box,
    // holding its text itself instead of in an entry box. `cell` points into `t` and lives as long
    // as it does.
    Tree t = makeTree(900, 900);
    Object* cell;
    DayCell() {
        Object& box = add(*t.page, ObjClass::Box, "boxCal", {0, 0, 900, 900}, filled(kGrey));
        Look l = textLook("System", 10, kBlack, Align::Center);
        l.frame = FrameStyle::Outside3D;
        cell = &add(box, ObjClass::Field, "Day7", {150, 150, 330, 300}, l);
        cell->setValue(std::string("17"));
    }
    // 150 twips are pixel 10 and the cell is 22 x 20 pixels, so what remains inside the one-pixel
    // frame starts at 11, 11 and measures 20 x 18.
    PixRect inside() const { return {11, 11, 20, 18}; }
};

TEST(PaintFocus, FocusedDayCellIsDarkBlueWithWhiteText) {
    DayCell d;
    Canvas rest = paint(d.t), focused = paint(d.t, d.cell);
    EXPECT_EQ(inkOf(rest, rest.bounds(), kNavy).count, 0);
    EXPECT_GT(inkOf(rest, d.inside(), kBlack).count, 10);
    Ink navy = inkOf(focused, d.inside(), kNavy), white = inkOf(focused, d.inside(), kWhite);
    EXPECT_GT(white.count, 10);
    // Navy and white fill the inside completely: the highlight covers the grey that shows through
    // at rest, and the digits turn from black to white with none left over.
    EXPECT_EQ(navy.count + white.count, 20 * 18);
    expectFrame(focused, {10, 10, 22, 20}, 1, kWhite, kDark);
}

TEST(PaintFocus, FieldViewShowsTheCaretInsteadOfTheHighlight) {
    DayCell d;
    // In field view the user edits the text, so the painter shows a caret at `caret` and leaves
    // the highlight out. The three positions are before, between and after the two digits of "17".
    FieldState edit;
    edit.view = true;
    struct Case {
        std::size_t caret;
    } cases[] = {{0}, {1}, {2}};
    int lastX = -1;
    Canvas rest = paint(d.t);
    for (const Case& k : cases) {
        edit.caret = k.caret;
        Canvas c = paint(d.t, d.cell, 96, edit);
        EXPECT_EQ(inkOf(c, c.bounds(), kNavy).count, 0);
        // The caret: a column of ink that the resting cell does not have.
        Ink added;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.at(x, y) == kBlack && rest.at(x, y) != kBlack) added.add(x, y);
        ASSERT_GT(added.count, 0) << "caret " << k.caret;
        // The caret is one column wide and at least 11 rows high. Pixels where it crosses a digit
        // are black already at rest and not counted, so a caret that ran through a glyph would
        // come out shorter.
        EXPECT_EQ(added.x0, added.x1);
        EXPECT_GE(added.y1 - added.y0, 10);
        // Each step moves the caret to the right. lastX starts at -1 so that the first position
        // passes too.
        EXPECT_GT(added.x0, lastX);
        lastX = added.x0;
    }
    Ink text = inkOf(rest, d.inside(), kBlack);
    EXPECT_GE(lastX, text.x1);
}

struct DateField {
    Tree t = makeTree(2859, 900);
    Object* field;
    Object* box;
    // Builds a field of two parts, a label and an EditRegion. The value is set on the field, not
    // on the region, and the painter has to show it in the region.
    DateField() {
        field = &add(*t.page, ObjClass::Field, "fldDate", {105, 330, 2655, 415}, filled(kGrey));
        Look label = textLook("System", 10, kBlack);
        label.underline = 1;
        add(*field, ObjClass::Text, "", {360, 65, 510, 240}, label).setValue(std::string("Date:"));
        Look entry = textLook("System", 10, kBlack);
        entry.fill = kWhite;
        entry.frame = FrameStyle::Outside3D;
        box = &add(*field, ObjClass::EditRegion, "", {1065, 65, 1223, 300}, entry);
        field->setValue(std::string("7/4/1993"));
    }
    // pageRect() adds up the offsets of the containers: the box lies at 105 + 1065 = 1170 twips
    // across, pixel 78, and at 330 + 65 = 395 down, pixel 26. Its plain rect() would be relative
    // to the field.
    PixRect boxPx() const { return painter().px(box->pageRect()); }
};

// In field view a value longer than its box scrolls: the caret, a column of ink as tall as the
// line, stays inside the box wherever it is, and the value's start shows while it fits.
TEST(PaintFocus, FieldViewScrollsToKeepTheCaretInTheBox) {
    DateField f;
    const std::string v = "7/4/1993 and a good many more words after it";
    f.field->setValue(v);
    // One pixel less on each side leaves out the frame, so that only the contents are searched.
    const PixRect in = f.boxPx().inset(1);
    // The tallest run of ink in one column of the box, and that column.
    auto tallest = [&](const Canvas& c) {
        int best = 0, bestX = -1;
        for (int x = in.x; x < in.x + in.w; ++x) {
            int run = 0;
            for (int y = in.y; y < in.y + in.h; ++y) {
                // The run starts again at each pixel that is not black, so this is the longest
                // unbroken stroke and not the total ink of a column. The strict comparison keeps
                // the leftmost column when two are equally tall.
                run = c.at(x, y) == kBlack ? run + 1 : 0;
                if (run > best) best = run, bestX = x;
            }
        }
        return std::pair{best, bestX};
    };
    // The glyphs alone (no field view, no caret) are shorter than the caret.
    const int glyphs = tallest(paint(f.t)).first;
    FieldState edit;
    edit.view = true;
    edit.caret = 0;
    const auto [lineH, startX] = tallest(paint(f.t, f.field, 96, edit));
    EXPECT_GT(lineH, glyphs);
    EXPECT_LE(startX - in.x, 4);  // the caret before the first character
    // Three places in a value that is too long for the box: just after the date and its blank, in
    // the middle, and at the very end. The end forces the text to scroll, whereas caret 0 above
    // must show its beginning.
    for (std::size_t caret : {std::size_t{9}, std::size_t{25}, v.size()}) {
        SCOPED_TRACE(caret);
        edit.caret = caret;
        Canvas c = paint(f.t, f.field, 96, edit);
        auto [h, x] = tallest(c);
        EXPECT_GT(h, glyphs) << "no caret in the box";
        EXPECT_GE(x, in.x);
        EXPECT_LT(x, in.x + in.w);
        if (caret == v.size()) {
            EXPECT_GE(x, in.x + in.w - 6);  // scrolled: at the right edge
        }
    }
}

TEST(PaintFocus, FieldValueShowsInItsEntryBox) {
    DateField f;
    Canvas c = paint(f.t);
    PixRect in = f.boxPx().inset(1);
    Ink inBox = inkOf(c, in, kBlack);
    EXPECT_GT(inBox.count, 20);
    EXPECT_LE(inBox.x0 - in.x, 4);  // left-aligned
    // The rest of the field holds only the label, left of the box.
    Ink all = inkOf(c, c.bounds(), kBlack);
    // The strip ends left of the box's frame. Together with the ink in the box it must account for
    // all black on the page, so a value drawn a second time on the field itself, or past the right
    // edge, would be noticed.
    Ink label = inkOf(c, {0, 0, in.x - 1, c.height}, kBlack);
    EXPECT_EQ(all.count, inBox.count + label.count);
}

TEST(PaintFocus, FocusedDateFieldShowsFocusRectangleSelectionAndCaret) {
    // Selecting everything gives the navy highlight without a caret, field view gives the caret
    // without the highlight, and with neither only the dotted focus rectangle marks the field.
    struct Case {
        bool selectAll, fieldView;
        bool navy, caret;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
    };
    DateField f;
    Canvas rest = paint(f.t);
    PixRect in = f.boxPx().inset(1);
    for (const Case& k : cases) {
        SCOPED_TRACE("selectAll " + std::to_string(k.selectAll) + ", field view " +
                     std::to_string(k.fieldView));
        FieldState edit;
        edit.selectAll = k.selectAll;
        edit.view = k.fieldView;
        // Set in each case, although only the one with field view may show it: a caret position
        // alone must not make a caret appear.
        edit.caret = 3;
        // The dots of the focus rectangle alternate from the left corner, black on even offsets
        // and white on odd ones. The loop below stops one pixel before the right corner.
        Canvas c = paint(f.t, f.field, 96, edit);
        // A dotted rectangle just inside the entry box's frame.
        for (int x = in.x; x < in.x + in.w - 1; ++x)
            EXPECT_PIXEL(c, x, in.y, (x - in.x) % 2 ? kWhite : kBlack);
        EXPECT_EQ(inkOf(c, in, kNavy).count > 0, k.navy);
        if (k.navy) {
            EXPECT_GT(inkOf(c, in.inset(1), kWhite).count, 0);
        }
        Ink added;
        // The outermost ring is skipped, as the focus rectangle's black dots are there and would
        // be taken for the caret.
        for (int y = in.y + 1; y < in.y + in.h - 1; ++y)
            for (int x = in.x + 1; x < in.x + in.w - 1; ++x)
                if (c.at(x, y) == kBlack && rest.at(x, y) != kBlack) added.add(x, y);
        EXPECT_EQ(added.count > 0, k.caret);
        if (k.caret) {
            EXPECT_EQ(added.x0, added.x1);
        }
    }
}

// A part selected in field view is dark blue under its characters only, and they are white on
// it; the characters outside it show as without a selection.
TEST(PaintFocus, FieldViewSelectionIsDrawnUnderItsCharactersOnly) {
    struct Case {
        std::size_t anchor, caret;
    } cases[] = {{4, 8}, {8, 4}, {1, 3}, {0, 8}, {2, 0}};
    DateField f;
    const std::string v = f.field->value();  // "7/4/1993"
    const PixRect in = f.boxPx().inset(2);
    // The rightmost column of ink of v's first n characters drawn without the focus.
    auto inkEnd = [&](std::size_t n) {
        f.field->setValue(v.substr(0, n));
        Ink i = inkOf(paint(f.t), in, kBlack);
        f.field->setValue(v);
        return i.x1;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("anchor " + std::to_string(k.anchor) + ", caret " + std::to_string(k.caret));
        const std::size_t from = std::min(k.anchor, k.caret), to = std::max(k.anchor, k.caret);
        FieldState edit;
        edit.view = true;
        edit.caret = k.caret;
        const Canvas plain = paint(f.t, f.field, 96, edit);
        edit.anchor = k.anchor;
        const Canvas sel = paint(f.t, f.field, 96, edit);
        const Ink navy = inkOf(sel, in, kNavy);
        ASSERT_GT(navy.count, 0);
        // From after the ink of the characters before it to past the ink of its last one, and
        // short of the next character's ink.
        if (from > 0) {
            EXPECT_GT(navy.x0, inkEnd(from));
        }
        EXPECT_GE(navy.x1, inkEnd(to));
        if (to < v.size()) {
            // The next character's ink, the caret's column after the selection left out.
            Ink next;
            for (int y = in.y; y < in.y + in.h; ++y)
                for (int x = inkEnd(to) + 1; x < in.x + in.w; ++x)
                    if (plain.at(x, y) == kBlack && x != navy.x1 + 1) next.add(x, y);
            EXPECT_GT(next.x0, navy.x1);
        }
        // Outside it the pixels are as without a selection; inside it no character is black.
        const int caretCol = k.caret == to ? navy.x1 + 1 : navy.x0;
        int outside = 0, blackInside = 0;
        for (int y = in.y; y < in.y + in.h; ++y)
            for (int x = in.x; x < in.x + in.w; ++x) {
                const bool under = x >= navy.x0 && x <= navy.x1 && y >= navy.y0 && y <= navy.y1;
                if (!under) {
                    EXPECT_EQ(sel.at(x, y), plain.at(x, y)) << x << "," << y;
                    outside += plain.at(x, y) == kBlack && x != caretCol;
                } else if (plain.at(x, y) == kBlack && sel.at(x, y) == kBlack) {
                    ++blackInside;
                }
            }
        EXPECT_EQ(outside > 0, from > 0 || to < v.size());
        // Only the caret's column may stay black under the selection.
        EXPECT_LE(blackInside, navy.y1 - navy.y0 + 1);
        EXPECT_GT(
            inkOf(sel, {navy.x0, navy.y0, navy.x1 - navy.x0 + 1, navy.y1 - navy.y0 + 1}, kWhite)
                .count,
            0);
    }
}

TEST(PaintButtons, RestingAndPressedLooks) {
    Tree t = makeTree(1500, 900, kWhite);
    Look bl;
    // This flag alone makes the painter draw the outline, the two-pixel border and the grey face;
    // no fill or frame is set. The caption is a separate Text child.
    bl.button = true;
    Object& btn = add(*t.page, ObjClass::Button, "btnOk", {150, 150, 780, 360}, bl);
    Look ll = textLook("System", 10, kBlack, Align::Center);
    add(btn, ObjClass::Text, "", {262, 60, 255, 240}, ll).setValue(std::string("Ok"));
    PixRect r = painter().px(btn.rect());  // 10, 10, 52 x 24

    Canvas rest = paint(t);
    EXPECT_PIXEL(rest, r.x, r.y, kWhite);  // the corners are left out
    EXPECT_PIXEL(rest, r.x + r.w - 1, r.y + r.h - 1, kWhite);
    EXPECT_PIXEL(rest, r.x + 1, r.y, kBlack);
    EXPECT_PIXEL(rest, r.x, r.y + 1, kBlack);
    // From the outside in: one pixel of black outline, two of raised border, then the grey face at
    // 3 pixels from the edge.
    expectFrame(rest, r.inset(1), 2, kWhite, kDark);
    EXPECT_PIXEL(rest, r.x + 3, r.y + 3, kGrey);

    btn.setPressed(true);
    Canvas down = paint(t);
    // Pressed, the raised border is gone: its top left turns dark and its bottom right becomes
    // plain grey, while the black outline stays.
    EXPECT_PIXEL(down, r.x + 1, r.y + 1, kDark);
    EXPECT_PIXEL(down, r.x + r.w - 2, r.y + r.h - 2, kGrey);
    EXPECT_PIXEL(down, r.x + 1, r.y, kBlack);
    Ink up = inkOf(rest, r.inset(3), kBlack), pressed = inkOf(down, r.inset(3), kBlack);
    // The caption moves one pixel right and down as a whole. The equal count shows that no part of
    // it was cut off or hidden by the move. The inset of 3 keeps outline and border out of the
    // comparison.
    EXPECT_EQ(pressed.count, up.count);
    EXPECT_EQ(pressed.x0, up.x0 + 1);
    EXPECT_EQ(pressed.y0, up.y0 + 1);
}

// --- fonts ------------------------------------------------------------------------------------

TEST(PaintFonts, FacesResolveToTheLiberationFamilies) {
    // "System" is asked for without bold and still yields the bold file. The dot at the end of its
    // expected name matters, because without it LiberationSans-BoldItalic would match as well. The
    // lower-case "arial" shows that the case of the face name makes no difference.
    struct Case {
        Font font;
        std::string family;
        bool bold, italic;
        std::string file;
    } cases[] = {
        {Font{"Arial", 10}, "Liberation Sans", false, false, "LiberationSans-Regular"},
        {Font{"arial", 14}, "Liberation Sans", false, false, "LiberationSans-Regular"},
        {Font{"Arial", 12, true, true}, "Liberation Sans", true, true, "LiberationSans-BoldItalic"},
        // The old System font: a bold sans-serif.
        {Font{"System", 10}, "Liberation Sans", true, false, "LiberationSans-Bold."},
        {Font{"Times New Roman", 10}, "Liberation Serif", false, false, "LiberationSerif-Regular"},
    };
    FontSource fonts;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.font.face);
        FontFile f = fonts.find(k.font);
        EXPECT_EQ(f.family, k.family);
        EXPECT_EQ(f.fileBold, k.bold);
        EXPECT_EQ(f.fileItalic, k.italic);
        EXPECT_NE(f.path.find(k.file), std::string::npos) << f.path;
        EXPECT_TRUE(std::filesystem::exists(f.path)) << f.path;
    }
}

TEST(PaintFonts, KnownFilesAreTheFilesFontconfigChooses) {
    // Found by their installed files, the forms' faces are drawn from the very files
    // fontconfig would have given, so pictures stay the same either way.
    FontSource fonts;
    for (const char* face : {"Arial", "System", "Times New Roman", "Courier New"})
        for (bool bold : {false, true})
            for (bool italic : {false, true}) {
                Font font{face, 10, bold, italic};
                SCOPED_TRACE(std::string(face) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                // The same font is looked up by both routes, with find() expected to use the known
                // files here. `known` tells which route gave the answer, so the test cannot pass
                // by taking one route twice.
                FontFile known = fonts.find(font);
                FontFile config = fonts.findThroughConfig(font);
                EXPECT_TRUE(known.known);
                EXPECT_FALSE(config.known);
                EXPECT_EQ(known.path, config.path);
                EXPECT_EQ(known.index, config.index);
                EXPECT_EQ(known.fileBold, config.fileBold);
                EXPECT_EQ(known.fileItalic, config.fileItalic);
            }
}

TEST(PaintFonts, AFontconfigConfigurationInTheEnvironmentIsHonoured) {
    // The system's own configuration, named: fontconfig loads once per process.
    for (auto [var, value] : {std::pair{"FONTCONFIG_FILE", "/etc/fonts/fonts.conf"},
                              std::pair{"FONTCONFIG_PATH", "/etc/fonts"}}) {
        SCOPED_TRACE(var);
        // The variable must be unset beforehand. Otherwise the last look-up would not find a known
        // file, and unsetenv would wipe a setting that belongs to the caller.
        ASSERT_EQ(std::getenv(var), nullptr);
        setenv(var, value, 1);
        FontFile f = FontSource().find(Font{"Arial", 10});
        // Removed right after the look-up and before the checks, so that later tests in the same
        // process do not inherit it.
        unsetenv(var);
        EXPECT_FALSE(f.known);
        EXPECT_TRUE(FontSource().find(Font{"Arial", 10}).known);
    }
}

TEST(PaintFonts, FontconfigFindsWhatTheKnownFolderLacksOrGetsWrong) {
    const daypick::testing::TempFolder temp("daypick-paint-knownfonts");
    const std::filesystem::path& dir = temp.path();
    // Liberation Serif's file under Liberation Sans's name: not the family it should be.
    std::filesystem::copy_file(FontSource().find(Font{"Times New Roman", 10}).path,
                               dir / "LiberationSans-Regular.ttf");
    struct Case {
        const char* what;
        std::string folder;
    } cases[] = {
        {"no known folder", ""},
        {"a folder that does not exist", (dir / "none").string()},
        {"a folder whose file is another family", dir.string()},
    };
    Canvas reference;
    {
        Tree t = makeTree(3000, 600);
        add(*t.page, ObjClass::Text, "", {150, 150, 2500, 240}, textLook("Arial", 10, kBlack))
            .setValue(std::string("Select a date"));
        Painter p;
        p.paintPage(*t.root, nullptr, reference);
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Painter p;
        p.fonts().setKnownFolder(k.folder);
        FontFile f = p.fonts().find(Font{"Arial", 10});
        EXPECT_EQ(f.family, "Liberation Sans");
        Tree t = makeTree(3000, 600);
        add(*t.page, ObjClass::Text, "", {150, 150, 2500, 240}, textLook("Arial", 10, kBlack))
            .setValue(std::string("Select a date"));
        Canvas c;
        p.paintPage(*t.root, nullptr, c);
        EXPECT_EQ(c.argb, reference.argb);
    }
}

TEST(PaintFonts, SystemTextIsHeavierThanArialOfTheSameSize) {
    Ink system = labelInk("Select a date", "System", -1);
    Ink arial = labelInk("Select a date", "Arial", -1);
    // At least a quarter more ink, since System is drawn with the bold face. Multiplying before
    // dividing keeps the integer arithmetic from losing the quarter.
    EXPECT_GT(system.count, arial.count * 5 / 4);
}

// Returns the error text, or an empty string when painting succeeds. Other exception types are not
// caught, so an error of the wrong class fails the calling test.
std::string paintError(Painter& p, const std::string& face) {
    Tree t = makeTree(1500, 600);
    add(*t.page, ObjClass::Text, "", {0, 0, 1500, 300}, textLook(face, 10, kBlack))
        .setValue(std::string("Hello"));
    Canvas c;
    try {
        p.paintPage(*t.root, nullptr, c);
    } catch (const CannotShowError& e) {  // a missing resource, never the forms' failure guard
        return e.what();
    }
    return {};
}

TEST(PaintFonts, FontconfigThatCannotBeLoadedIsAnErrorNamingIt) {
    // fontconfig is loaded when a font is first looked up through it, so a system without it
    // (or with something else under its name) is found out there, as a missing resource.
    struct Case {
        // The first case fails when the library is opened, the second when a function is looked up
        // in it: zlib opens normally but has no FcInit. Both must end in the same kind of error.
        const char* what;
        const char* soname;
        const char* said;
    } cases[] = {
        {"no such library", "libdaypick-no-fontconfig.so.1", "libdaypick-no-fontconfig.so.1"},
        {"a library without fontconfig's functions", "libz.so.1", "libz.so.1 has no FcInit"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            loadFontconfig(k.soname);
            ADD_FAILURE() << k.soname << " was taken for fontconfig";
        } catch (const CannotShowError& e) {
            std::string msg = e.what();
            // rfind with position 0 tests for a beginning: it can only match at the start of the
            // message, and returns 0 if it does.
            EXPECT_EQ(msg.rfind("fontconfig cannot be loaded: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(k.said), std::string::npos) << msg;
        }
    }
}

TEST(PaintFonts, LoadedFontconfigFunctionsAreTheOnesNamed) {
    // A pattern built and read back through the table: a function bound under the wrong name
    // would not give the family back.
    const FontconfigLib& fc = fontconfig();
    FcPattern* p = fc.patternCreate();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(fc.patternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("Serif")));
    EXPECT_TRUE(fc.patternAddInteger(p, FC_WEIGHT, FC_WEIGHT_BOLD));
    FcChar8* family = nullptr;
    int weight = 0;
    // The string returned still belongs to the pattern: it is not freed here, and it must not be
    // read after patternDestroy.
    EXPECT_EQ(fc.patternGetString(p, FC_FAMILY, 0, &family), FcResultMatch);
    EXPECT_STREQ(reinterpret_cast<const char*>(family), "Serif");
    EXPECT_EQ(fc.patternGetInteger(p, FC_WEIGHT, 0, &weight), FcResultMatch);
    EXPECT_EQ(weight, FC_WEIGHT_BOLD);
    // No file was ever put into the pattern, so this must report no match. It shows that the
    // look-up goes by the name of the property and does not just hand back the one string there
    // is.
    EXPECT_EQ(fc.patternGetString(p, FC_FILE, 0, &family), FcResultNoMatch);
    fc.patternDestroy(p);
}

TEST(PaintFonts, MissingFontIsAnErrorNamingTheFontAndThePackage) {
    // Fontconfig with no font folders at all: nothing is installed.
    const daypick::testing::TempFolder temp("daypick-paint-nofonts");
    const std::filesystem::path& dir = temp.path();
    std::string conf = (dir / "fonts.conf").string();
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                        << "</cachedir></fontconfig>\n";
    Painter bare(PainterOptions{96, conf});
    for (const char* face : {"Arial", "System"}) {
        std::string e = paintError(bare, face);
        EXPECT_NE(e.find(face), std::string::npos) << e;
        EXPECT_NE(e.find("Liberation Sans"), std::string::npos) << e;
        EXPECT_NE(e.find("fonts-liberation2"), std::string::npos) << e;
    }
    // A face mapped to a family that is not installed, with the system's fonts.
    Painter p;
    p.fonts().setRule({"Arial", "Liberation Nonesuch", false, "fonts-nonesuch"});
    std::string e = paintError(p, "Arial");
    EXPECT_NE(e.find("Liberation Nonesuch"), std::string::npos) << e;
    EXPECT_NE(e.find("fonts-nonesuch"), std::string::npos) << e;
    // A face no rule knows is looked up by its own name and never replaced by another.
    e = paintError(p, "Old Roman Display");
    EXPECT_NE(e.find("Old Roman Display"), std::string::npos) << e;
    EXPECT_TRUE(paintError(p, "System").empty());
}

TEST(PaintFonts, RepaintRendersNoTextAgain) {
    DateField f;
    // A painter of its own, because the shared one may already hold these texts from other tests
    // and the counts would then start from an unknown state.
    Painter p;
    Canvas first, second;
    p.paintPage(*f.t.root, f.field, first);
    TextCache::Stats a = p.textStats();
    p.paintPage(*f.t.root, f.field, second);
    TextCache::Stats b = p.textStats();
    EXPECT_GT(a.textsRendered, 0u);
    // The counters only grow, so equal values before and after mean that the second painting took
    // all its texts from the cache.
    EXPECT_EQ(b.textsRendered, a.textsRendered);
    EXPECT_EQ(b.fontsOpened, a.fontsOpened);
    EXPECT_EQ(first.argb, second.argb);
    f.field->setValue(std::string("12/31/1999"));
    p.paintPage(*f.t.root, f.field, second);
    // Only the new value has to be rendered; the label "Date:" is still in the cache.
    EXPECT_EQ(p.textStats().textsRendered, a.textsRendered + 1);
}

// --- the desktop ------------------------------------------------------------------------------

struct Desk {
    // The view below refers to these trees by plain pointer. They are declared before it and so
    // outlive it, and a Desk must be kept while its view is in use.
    Tree a = makeTree(3000, 1500, kGrey), b = makeTree(1500, 1500, kYellow);
    DesktopView view;
    Desk() {
        // Forms are listed from the bottom up, so the second, active one lies over the first where
        // they overlap. Positions are in pixels, unlike the twips used within a page.
        view.forms.push_back(
            {a.root.get(), "Daypick Demonstration 1.02", nullptr, false, 8, 8, {}});
        view.forms.push_back({b.root.get(), "Daypick 1.03", nullptr, true, 150, 40, {}});
        view.status = "Ready";
    }
};

TEST(PaintDesktop, WindowsShowTheirPagesWholeWithTitleBars) {
    Desk d;
    Painter& p = painter();
    PixSize size = p.desktopSize(d.view);
    DesktopGeometry g = p.layout(d.view);
    ASSERT_EQ(g.windows.size(), 2u);
    EXPECT_EQ(g.width, size.w);
    EXPECT_EQ(g.height, size.h);
    Canvas c;
    p.paintDesktop(d.view, c);
    ASSERT_EQ(c.width, size.w);
    for (size_t i = 0; i < 2; ++i) {
        const WindowGeometry& w = g.windows[i];
        SCOPED_TRACE(i);
        // Intersecting with the workspace leaves the frame unchanged only if it lies wholly
        // inside. The same trick is used below for the page within its frame.
        EXPECT_TRUE(w.frame.intersect(g.workspace) == w.frame);
        EXPECT_EQ(w.frame.w, p.windowSize(*d.view.forms[i].root).w);
        PixSize page = p.pageSize(*d.view.forms[i].root);
        EXPECT_EQ(w.page.w, page.w);
        EXPECT_EQ(w.page.h, page.h);
        EXPECT_EQ(w.page.intersect(w.frame), w.page);
        EXPECT_LT(w.titleBar.y, w.page.y);
    }
    // The top window's page whole; the lower one's title bar inactive, the top one's active.
    EXPECT_EQ(inkOf(c, g.windows[1].page, kYellow).count,
              g.windows[1].page.w * g.windows[1].page.h);
    // Read near the right end of the title bar and one row down, away from the letters, to get the
    // bar's own colour: white when inactive, navy when active.
    EXPECT_PIXEL(c, g.windows[0].titleBar.x + g.windows[0].titleBar.w - 3,
                 g.windows[0].titleBar.y + 1, kWhite);
    EXPECT_PIXEL(c, g.windows[1].titleBar.x + g.windows[1].titleBar.w - 3,
                 g.windows[1].titleBar.y + 1, kNavy);
    EXPECT_GT(inkOf(c, g.windows[1].titleBar, kWhite).count, 20);  // the title's letters
    // The status line along the foot.
    EXPECT_EQ(g.statusLine.y + g.statusLine.h, c.height);
    EXPECT_GT(inkOf(c, g.statusLine, kBlack).count, 10);
}

TEST(PaintDesktop, HitTestFindsPagePointsInTwipsOnTheTopWindow) {
    Desk d;
    Painter& p = painter();
    DesktopGeometry g = p.layout(d.view);
    using Part = DesktopHit::Part;
    // Page points are returned in twips at the middle of the pixel: 10 pixels across are 10 x 15 +
    // 7 = 157, and 20 down are 307. The page of window 1 begins above window 0, so its first point
    // also shows that the upper window wins. A form of -1 means that no window was hit.
    struct Case {
        int x, y;
        Part part;
        int form, tx, ty;
    } cases[] = {
        // The top window's page origin, and a point where the windows overlap.
        {g.windows[1].page.x, g.windows[1].page.y, Part::Page, 1, 7, 7},
        {g.windows[1].page.x + 10, g.windows[1].page.y + 20, Part::Page, 1, 157, 307},
        {g.windows[0].page.x + 2, g.windows[0].page.y + 3, Part::Page, 0, 37, 52},
        {g.windows[1].titleBar.x + 30, g.windows[1].titleBar.y + 2, Part::TitleBar, 1, 0, 0},
        {g.windows[1].frame.x, g.windows[1].frame.y + 30, Part::WindowFrame, 1, 0, 0},
        {g.width - 2, g.workspace.y + g.workspace.h - 2, Part::Workspace, -1, 0, 0},
        {5, g.statusLine.y + 3, Part::StatusLine, -1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        DesktopHit h = p.hitTest(g, d.view, k.x, k.y);
        EXPECT_EQ(h.part, k.part);
        EXPECT_EQ(h.form, k.form);
        // The coordinates are compared only for hits on a page; the zeros in the other rows are
        // fillers.
        if (k.part == Part::Page) {
            EXPECT_EQ(h.x, k.tx);
            EXPECT_EQ(h.y, k.ty);
        }
    }
    // Where a new window goes: cascaded from the top one.
    auto [x, y] = p.placeWindow(d.view);
    EXPECT_GT(x, d.view.forms.back().x);
    EXPECT_GT(y, d.view.forms.back().y);
}

TEST(PaintDesktop, MenuBarAndDropDowns) {
    Desk d;
    Painter& p = painter();
    const auto& menus = hostMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].title, "File");
    EXPECT_EQ(menus[1].title, "Edit");
    EXPECT_EQ(menuForLetter(menus, 'f'), 0);
    EXPECT_EQ(menuForLetter(menus, 'E'), 1);
    EXPECT_EQ(menuForLetter(menus, 'x'), -1);
    using Part = DesktopHit::Part;
    struct Case {
        int menu;
        std::vector<int> ids;
    } cases[] = {
        {0, {MenuFileExit}},
        {1, {MenuEditCut, MenuEditCopy, MenuEditPaste, MenuEditDelete}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(menus[static_cast<size_t>(k.menu)].title);
        d.view.openMenu = k.menu;
        d.view.menuItem = static_cast<int>(k.ids.size()) - 1;
        DesktopGeometry g = p.layout(d.view);
        const MenuGeometry& m = g.menus[static_cast<size_t>(k.menu)];
        EXPECT_EQ(m.title.intersect(g.menuBar), m.title);
        DesktopHit title = p.hitTest(g, d.view, m.title.x + 2, m.title.y + 2);
        EXPECT_EQ(title.part, Part::MenuTitle);
        EXPECT_EQ(title.menu, k.menu);
        ASSERT_EQ(m.items.size(), k.ids.size());
        for (size_t i = 0; i < k.ids.size(); ++i) {
            const PixRect& r = m.items[i].rect;
            DesktopHit h = p.hitTest(g, d.view, r.x + r.w / 2, r.y + r.h / 2);
            EXPECT_EQ(h.part, Part::MenuItem);
            EXPECT_EQ(h.menuId, k.ids[i]);
            EXPECT_EQ(h.item, static_cast<int>(i));
        }
        Canvas c;
        p.paintDesktop(d.view, c);
        // The open title and the highlighted item are dark blue, the other items white.
        EXPECT_GT(inkOf(c, m.title, kNavy).count, m.title.w * m.title.h / 2);
        EXPECT_GT(inkOf(c, m.items.back().rect, kNavy).count, 0);
        if (m.items.size() > 1) {
            EXPECT_EQ(inkOf(c, m.items[0].rect, kNavy).count, 0);
        }
        EXPECT_GT(inkOf(c, m.items[0].rect, kBlack).count + inkOf(c, m.items[0].rect, kWhite).count,
                  0);
    }
    EXPECT_LT(p.layout(d.view).menus[0].title.x, p.layout(d.view).menus[1].title.x);
}

TEST(PaintDesktop, MenuTitlesUnderlineTheirFirstLetter) {
    Desk d;
    Painter& p = painter();
    DesktopGeometry g = p.layout(d.view);
    Canvas c;
    p.paintDesktop(d.view, c);
    for (const MenuGeometry& m : g.menus) {
        PixRect inner{m.title.x, m.title.y, m.title.w, m.title.h - 1};
        // "File" and "Edit" have no letters that reach below the baseline, so the lowest black row
        // can only be the underline. A title with a g or p would need another way to find it.
        Ink ink = inkOf(c, inner, kBlack);
        ASSERT_GT(ink.count, 0);
        // The lowest row of ink is the underline: a run under the first letter only.
        Ink bottom = inkOf(c, {inner.x, ink.y1, inner.w, 1}, kBlack);
        EXPECT_GE(bottom.count, 4);
        // The count equals the distance between the ends only if the row has no gaps, which makes
        // it a single stroke. That it ends in the left half of the title places it under the first
        // letter.
        EXPECT_EQ(bottom.count, bottom.x1 - bottom.x0 + 1);
        EXPECT_LT(bottom.x1, ink.x0 + (ink.x1 - ink.x0) / 2);
    }
}

TEST(PaintDesktop, MessageBoxesCentredWithTheirIcons) {
    struct Case {
        // Each kind has its own ground colour, and `absent` is that of the other kind, so mixed-up
        // icons are caught.
        MsgKind kind;
        Color ground, absent;
    } cases[] = {{MsgKind::Stop, kRed, kBlue}, {MsgKind::Info, kBlue, kRed}};
    for (const Case& k : cases) {
        Desk d;
        d.view.box = MessageBoxView{k.kind, "Error", "Bad date\nSecond line"};
        Painter& p = painter();
        DesktopGeometry g = p.layout(d.view);
        ASSERT_TRUE(g.box.has_value());
        const MessageBoxGeometry& b = *g.box;
        EXPECT_NEAR(b.frame.x + b.frame.w / 2.0, g.width / 2.0, 1.0);
        EXPECT_NEAR(b.frame.y + b.frame.h / 2.0, g.height / 2.0, 1.0);
        for (const PixRect* r : {&b.icon, &b.text, &b.ok}) EXPECT_EQ(r->intersect(b.client), *r);
        // The button lies within the box, so the hit test has to try it first; a point of the box
        // beside it gives plain Box.
        EXPECT_EQ(p.hitTest(g, d.view, b.ok.x + 3, b.ok.y + 3).part, DesktopHit::Part::BoxOk);
        EXPECT_EQ(p.hitTest(g, d.view, b.client.x + 1, b.client.y + 1).part, DesktopHit::Part::Box);
        Canvas c;
        p.paintDesktop(d.view, c);
        Ink ground = inkOf(c, b.icon, k.ground), white = inkOf(c, b.icon, kWhite);
        EXPECT_GT(ground.count, 300);
        EXPECT_GT(white.count, 40);
        EXPECT_EQ(inkOf(c, b.icon, k.absent).count, 0);
        // A round icon: its corners stay the box's grey.
        EXPECT_PIXEL(c, b.icon.x, b.icon.y, kGrey);
        // Two lines of text, and the OK label.
        Ink text = inkOf(c, b.text, kBlack);
        // Ink spread over more than 15 rows is more than one line of text can reach, so the
        // newline in the message really started a second line.
        EXPECT_GT(text.y1 - text.y0, 15);
        EXPECT_GT(inkOf(c, b.ok.inset(5), kBlack).count, 20);
    }
}

TEST(PaintDesktop, MousePointerShapes) {
    struct Case {
        MouseShape shape;
        // The arrow's tip is the pointer's place itself, while the wait shape extends above it,
        // with a black pixel 7 rows higher.
        int dx, dy;  // a black pixel relative to the pointer's place
    } cases[] = {{MouseShape::Arrow, 0, 0}, {MouseShape::Wait, 0, -7}};
    for (const Case& k : cases) {
        Desk d;
        d.view.shape = k.shape;
        Canvas plain, with;
        // Painted before a pointer position is set, so this desktop has no pointer and serves for
        // comparison.
        painter().paintDesktop(d.view, plain);
        d.view.pointerX = 60;
        d.view.pointerY = 100;
        painter().paintDesktop(d.view, with);
        EXPECT_PIXEL(with, 60 + k.dx, 100 + k.dy, kBlack);
        int changed = 0;
        // Counts the pixels that differ. The lower limit shows that a real shape was drawn and not
        // just a dot, and the upper one that the rest of the desktop was left alone.
        for (size_t i = 0; i < with.argb.size(); ++i) changed += with.argb[i] != plain.argb[i];
        EXPECT_GT(changed, 30);
        EXPECT_LT(changed, 400);
    }
}

TEST(PaintDesktop, TwiceTheDpiDoublesTheDesktop) {
    Desk d;
    PixSize a = painter(96).desktopSize(d.view);
    // Window positions are pixels and do not grow with the DPI on their own. Without this step the
    // desktop would come out less than twice as large.
    for (auto& f : d.view.forms) f.x *= 2, f.y *= 2;
    PixSize b = painter(192).desktopSize(d.view);
    EXPECT_EQ(b.w, 2 * a.w);
    EXPECT_EQ(b.h, 2 * a.h);
}

// --- PNG output -------------------------------------------------------------------------------

TEST(PaintPng, SavedFileReadsBackPixelForPixel) {
    DateField f;
    Canvas c = paint(f.t, f.field);
    const daypick::testing::TempFolder temp("daypick-paint-roundtrip");
    const std::string path = (temp / "roundtrip.png").string();
    savePng(c, path);
    Canvas back = loadPng(path);
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.argb, c.argb);
}

TEST(PaintPng, UnwritablePathIsAnErrorNamingIt) {
    Canvas c;
    c.resize(4, 4, kRed);
    try {
        savePng(c, "/nonexistent-folder/x.png");
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.png"), std::string::npos);
    }
    // Reading from the same place has to fail with the same type of error, and not return an empty
    // canvas.
    EXPECT_THROW(loadPng("/nonexistent-folder/x.png"), HostError);
}

// A PNG whose header declares another size than the pixels it carries: the reader refuses it
// before it allocates for the declared size.
TEST(PaintPng, ForgedHeaderSizeIsRefusedWithoutAllocatingIt) {
    auto crc32 = [](const std::uint8_t* p, size_t n) {
        std::uint32_t c = 0xffffffffu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    auto put32 = [](std::uint8_t* p, std::uint32_t v) {
        p[0] = std::uint8_t(v >> 24), p[1] = std::uint8_t(v >> 16), p[2] = std::uint8_t(v >> 8),
        p[3] = std::uint8_t(v);
    };
    Canvas c;
    c.resize(2, 2, kRed);
    const daypick::testing::TempFolder temp("daypick-forged");
    const std::string path = (temp / "forged.png").string();
    struct Case {
        std::uint32_t w, h;
        const char* why;
    };
    for (Case k :
         {Case{65535, 65535, "out of range"}, Case{16384, 16384, "shorter than the header"},
          Case{3, 2, "damaged image data"}}) {
        savePng(c, path);
        std::vector<std::uint8_t> bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // The IHDR chunk follows the 8-byte signature: length, type, 13 bytes of body, CRC.
        put32(&bytes[16], k.w);
        put32(&bytes[20], k.h);
        put32(&bytes[29], crc32(&bytes[12], 17));
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        try {
            loadPng(path);
            ADD_FAILURE() << k.w << " x " << k.h << " read";
        } catch (const HostError& e) {
            EXPECT_NE(std::string(e.what()).find(k.why), std::string::npos) << e.what();
        }
    }
}

// --- a live host ------------------------------------------------------------------------------

TEST(PaintLiveHost, DesktopViewShowsTheOpenFormsTopmostActive) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar demo(host), picker(host);
    ASSERT_TRUE(demo.open("DaypickDemo")) << host.errorMessage();
    DesktopView one = desktopView(host, {});
    ASSERT_EQ(one.forms.size(), 1u);
    EXPECT_EQ(one.forms[0].title, "Daypick Demonstration 1.02");
    EXPECT_TRUE(one.forms[0].active);
    EXPECT_EQ(one.forms[0].root, &demo.form()->root());

    picker.declare(daypick::picker::kSetDefaults, daypick::picker::setDefaultsSignature());
    ASSERT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
    picker.call("SetDefaults", {Date::fromYMD(1993, 7, 4), std::string("Pick a day")});
    Form& pick = *picker.form();
    const WindowPlaces places{{pick.id(), {40, 30}}};
    DesktopView two = desktopView(host, places, MessageBoxView{MsgKind::Info, "Daypick", "Hello"});
    ASSERT_EQ(two.forms.size(), 2u);
    EXPECT_FALSE(two.forms[0].active);
    EXPECT_TRUE(two.forms[1].active);
    EXPECT_EQ(two.forms[1].focus, pick.focus());
    EXPECT_EQ(two.forms[1].x, 40);
    EXPECT_EQ(two.forms[1].y, 30);
    EXPECT_EQ(two.status, host.status());
    EXPECT_EQ(two.shape, host.mouseShape());
    ASSERT_TRUE(two.box.has_value());
    EXPECT_EQ(two.box->text, "Hello");

    // The focused day cell shows dark blue on the desktop, inside the picker's window.
    two.box.reset();
    Canvas c;
    painter().paintDesktop(two, c);
    DesktopGeometry g = painter().layout(two, c.width, c.height);
    ASSERT_NE(pick.focus(), nullptr);
    PixRect cell = painter().px(pick.focus()->pageRect());
    cell.x += g.windows[1].page.x;
    cell.y += g.windows[1].page.y;
    EXPECT_GT(inkOf(c, cell.inset(1), kNavy).count, 100);

    // The form alone, as a PNG file, is its page pixel for pixel.
    const daypick::testing::TempFolder temp("daypick-paint-live");
    const std::string path = (temp / "live.png").string();
    renderFormPng(painter(), pick, path);
    Canvas page, file = loadPng(path);
    painter().paintPage(pick.root(), pick.focus(), page);
    EXPECT_EQ(file.argb, page.argb);
}

// --- the picker's stored layout ---------------------------------------------------------------

class PickerLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test reads the layout afresh, so tests may show, hide and change objects without
        // affecting each other.
        layout = readLayout(std::string(DAYPICK_SOURCE_DIR) + "/picker/DAYPICK.json");
        box = findByName(*layout.root, "boxCal");
        ASSERT_NE(box, nullptr);
    }
    Object& get(const std::string& name) {
        Object* o = findByName(*layout.root, name);
        // Throwing ends the test with the name of the missing object, where a null pointer would
        // crash the whole program.
        if (!o) throw HostError("no object " + name);
        return *o;
    }
    Canvas paintIt() {
        Canvas c;
        painter().paintPage(*layout.root, nullptr, c);
        return c;
    }
    // Twips on the page to pixels at 96 DPI, worked out here from the stated positions.
    static int px(int twips) { return (twips + 7) / 15; }
    Layout layout;
    // Points into the tree that `layout` owns.
    Object* box = nullptr;
};

// The stated geometry: boxCal at 105, 870 on the page, grpDays at 90, 448 in it.
constexpr int kBoxX = 105, kBoxY = 870, kGrpX = 90, kGrpY = 448;
// Most columns are 358 twips apart, but the step from the fourth to the fifth is 373. The
// positions therefore come from a table and cannot be worked out from the column number.
constexpr int kColumnX[7] = {0, 358, 716, 1074, 1447, 1805, 2163};

TEST_F(PickerLayout, PageIsShownWholeAt96Dpi) {
    Canvas c = paintIt();
    EXPECT_EQ(c.width, 191);
    EXPECT_EQ(c.height, 281);
}

TEST_F(PickerLayout, EveryDayCellFrameIsWhereTheLayoutPutsIt) {
    // Hidden cells are not painted, so all are switched on first. 37 is the largest number a month
    // can need: 31 days after 6 empty cells when it begins on a Saturday.
    for (int n = 1; n <= 37; ++n) get("Day" + std::to_string(n)).setVisible(true);
    Canvas c = paintIt();
    for (int n = 1; n <= 37; ++n) {
        SCOPED_TRACE("Day" + std::to_string(n));
        // Cells are numbered from 1, row by row: Day9 is in row 1, column 1, counted from 0.
        int row = (n - 1) / 7, col = (n - 1) % 7;
        int x = px(kBoxX + kGrpX + kColumnX[col]), y = px(kBoxY + kGrpY + row * 330);
        // The width is the difference of two rounded edges, as the painter has it: Day1 runs from
        // 195 twips, pixel 13, to 525, pixel 35, which makes 22.
        PixRect r{x, y, px(kBoxX + kGrpX + kColumnX[col] + 330) - x, 20};
        EXPECT_EQ(r.w, 22);
        expectFrame(c, r, 1, kWhite, kDark);
        EXPECT_EQ(inkOf(c, r.inset(1), kGrey).count, 20 * 18);  // transparent: the box's grey
        EXPECT_EQ(painter().px(get("Day" + std::to_string(n)).pageRect()), r);
    }
}

TEST_F(PickerLayout, WeekdayHeadersWhiteOnBlackAboveTheirColumns) {
    const char* names[7] = {"txtSun", "txtMon", "txtTue", "txtWed", "txtThu", "txtFri", "txtSat"};
    const char* letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    Canvas c = paintIt();
    int lastX = -1;
    for (int col = 0; col < 7; ++col) {
        SCOPED_TRACE(names[col]);
        Object& h = get(names[col]);
        EXPECT_EQ(h.value(), letters[col]);
        int x = px(kBoxX + kGrpX + kColumnX[col]), y = px(kBoxY + 75);
        PixRect r{x, y, px(kBoxX + kGrpX + kColumnX[col] + 330) - x, 20};
        EXPECT_EQ(painter().px(h.pageRect()), r);
        // Compared with a cell of the second row, so that a header out of line with its column is
        // noticed.
        EXPECT_EQ(painter().px(get("Day" + std::to_string(8 + col)).pageRect()).x, r.x);
        expectFrame(c, r, 1, kWhite, kDark);
        Ink black = inkOf(c, r.inset(1), kBlack), white = inkOf(c, r.inset(1), kWhite);
        EXPECT_GT(white.count, 10);
        EXPECT_EQ(black.count + white.count, 20 * 18);
        EXPECT_NEAR((white.x0 + white.x1) / 2.0, r.x + r.w / 2.0, 1.5);
        EXPECT_GT(r.x, lastX);
        lastX = r.x;
    }
}

// Whether picture pixel (x, y) of a VCR button is black: triangles 4 columns wide over rows 1
// to 7, the upright edge in column `edge`, the point (row 4) in column `point`.
bool onTriangle(int x, int y, const std::vector<std::pair<int, int>>& triangles) {
    if (y < 1 || y > 7) return false;
    // The number of black columns in this row: 1 in row 1, 4 in row 4, and 1 again in row 7. It
    // grows from the upright edge towards the point, so with edge 5 and point 2 row 4 covers
    // columns 2 to 5 and row 1 only column 5.
    int width = 4 - std::abs(y - 4);
    for (auto [edge, point] : triangles) {
        int lo = point < edge ? edge - width + 1 : edge,
            hi = point < edge ? edge : edge + width - 1;
        if (x >= lo && x <= hi) return true;
    }
    return false;
}

TEST_F(PickerLayout, VcrPicturesPixelExactInRaisedTwoPixelFrames) {
    struct Case {
        // Triangles are given as edge and point. A point left of the edge means back and one to
        // the right means forward; the year buttons have two triangles and are therefore wider.
        std::string name;
        int x, w, pictureW;
        std::vector<std::pair<int, int>> triangles;
    } cases[] = {
        {"bmpYrBack", 60, 255, 13, {{5, 2}, {10, 7}}},
        {"bmpMthBack", 360, 195, 9, {{5, 2}}},
        {"bmpMthFwd", 2130, 195, 9, {{3, 6}}},
        {"bmpYrFwd", 2355, 255, 13, {{2, 5}, {7, 10}}},
    };
    for (bool pressed : {false, true}) {
        for (const Case& k : cases)
            get(k.name).setFrameStyle(pressed ? Inside3DFrame : Outside3DFrame);
        Canvas c = paintIt();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name + (pressed ? " pressed" : " at rest"));
            // At 96 DPI the widths divide evenly: 255 twips are 17 pixels and 195 are 13, which is
            // the picture and two pixels of frame on each side.
            PixRect r{px(kBoxX + k.x), px(kBoxY + 2505), k.w / 15, 13};
            EXPECT_EQ(painter().px(get(k.name).pageRect()), r);
            expectFrame(c, r, 2, pressed ? kDark : kWhite, pressed ? kWhite : kDark);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < k.pictureW; ++x)
                    EXPECT_PIXEL(c, r.x + 2 + x, r.y + 2 + y,
                                 onTriangle(x, y, k.triangles) ? kBlack : kGrey);
        }
    }
}

TEST_F(PickerLayout, CreditsPanelHidesTheCalendarButAOnePixelStrip) {
    Object& credits = get("txtCredits");
    credits.setVisible(true);
    PixRect b = painter().px(box->pageRect());
    // The panel has the size of the box but sits one pixel further left and lower. It therefore
    // leaves the box's top row and rightmost column uncovered, and these are the strip.
    EXPECT_EQ(painter().px(credits.pageRect()), (PixRect{b.x - 1, b.y + 1, b.w, b.h}));
    Canvas before = paintIt();
    // Change everything the calendar box shows: no pixel of the box may change.
    for (int n = 1; n <= 37; ++n) {
        // Half the days are hidden and all get new text, so a single pixel that showed through the
        // panel would differ between the two pictures.
        Object& d = get("Day" + std::to_string(n));
        d.setVisible(n % 2 == 0);
        d.setValue(std::to_string(n));
    }
    get("txtMthYr").setValue(std::string("December 2099"));
    get("bmpYrFwd").setFrameStyle(Inside3DFrame);
    get("txtSun").setVisible(false);
    Canvas after = paintIt();
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            ASSERT_EQ(before.pixel(x, y), after.pixel(x, y)) << "at pixel " << x << "," << y;
    // The strip along the top and the right edge is the box's own sunken frame.
    for (int x = b.x; x < b.x + b.w - 1; ++x) EXPECT_PIXEL(before, x, b.y, kDark);
    for (int y = b.y; y < b.y + b.h; ++y) EXPECT_PIXEL(before, b.x + b.w - 1, y, kWhite);
    // Inside the strip the panel's own sunken frame begins.
    EXPECT_PIXEL(before, b.x + 1, b.y + 1, kDark);
    // The panel's last column, b.x - 1 + b.w - 1, is one left of the box's own last column. Both
    // are white, being the light sides of two sunken frames.
    EXPECT_PIXEL(before, b.x + b.w - 2, b.y + 5, kWhite);
    // The prompt line, the date field and the buttons stay in view.
    for (const char* name : {"txtPrompt", "fldDate", "btnOk", "btnCancel"}) {
        PixRect r = painter().px(get(name).pageRect());
        EXPECT_TRUE(r.intersect(painter().px(credits.pageRect())).empty()) << name;
    }
}

TEST_F(PickerLayout, LabelsUnderlineExactlyTheirHotKeyLetters) {
    struct Case {
        std::string owner, text;
        int underline;
    } cases[] = {
        {"fldDate", "Date:", 1},
        {"btnOk", "Ok", 0},
        {"btnCancel", "Cancel", 0},
        {"btnCalendar", "Calendar", -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.owner);
        // Checks the stored layout and not the picture; that an index is drawn under the right
        // letter is tested with the hand-built labels above. -1 stands for a caption without an
        // underline.
        Object* label = get(k.owner).childOfClass(ObjClass::Text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->value(), k.text);
        EXPECT_EQ(label->look().underline, k.underline);
    }
}

}  // namespace
}  // namespace daypick::host

namespace daypick::host {
namespace {

// The lines a painter drew on the picker's page, open on 12/25/1994 at `scale`, its
// buttons captioned `ok` and `cancel`, as the programs open it.
std::vector<std::string> pickerTextsAt(int scale, const std::string& ok,
                                       const std::string& cancel) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar picker(host);
    // A failure is thrown, because the fatal assertions of GoogleTest can only be used in
    // functions that return nothing.
    if (!daypick::openPicker(picker, {Date::fromYMD(1994, 12, 25), "", ok, cancel}))
        throw HostError(host.errorMessage());
    Painter p(96 * scale);
    std::vector<DrawnText> drawn;
    // From here on the painter notes each text it draws in this vector, in the form shown, with
    // any ellipsis. It must be set before painting, and the vector must stay alive until painting
    // is done.
    p.recordTexts(&drawn);
    Canvas c;
    p.paintPage(picker.form()->root(), nullptr, c);
    std::vector<std::string> texts;
    for (const DrawnText& d : drawn) texts.push_back(d.text);
    picker.close();
    return texts;
}

bool drew(const std::vector<std::string>& texts, const std::string& t) {
    // Compares whole texts, so a caption that was cut and ends in an ellipsis does not count as
    // drawn.
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Hinted glyphs grow a little faster than the DPI, so a caption that just fits its box at 96
// DPI must still be shown whole at 2, 3 and 4 times; one cut at 96 DPI is cut the same way.
TEST(PaintScaledText, CaptionsShowTheSameWordsAtEveryScale) {
    // The prompt is passed empty, and "Select a date" is what the picker then shows. The third
    // case has a caption that is too long for its button, so `whole` leaves it out.
    struct Case {
        std::string ok, cancel;
        std::vector<std::string> whole;  // shown uncut at every scale
    } cases[] = {
        {"Ok", "Cancel", {"Ok", "Cancel", "Date:", "Select a date", "December 1994"}},
        {"Accept", "Cancel", {"Accept", "Cancel", "Date:"}},
        {"Ok", "Abbrechen bitte", {"Ok", "Date:"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ok + " / " + k.cancel);
        const std::vector<std::string> atOne = pickerTextsAt(1, k.ok, k.cancel);
        for (int scale = 1; scale <= 4; ++scale) {
            SCOPED_TRACE("scale " + std::to_string(scale));
            const std::vector<std::string> texts =
                scale == 1 ? atOne : pickerTextsAt(scale, k.ok, k.cancel);
            for (const std::string& t : k.whole) EXPECT_TRUE(drew(texts, t)) << t;
            // The complete lists are compared, order included, so a text cut at a different word
            // at one scale fails even if it is not in `whole`. At scale 1 the list is compared
            // with itself, and only the check above says anything.
            EXPECT_EQ(texts, atOne);
        }
    }
    // A caption too long for its button is cut, with its ellipsis.
    EXPECT_TRUE(drew(pickerTextsAt(3, "Ok", "Abbrechen bitte"), "Abbr\u2026"));
}

// The status line goes on over further lines where the desktop is narrower than its text:
// every word is drawn, no line is wider than the desktop, and the line grows by a line's skip.
TEST(PaintScaledText, StatusLineWrapsWhole) {
    const std::string status = "Daypick 1.03 - pick a day with the mouse or the keys";
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Painter p(96 * scale);
        DesktopView shortView;
        shortView.status = "Ready";
        const PixSize one = p.desktopSize(shortView);
        std::vector<DrawnText> drawn;
        p.recordTexts(&drawn);
        DesktopView view;
        view.status = status + " of the whole desktop, and a few words more";
        Canvas c;
        p.paintDesktop(view, c);
        EXPECT_GT(c.height, one.h);
        const DesktopGeometry g = p.layout(view);
        std::string joined;
        for (const DrawnText& d : drawn) {
            if (d.at.y < g.statusLine.y) continue;
            EXPECT_EQ(d.text.find("\u2026"), std::string::npos) << d.text;
            EXPECT_LE(d.at.x + d.at.w, c.width);
            joined += (joined.empty() ? "" : " ") + d.text;
        }
        EXPECT_EQ(joined, view.status);
    }
}

// The picker's prompt, wrapping: a prompt longer than its line goes on over a second line,
// the form grows by it and what is below moves down; a short one changes nothing; a least
// size widens the page and the prompt's line, so the peers' example fits on one line.
TEST(PaintText, AWrappingPromptShowsWholeAndGrowsItsForm) {
    struct Case {
        std::string prompt;
        int leastW;  // pixels of the window; 0: as stored
        std::size_t lines;
    };
    const Case cases[] = {
        {"Select a date", 0, 1},
        {"Click on a date to select that date.", 0, 2},
        {"Click on a date to select that date, then press Enter to print it.", 0, 3},
        {"Click on a date to select that date.", 600, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prompt + " at " + std::to_string(k.leastW));
        Tree t = makeTree(2859, 1200);
        Look l = textLook("System", 10, kBlack, Align::Center);
        l.wrap = true;
        Object& txt = add(*t.page, ObjClass::Text, "txtPrompt", {105, 75, 2655, 255}, l);
        Object& below = add(*t.page, ObjClass::Box, "boxBelow", {105, 870, 2655, 200}, {});
        txt.setValue(k.prompt);
        Painter& p = painter();
        for (int again = 0; again < 2; ++again) p.fitForm(*t.root, k.leastW, 0);
        EXPECT_EQ(txt.rect().h > 255, k.lines > 1);
        EXPECT_EQ(below.rect().y - 870, txt.rect().h - 255);
        EXPECT_EQ(t.page->rect().h - 1200, txt.rect().h - 255);
        if (k.leastW) {
            // The whole window is as wide as asked: the form where the desktop puts it first.
            DesktopView v;
            FormView fv;
            fv.root = t.root.get();
            std::tie(fv.x, fv.y) = p.placeWindow(v);
            v.forms.push_back(fv);
            EXPECT_GE(p.desktopSize(v).w, k.leastW);
            EXPECT_LE(p.desktopSize(v).w, k.leastW + 1);
            EXPECT_GT(txt.rect().w, 2655);
        } else {
            EXPECT_EQ(t.page->rect().w, 2859);
        }
        std::vector<DrawnText> drawn;
        p.recordTexts(&drawn);
        Canvas c;
        p.paintPage(*t.root, nullptr, c);
        p.recordTexts(nullptr);
        std::string joined;
        for (const DrawnText& d : drawn) {
            EXPECT_EQ(d.text.find("\u2026"), std::string::npos) << d.text;
            joined += (joined.empty() ? "" : " ") + d.text;
        }
        EXPECT_EQ(drawn.size(), k.lines);
        EXPECT_EQ(joined, k.prompt);
    }
}

// Lines broken after whole words, inside a word only when it alone is too wide.
TEST(PaintText, WrapLinesBreaksAfterWholeWords) {
    auto letters = [](std::string_view s) { return static_cast<int>(s.size()); };
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", 10, {"fits"}},
        {"", 5, {""}},
        {"one two three", 7, {"one two", "three"}},
        {"one  two", 4, {"one", "two"}},
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
        {"a\nb c", 10, {"a", "b c"}},
    };
    for (const Case& k : cases) EXPECT_EQ(wrapLines(k.text, k.width, letters), k.lines) << k.text;
}

}  // namespace
}  // namespace daypick::host
