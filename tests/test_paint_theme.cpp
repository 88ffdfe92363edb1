// The painter's themes: light paints every colour as it is; dark maps the light look's
// colours by their part, with text readable on its backgrounds (WCAG AA, 4.5:1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/script/script.h"
#include "embed/picker_call.h"
#include "host/host.h"
#include "paint/canvas.h"
#include "paint/painter.h"
#include "paint/palette.h"

namespace daypick::host {
namespace {

constexpr Color kYellow{255, 255, 0};
constexpr ColorRole kRoles[] = {ColorRole::Fill, ColorRole::Ink, ColorRole::Edge,
                                ColorRole::Picture};

std::string show(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

double luminance(Color c) {
    return (contrastRatio(c, colors::kBlack) * 0.05) - 0.05;  // from L + 0.05 over black's 0.05
}

TEST(ThemePalette, ContrastRatioAsWcagDefinesIt) {
    EXPECT_DOUBLE_EQ(contrastRatio(colors::kBlack, colors::kWhite), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(colors::kWhite, colors::kBlack), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(colors::kFace, colors::kFace), 1.0);
    EXPECT_NEAR(contrastRatio(colors::kShadow, colors::kWhite), 3.95, 0.01);
    EXPECT_NEAR(contrastRatio(colors::kBlue, colors::kWhite), 8.59, 0.01);
}

TEST(ThemePalette, LightPaintsEveryColourAsItIs) {
    const Color samples[] = {colors::kBlack,  colors::kWhite, colors::kFace,
                             colors::kShadow, colors::kNavy,  colors::kRed,
                             colors::kBlue,   kYellow,        Color{1, 2, 3}};
    for (ColorRole role : kRoles)
        for (Color c : samples) EXPECT_EQ(show(themed(Theme::Light, role, c)), show(c));
}

// Every text colour of the stored forms and of the desktop on each background it is drawn on,
// in the dark theme.
TEST(ThemePalette, DarkTextReachesAaOnItsBackgrounds) {
    struct Pair {
        const char* where;
        Color ink, fill;
        double least;
    } pairs[] = {
        {"page and field text, menu bar, inactive title", colors::kBlack, colors::kWhite, 4.5},
        {"day cells, buttons, status line, message box", colors::kBlack, colors::kFace, 4.5},
        {"selection, focused day, active title, open menu", colors::kWhite, colors::kNavy, 4.5},
        {"weekday headers", colors::kWhite, colors::kBlack, 4.5},
        {"red text on the page", colors::kRed, colors::kWhite, 4.5},
        {"red text on a day cell", colors::kRed, colors::kFace, 4.5},
        {"blue text on the page", colors::kBlue, colors::kWhite, 4.5},
        {"blue text on a cell", colors::kBlue, colors::kFace, 4.5},
        {"the demonstration's heading", kYellow, colors::kNavy, 4.5},
        // Dimmed text needs no AA, yet stays legible.
        {"dimmed days and menu items", colors::kShadow, colors::kFace, 3.0},
        {"dimmed on the page", colors::kShadow, colors::kWhite, 3.0},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.where);
        const Color ink = themed(Theme::Dark, ColorRole::Ink, p.ink),
                    fill = themed(Theme::Dark, ColorRole::Fill, p.fill);
        EXPECT_GE(contrastRatio(ink, fill), p.least) << show(ink) << " on " << show(fill);
        // A dark theme: the background is the darker of the two.
        EXPECT_LT(luminance(fill), luminance(ink)) << show(ink) << " on " << show(fill);
    }
}

// The backgrounds are dark, and the selection stands out from the cells it is among.
TEST(ThemePalette, DarkBackgroundsAndAVisibleSelection) {
    for (Color light : {colors::kWhite, colors::kFace, colors::kShadow}) {
        SCOPED_TRACE(show(light));
        EXPECT_LT(luminance(themed(Theme::Dark, ColorRole::Fill, light)), 0.06);
    }
    const Color selection = themed(Theme::Dark, ColorRole::Fill, colors::kNavy);
    EXPECT_GE(contrastRatio(selection, themed(Theme::Dark, ColorRole::Fill, colors::kFace)), 2.0);
    EXPECT_GE(contrastRatio(selection, themed(Theme::Dark, ColorRole::Fill, colors::kWhite)), 3.0);
    // The focus rectangle and the caret are ink: light on every background.
    const Color focus = themed(Theme::Dark, ColorRole::Ink, colors::kBlack);
    for (Color light : {colors::kWhite, colors::kFace})
        EXPECT_GE(contrastRatio(focus, themed(Theme::Dark, ColorRole::Fill, light)), 4.5);
    // A picture's black strokes are drawn light on its dark ground.
    EXPECT_GE(contrastRatio(themed(Theme::Dark, ColorRole::Picture, colors::kBlack),
                            themed(Theme::Dark, ColorRole::Picture, colors::kFace)),
              4.5);
}

// The picker's page as the programs open it on 12/25/1994, focused, in `theme`.
Canvas pickerPage(Theme theme) {
    ScriptBackend script;
    Host host(script);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    FormVar picker(host);
    if (!daypick::openPicker(picker, {Date::fromYMD(1994, 12, 25), "", "", ""}))
        throw HostError(host.errorMessage());
    Painter p(PainterOptions{96, {}, theme});
    Canvas c;
    p.paintPage(picker.form()->root(), picker.form()->focus(), c);
    picker.close();
    return c;
}

// The dark page is the light one with each pixel mapped: nothing is painted past the theme,
// most of it is dark, and the focused day is in the selection's colour.
TEST(ThemePaint, DarkPickerIsTheLightOneMapped) {
    const Canvas light = pickerPage(Theme::Light), dark = pickerPage(Theme::Dark);
    ASSERT_EQ(light.width, dark.width);
    ASSERT_EQ(light.height, dark.height);
    int unmapped = 0, bright = 0, selection = 0, lightSelection = 0, text = 0;
    const Color selected = themed(Theme::Dark, ColorRole::Fill, colors::kNavy),
                ink = themed(Theme::Dark, ColorRole::Ink, colors::kBlack);
    for (int y = 0; y < light.height; ++y)
        for (int x = 0; x < light.width; ++x) {
            const Color l = light.at(x, y), d = dark.at(x, y);
            bool mapped = false;
            for (ColorRole role : kRoles) mapped = mapped || themed(Theme::Dark, role, l) == d;
            if (!mapped && ++unmapped <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << show(l) << " became " << show(d);
            if (luminance(d) > 0.4) ++bright;
            if (d == selected) ++selection;
            if (l == colors::kNavy) ++lightSelection;
            if (d == ink) ++text;
        }
    EXPECT_EQ(unmapped, 0);
    EXPECT_LT(bright, light.width * light.height / 5) << "the page is mostly dark";
    EXPECT_GT(lightSelection, 100) << "the light page shows its focused day";
    EXPECT_GT(selection, lightSelection / 2) << "and so does the dark one";
    EXPECT_GT(text, 500) << "the black text and the pictures' strokes are drawn light";
}

}  // namespace
}  // namespace daypick::host
