// The window backend: frame differences, key names, and SDL events turned into the host's input,
// its menus, message boxes and frames, on SDL's dummy video driver (no display).
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/window/frame_diff.h"
#include "backends/window/window.h"
#include "backends/window/window_keys.h"
#include "host/host.h"
#include "host/text_keys.h"
#include "key_print.h"
#include "paint/offscreen.h"

namespace daypick::testing {

using namespace daypick::host;

// ---- changed parts of a frame ----

struct DiffCase {
    // Streamed after each failed check, since the cases share one loop and a failure would not
    // otherwise say which row it came from.
    const char* what;
    std::vector<std::pair<int, int>> changed;  // pixels set in the second frame
    // Rectangles as x, y, width, height. The vectors are compared whole, so the order counts too:
    // the upper band comes first.
    std::vector<PixRect> expected;
};

TEST(FrameDiff, ChangedPixelsGiveBandsOfRowsCutToTheirColumns) {
    // The gap passed below is 8 rows. Changes in rows 10 and 14 are close enough to form one band,
    // cut to columns 2 to 9, which gives {2, 10, 8, 5}; rows 1 and 20 are 19 apart and stay two
    // bands. Within one band the columns span from the leftmost to the rightmost change, so pixels
    // 0 and 39 of a row give all 40 columns.
    const DiffCase cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{5, 7}}, {{5, 7, 1, 1}}},
        {"first and last column of a row", {{0, 3}, {39, 3}}, {{0, 3, 40, 1}}},
        {"a corner each", {{0, 0}, {39, 29}}, {{0, 0, 1, 1}, {39, 29, 1, 1}}},
        {"rows within the gap join", {{2, 10}, {9, 14}}, {{2, 10, 8, 5}}},
        {"rows beyond the gap stay apart", {{2, 1}, {9, 20}}, {{2, 1, 1, 1}, {9, 20, 1, 1}}},
    };
    for (const DiffCase& c : cases) {
        Canvas a, b;
        a.resize(40, 30, Color{10, 20, 30});
        b = a;
        // Pixels lie row after row, 40 to a row, so (5, 7) is index 7 * 40 + 5 = 285. White
        // differs from the fill colour, so every listed pixel really is a change.
        for (auto [x, y] : c.changed) b.argb[static_cast<size_t>(y) * 40 + x] = 0xFFFFFFFFu;
        EXPECT_EQ(changedRects(a, b, 8), c.expected) << c.what;
    }
}

// Tile results are coarser than those of changedRects: a changed pixel brings its whole tile.
// Pixel (39, 49) is in tile column 39 / 16 = 2 and tile row 49 / 16 = 3, which starts at (32, 48)
// and is cut to 8 x 2 by the frame's edge. Changes in tile columns 0 and 2 of one row give one
// rectangle over all 40 pixels, the untouched tile between them included.
TEST(FrameTiles, ChangesAreTheTilesThatDiffer) {
    // A 40 x 50 frame: tiles of 16 pixels, the last column and row of tiles cut to the frame.
    struct TileCase {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // pixels set to white
        std::vector<PixRect> expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 5}}, {{0, 0, 16, 16}}},
        {"in the cut last tile", {{39, 49}}, {{32, 48, 8, 2}}},
        {"two tiles of a row", {{1, 1}, {33, 2}}, {{0, 0, 40, 16}}},
        {"tile rows next to each other join", {{17, 3}, {20, 20}}, {{16, 0, 16, 32}}},
        {"a corner each, rows apart", {{0, 0}, {39, 49}}, {{0, 0, 16, 16}, {32, 48, 8, 2}}},
    };
    for (const TileCase& c : cases) {
        Canvas a;
        a.resize(40, 50, Color{10, 20, 30});
        Canvas b = a;
        for (auto [x, y] : c.changed) b.argb[static_cast<size_t>(y) * 40 + x] = 0xFFFFFFFFu;
        // A new object for each case, because it remembers the last frame it was given. The order
        // of the four calls matters: the first has nothing to compare with and gives the whole
        // frame, the second gives the difference, the third sees the same frame again, the fourth
        // goes back.
        TileHashes tiles;
        EXPECT_EQ(tiles.changed(a), (std::vector<PixRect>{{0, 0, 40, 50}})) << c.what;
        EXPECT_EQ(tiles.changed(b), c.expected) << c.what;
        EXPECT_TRUE(tiles.changed(b).empty()) << c.what << ": seen again";
        // And back: the same tiles again.
        EXPECT_EQ(tiles.changed(a), c.expected) << c.what << ": back";
    }
}

// The remembered tiles are of use only for a frame of the same size. One column more, 41 for 40,
// makes the whole frame count as changed, even though both canvases have the same fill.
TEST(FrameTiles, ANewSizeOrForgettingIsTheWholeFrame) {
    Canvas a, b;
    a.resize(40, 30, Color{});
    b.resize(41, 30, Color{});
    TileHashes tiles;
    // Called only to make the object remember the 40 x 30 frame; the result is of no interest
    // here.
    tiles.changed(a);
    EXPECT_EQ(tiles.changed(b), (std::vector<PixRect>{{0, 0, 41, 30}}));
    tiles.forget();
    EXPECT_EQ(tiles.changed(b), (std::vector<PixRect>{{0, 0, 41, 30}}));
    // An empty canvas has no area to report, so the list is empty. It still replaces what was
    // remembered: the next call with the unchanged b gives the whole frame again.
    EXPECT_TRUE(tiles.changed(Canvas{}).empty());
    EXPECT_EQ(tiles.changed(b), (std::vector<PixRect>{{0, 0, 41, 30}}));
}

// changedRects keeps nothing between calls, so a size change shows only in the two canvases it is
// given. An empty second frame gives no rectangle, although its size differs from the first.
TEST(FrameDiff, ANewSizeIsTheWholeFrame) {
    Canvas a, b;
    a.resize(40, 30, Color{});
    b.resize(41, 30, Color{});
    EXPECT_EQ(changedRects(a, b), (std::vector<PixRect>{{0, 0, 41, 30}}));
    Canvas empty;
    EXPECT_TRUE(changedRects(a, empty).empty());
}

// ---- key names and typed characters ----

TEST(WindowKeys, SdlKeysGetTheHostsKeys) {
    struct Case {
        SDL_Keycode key;
        // Num Lock decides only what the keypad's digits and its period stand for: with it keypad
        // 3 is Numpad3, without it PageDown. Keypad Enter is listed with both states to show that
        // it does not depend on it.
        bool numLock;
        Key want;
    };
    // Keys the host has no name for, and the modifiers, must come out as Key::Other and not as
    // some neighbouring key. The modifiers reach the host as flags on other keys instead.
    const Case cases[] = {
        {SDLK_PAGEDOWN, false, Key::PageDown},
        {SDLK_PAGEUP, false, Key::PageUp},
        {SDLK_RETURN, false, Key::Return},
        {SDLK_KP_ENTER, false, Key::Return},
        {SDLK_KP_ENTER, true, Key::Return},
        {SDLK_TAB, false, Key::Tab},
        {SDLK_BACKSPACE, false, Key::Back},
        {SDLK_ESCAPE, false, Key::Escape},
        {SDLK_DELETE, false, Key::Delete},
        {SDLK_INSERT, false, Key::Insert},
        {SDLK_LEFT, false, Key::Left},
        {SDLK_RIGHT, false, Key::Right},
        {SDLK_UP, false, Key::Up},
        {SDLK_DOWN, false, Key::Down},
        {SDLK_HOME, false, Key::Home},
        {SDLK_END, false, Key::End},
        {SDLK_PAUSE, false, Key::Pause},
        {SDLK_PRINTSCREEN, false, Key::PrintScreen},
        {SDLK_APPLICATION, false, Key::Apps},
        {SDLK_CAPSLOCK, false, Key::CapsLock},
        {SDLK_NUMLOCKCLEAR, false, Key::NumLock},
        {SDLK_SCROLLLOCK, false, Key::ScrollLock},
        {SDLK_a, false, Key::A},
        {SDLK_m, false, Key::M},
        {SDLK_z, false, Key::Z},
        {SDLK_0, false, Key::D0},
        {SDLK_5, false, Key::D5},
        {SDLK_9, false, Key::D9},
        {SDLK_F1, false, Key::F1},
        {SDLK_F10, false, Key::F10},
        {SDLK_F12, false, Key::F12},
        {SDLK_F13, false, Key::F13},
        {SDLK_F24, false, Key::F24},
        {SDLK_SEMICOLON, false, Key::Oem1},
        {SDLK_EQUALS, false, Key::OemPlus},
        {SDLK_COMMA, false, Key::OemComma},
        {SDLK_MINUS, false, Key::OemMinus},
        {SDLK_PERIOD, false, Key::OemPeriod},
        {SDLK_SLASH, false, Key::Oem2},
        {SDLK_BACKQUOTE, false, Key::Oem3},
        {SDLK_LEFTBRACKET, false, Key::Oem4},
        {SDLK_BACKSLASH, false, Key::Oem5},
        {SDLK_RIGHTBRACKET, false, Key::Oem6},
        {SDLK_QUOTE, false, Key::Oem7},
        {SDLK_SPACE, false, Key::Space},
        {SDLK_KP_PLUS, false, Key::Add},
        {SDLK_KP_MINUS, false, Key::Subtract},
        {SDLK_KP_MULTIPLY, false, Key::Multiply},
        {SDLK_KP_DIVIDE, false, Key::Divide},
        {SDLK_KP_0, true, Key::Numpad0},
        {SDLK_KP_3, true, Key::Numpad3},
        {SDLK_KP_9, true, Key::Numpad9},
        {SDLK_KP_PERIOD, true, Key::Decimal},
        {SDLK_KP_0, false, Key::Insert},
        {SDLK_KP_1, false, Key::End},
        {SDLK_KP_2, false, Key::Down},
        {SDLK_KP_3, false, Key::PageDown},
        {SDLK_KP_4, false, Key::Left},
        {SDLK_KP_5, false, Key::Clear},
        {SDLK_KP_6, false, Key::Right},
        {SDLK_KP_7, false, Key::Home},
        {SDLK_KP_8, false, Key::Up},
        {SDLK_KP_9, false, Key::PageUp},
        {SDLK_KP_PERIOD, false, Key::Delete},
        {SDLK_LSHIFT, false, Key::Other},
        {SDLK_RALT, false, Key::Other},
        {SDLK_LCTRL, false, Key::Other},
        {SDLK_LGUI, false, Key::Other},
        {SDLK_MUTE, false, Key::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(c.key, c.numLock), c.want) << SDL_GetKeyName(c.key) << " " << c.numLock;
}

// The answer is a key without its shift state: 'a' and 'Q' give their letter keys, and '!' gives
// D1 because it is typed with Shift and 1. A character that no US key types, such as e-acute,
// gives Key::Packet, and the character itself must then tell what was typed.
TEST(WindowKeys, CharactersWithoutAKeyGetTheUsKeyThatTypesThem) {
    EXPECT_EQ(keyForChar(U'a'), Key::A);
    EXPECT_EQ(keyForChar(U'Q'), Key::Q);
    EXPECT_EQ(keyForChar(U'!'), Key::D1);
    EXPECT_EQ(keyForChar(U'?'), Key::Oem2);
    EXPECT_EQ(keyForChar(U'"'), Key::Oem7);
    EXPECT_EQ(keyForChar(U' '), Key::Space);
    EXPECT_EQ(keyForChar(U'\u00e9'), Key::Packet);
}

TEST(WindowKeys, Utf8TextDecodesAndMalformedBytesAreSkipped) {
    // One character of each UTF-8 length, from one byte to four, so each kind of lead byte is
    // decoded once.
    EXPECT_EQ(codePoints("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
              (std::vector<char32_t>{U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}));
    // The literal is in two pieces because a hex escape takes all the hex digits that follow it:
    // "\xffb" would be one escape that does not fit a char. The "c" below is split off for the
    // same reason.
    EXPECT_EQ(codePoints("\xff"
                         "b"),
              std::vector<char32_t>{U'b'});
    EXPECT_EQ(codePoints("\x80"
                         "c"),
              std::vector<char32_t>{U'c'});
    EXPECT_EQ(codePoints("d\xc3"), std::vector<char32_t>{U'd'});         // cut short
    // The lead byte e2 announces two more bytes, but 28 is no continuation byte. Decoding must
    // start again at that byte and not swallow it, so '(' survives while e2 and the stray a1 are
    // dropped.
    EXPECT_EQ(codePoints("\xe2\x28\xa1"), std::vector<char32_t>{U'('});  // bad continuation
}

// 0 stands for "no code". Characters up to '~' and those such as e-acute keep their own number,
// while the euro sign and the curly quote have places in the 0x80 to 0x9F range that differ from
// their Unicode numbers. Control characters give 0 as well.
TEST(WindowKeys, AnsiCodesFollowWindows1252) {
    EXPECT_EQ(ansiCode(U'a'), 'a');
    EXPECT_EQ(ansiCode(U'~'), '~');
    EXPECT_EQ(ansiCode(U'\u00e9'), 0xE9);
    EXPECT_EQ(ansiCode(U'\u20ac'), 0x80);
    EXPECT_EQ(ansiCode(U'\u2019'), 0x92);
    EXPECT_EQ(ansiCode(U'\t'), 0);
    EXPECT_EQ(ansiCode(0x7F), 0);
    EXPECT_EQ(ansiCode(0x85), 0);  // a C1 control, not the ellipsis
    EXPECT_EQ(ansiCode(U'\u4e2d'), 0);
}

// ---- the backend on the dummy video driver ----

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL counts the users of a subsystem, so this call is paired with the one in TearDown. An
        // ASSERT failing here leaves SetUp at once, and the test body is then not run.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(backend.start(error)) << error;
        // The path must be set before openForm, which looks the form up by name.
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        // demo is a plain pointer and does not own the form: it relies on the host to keep the
        // form open and must not be used once a test has closed it.
        demo = host.openForm("DaypickDemo").get();
        // The menu commands chosen, kept from running (File | Exit would close the window).
        demo->on("", EventKind::MenuAction, [this](Event& e) {
            // Query events and the control-key menu pass through untouched, so that commands holds
            // nothing but the commands chosen.
            if (e.isQuery() || e.id() == MenuControlKeyMenu) return;
            commands.push_back(e.id());
            e.disableDefault();
        });
        // Input that never comes would hang a test: end it after a while.
        watchdog.deadlineMs = StopRequest::nowMs() + 10000;
        backend.setStop(&watchdog);
        untilMarker();  // the first frame: the geometry is known from here on
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_TIMER); }

    // The modifiers travel in the event itself, because pushing an event does not change SDL's own
    // keyboard state. The text, if any, goes in as a separate event right behind the key, the way
    // SDL reports a key that types something.
    static void pushKey(SDL_Keycode k, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (text) pushText(text);
    }
    static void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and at most one byte less than the buffer is copied, so the text
        // always ends in a zero byte. Longer text is cut short.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of SDL's event union, so the coordinates
        // must go into the one that the type selects. For a motion the button argument is ignored.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
        }
        SDL_PushEvent(&e);
    }
    // The move comes first, as with a real pointer, so one click gives the backend three events
    // and not two.
    static void click(int x, int y) {
        pushMouse(SDL_MOUSEMOTION, x, y);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
    static void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Pushes a marker key (F24) and returns the input before it; input ending first fails.
    std::vector<InputEvent> untilMarker() {
        // The queue keeps its order, so everything pushed before the marker has been seen when it
        // comes out, and the loop never has to wait for a silent queue. F24 must therefore not be
        // a key under test. Nothing is handed to the host here: menus and forms do not react to
        // what this returns.
        pushKey(SDLK_F24);
        std::vector<InputEvent> got;
        InputEvent in;
        while (backend.nextInput(in)) {
            if (in.type == InputEvent::Type::Key && in.key == Key::F24) return got;
            got.push_back(in);
        }
        ADD_FAILURE() << "input ended before the marker";
        return got;
    }
    // Pushes a marker key (F24) and hands the input before it to the host.
    void processUntilMarker() {
        // Like untilMarker, but the host acts on each event before the next is fetched, so an
        // event can depend on what the one before it did, such as a menu that has just opened. The
        // marker itself is not handed on.
        pushKey(SDLK_F24);
        InputEvent in;
        while (backend.nextInput(in)) {
            if (in.type == InputEvent::Type::Key && in.key == Key::F24) return;
            host.process(in);
        }
        ADD_FAILURE() << "input ended before the marker";
    }
    // The centre of an object of the demonstration form, in window pixels.
    std::pair<int, int> centreOf(const std::string& name) {
        // The first window is the demonstration form's, since SetUp opened it first; at() throws
        // if there is none. The object's rectangle is relative to its page once converted to
        // pixels, so the page's own corner is added.
        const PixRect& page = backend.geometry().windows.at(0).page;
        PixRect r = backend.painter().px(demo->attach(name).pageRect());
        return {page.x + r.x + r.w / 2, page.y + r.y + r.h / 2};
    }
    static std::pair<int, int> centre(const PixRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    StopRequest watchdog;  // before the backend, which keeps a pointer to it
    WindowBackend backend{WindowOptions{1, "Daypick"}};
    // Declared after the backend it refers to, and so destroyed before it.
    Host host{backend};
    Form* demo = nullptr;
    // Filled by the handler set in SetUp and never emptied by the fixture: a test that wants only
    // its latest commands clears it first.
    std::vector<int> commands;
};

TEST_F(WindowTest, KeysJoinTheTextThatFollowsThem) {
    struct Case {
        const char* what;
        SDL_Keycode sdlKey;
        Uint16 mod;
        const char* text;
        Key key;
        // The character typed, or 0 when the key came without text.
        int ch;
        bool alt, shift, ctrl;
    };
    // The character comes from the text and the key from the key event, so the two can differ:
    // Caps Lock gives 'A' with shift false, and Alt+Shift with the u-umlaut key, 0xFC, gives the
    // capital's 0xDC. That key has no US counterpart, hence Key::Packet.
    const Case cases[] = {
        {"a letter", SDLK_a, KMOD_NONE, "a", Key::A, 'a', false, false, false},
        {"a capital", SDLK_a, KMOD_LSHIFT, "A", Key::A, 'A', false, true, false},
        {"Caps Lock", SDLK_a, KMOD_CAPS, "A", Key::A, 'A', false, false, false},
        {"a shifted digit", SDLK_1, KMOD_LSHIFT, "!", Key::D1, '!', false, true, false},
        {"a slash", SDLK_SLASH, KMOD_NONE, "/", Key::Oem2, '/', false, false, false},
        {"Alt+C", SDLK_c, KMOD_LALT, "c", Key::C, 'c', true, false, false},
        // A German keyboard's own letter: SDL names the key by it; with Alt it is a hot key.
        {"Alt+\u00fc", 0xFC, KMOD_LALT, "\u00fc", Key::Packet, 0xFC, true, false, false},
        {"Alt+Shift+\u00dc", 0xFC, KMOD_LALT | KMOD_LSHIFT, "\u00dc", Key::Packet, 0xDC, true, true,
         false},
        {"Ctrl+X", SDLK_x, KMOD_LCTRL, nullptr, Key::X, 0, false, false, true},
        {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, nullptr, Key::PageDown, 0, false, false, false},
        {"Shift+Tab", SDLK_TAB, KMOD_RSHIFT, nullptr, Key::Tab, 0, false, true, false},
        {"keypad 1, Num Lock on", SDLK_KP_1, KMOD_NUM, "1", Key::Numpad1, '1', false, false, false},
        {"keypad 1, Num Lock off", SDLK_KP_1, KMOD_NONE, nullptr, Key::End, 0, false, false, false},
    };
    for (const Case& c : cases) {
        pushKey(c.sdlKey, c.mod, c.text);
        auto got = untilMarker();
        // Exactly one input, whether or not text was pushed: a key and the text behind it must not
        // arrive as two.
        ASSERT_EQ(got.size(), 1u) << c.what;
        const InputEvent& in = got[0];
        EXPECT_EQ(in.type, InputEvent::Type::Key) << c.what;
        EXPECT_EQ(in.key, c.key) << c.what;
        EXPECT_EQ(in.ch, c.ch) << c.what;
        EXPECT_EQ(in.alt, c.alt) << c.what;
        EXPECT_EQ(in.shift, c.shift) << c.what;
        EXPECT_EQ(in.ctrl, c.ctrl) << c.what;
    }
}

TEST_F(WindowTest, ModifiersAloneAreNoKeysAndTextAloneIsOneKeyACharacter) {
    // Both presses yield no input of their own, so only the marker comes out and the list is
    // empty.
    pushKey(SDLK_LSHIFT, KMOD_LSHIFT);
    pushKey(SDLK_LALT, KMOD_LALT);
    EXPECT_TRUE(untilMarker().empty());
    pushText("\xc3\xa9?");  // from an input method: e-acute and a question mark
    auto got = untilMarker();
    // One text event with two characters becomes two key inputs. The question mark gets the US key
    // that types it, while e-acute has none and comes as Key::Packet with its character.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].key, Key::Packet);
    EXPECT_EQ(got[0].ch, 0xE9);
    EXPECT_EQ(got[1].key, Key::Oem2);
    EXPECT_EQ(got[1].ch, '?');
}

TEST_F(WindowTest, PressesOnAPageComeInTwipsForItsForm) {
    auto [x, y] = centreOf("btnCal");
    click(x, y);
    auto got = untilMarker();
    ASSERT_EQ(got.size(), 3u);
    using T = InputEvent::Type;
    EXPECT_EQ(got[0].type, T::MouseMove);
    EXPECT_EQ(got[1].type, T::MouseDown);
    EXPECT_EQ(got[2].type, T::MouseUp);
    for (const InputEvent& in : got) {
        EXPECT_EQ(in.formId, demo->id());
        // The coordinates are relative to the form's page and in its own units, so hitTest must
        // find the same button from them that was aimed at in window pixels.
        EXPECT_EQ(host.hitTest(*demo, in.x, in.y)->name(), "btnCal");
    }
    Rect r = demo->attach("btnCal").pageRect();
    // At scale 1 the painter works at 96 dpi, where a pixel is 1440 / 96 = 15 twips. The click was
    // aimed at a whole pixel, so the way back may miss the exact centre by about that much.
    EXPECT_NEAR(got[1].x, r.x + r.w / 2, 15);
    EXPECT_NEAR(got[1].y, r.y + r.h / 2, 15);
}

TEST_F(WindowTest, APressedPageHoldsThePointerUntilTheRelease) {
    auto [x, y] = centreOf("btnQuit");
    const PixRect& page = backend.geometry().windows.at(0).page;
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    // Without the hold this position would belong to the menu bar. As the button went down on the
    // page, the move and the release still go to the form, with coordinates outside its page.
    pushMouse(SDL_MOUSEMOTION, page.x - 5, 2);  // over the menu bar, off the page
    pushMouse(SDL_MOUSEBUTTONUP, page.x - 5, 2);
    pushMouse(SDL_MOUSEMOTION, page.x - 5, 2);  // free again: it leaves the page, onto the bar
    auto got = untilMarker();
    ASSERT_EQ(got.size(), 5u);
    using T = InputEvent::Type;
    EXPECT_EQ(got[1].type, T::MouseMove);
    EXPECT_EQ(got[1].formId, demo->id());
    EXPECT_EQ(got[2].type, T::MouseUp);
    EXPECT_EQ(got[2].formId, demo->id());
    EXPECT_LT(got[2].x, 0);  // left of the page
    EXPECT_EQ(got[3].type, T::MouseMove);
    // A point off the page hits no object, and hitTest then answers with the form's root instead
    // of null.
    EXPECT_EQ(host.hitTest(*demo, got[3].x, got[3].y), &demo->root());
    EXPECT_EQ(got[4].type, T::MouseMove);
    // The pointer is at the same spot as in the two events before. Only the release in between
    // changes whom the move belongs to.
    EXPECT_NE(got[4].place, InputEvent::Place::Page);  // the menu bar's
}

TEST_F(WindowTest, RightButtonAndTheWindowCloseCommand) {
    auto [x, y] = centreOf("fldDefaultDate");
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_MIDDLE);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    auto got = untilMarker();
    // Four events were pushed but three inputs come: the middle button gives none. The close
    // request is not carried out by the backend, it arrives as an input that names the form.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, InputEvent::Type::RightDown);
    EXPECT_EQ(got[1].type, InputEvent::Type::RightUp);
    EXPECT_EQ(got[2].type, InputEvent::Type::CloseWindow);
    EXPECT_EQ(got[2].formId, demo->id());
}

TEST_F(WindowTest, MenusByPointerSendTheChosenCommand) {
    const DesktopGeometry& g = backend.geometry();
    // The layout holds the items' rectangles even while the menus are closed, so all the positions
    // can be worked out before the first click.
    auto [fx, fy] = centre(g.menus.at(0).title);
    auto [ex, ey] = centre(g.menus.at(0).items.at(0).rect);
    auto [pasteX, pasteY] = centre(g.menus.at(1).items.at(2).rect);
    auto [cx, cy] = centreOf("btnCal");
    click(fx, fy);  // File opens and stays open
    processUntilMarker();
    // The release over the title must not close the menu that the press opened. Menu 0 is File.
    EXPECT_EQ(host.menuState().menu, 0);
    click(cx, cy);  // a press outside closes it and does nothing else
    processUntilMarker();
    EXPECT_FALSE(host.menuState().open());
    // The closing press lands on btnCal, and it must neither choose a command nor reach the
    // button.
    EXPECT_TRUE(commands.empty());
    click(fx, fy);
    click(ex, ey);  // File | Exit
    processUntilMarker();
    EXPECT_EQ(commands, std::vector<int>{MenuFileExit});
    // Pressing File and dragging over to Edit's Paste: the release there chooses it.
    pushMouse(SDL_MOUSEBUTTONDOWN, fx, fy);
    pushMouse(SDL_MOUSEMOTION, centre(g.menus.at(1).title).first, fy);
    pushMouse(SDL_MOUSEMOTION, pasteX, pasteY);
    pushMouse(SDL_MOUSEBUTTONUP, pasteX, pasteY);
    processUntilMarker();
    // The list still holds the earlier Exit, so the drag must have added exactly one command.
    EXPECT_EQ(commands, (std::vector<int>{MenuFileExit, MenuEditPaste}));
    EXPECT_FALSE(host.menuState().open());
}

TEST_F(WindowTest, MenusByKeys) {
    struct Case {
        const char* what;
        std::vector<std::pair<SDL_Keycode, Uint16>> keys;
        int menu;  // 0: none chosen
    };
    // An opened menu starts on its first item, so Enter alone gives Cut, Down and Enter give Copy,
    // and Up goes round to the last item, Delete. The letters are pushed without text, so the
    // menus have to find the underlined letter from the key alone. In the last two rows the final
    // key comes after the menu has closed and must choose nothing.
    const Case cases[] = {
        {"Alt+E, Enter", {{SDLK_e, KMOD_LALT}, {SDLK_RETURN, 0}}, MenuEditCut},
        {"Alt+E, Down, Enter",
         {{SDLK_e, KMOD_LALT}, {SDLK_DOWN, 0}, {SDLK_RETURN, 0}},
         MenuEditCopy},
        {"Alt+E, Up wraps to the last",
         {{SDLK_e, KMOD_LALT}, {SDLK_UP, 0}, {SDLK_RETURN, 0}},
         MenuEditDelete},
        {"Alt+E, the underlined letter", {{SDLK_e, KMOD_LALT}, {SDLK_p, 0}}, MenuEditPaste},
        {"Alt+F, Right to Edit, t",
         {{SDLK_f, KMOD_LALT}, {SDLK_RIGHT, 0}, {SDLK_t, 0}},
         MenuEditCut},
        {"Alt+F, x", {{SDLK_f, KMOD_LALT}, {SDLK_x, 0}}, MenuFileExit},
        {"F10, x", {{SDLK_F10, 0}, {SDLK_x, 0}}, MenuFileExit},
        {"F10, F10 closes", {{SDLK_F10, 0}, {SDLK_F10, 0}, {SDLK_x, 0}}, 0},
        {"Alt+F, Escape", {{SDLK_f, KMOD_LALT}, {SDLK_ESCAPE, 0}, {SDLK_RETURN, 0}}, 0},
    };
    for (const Case& c : cases) {
        // One window serves all the cases, so the list is emptied here, and each case must leave
        // its menu closed or the next would start inside it.
        commands.clear();
        for (auto [k, mod] : c.keys) pushKey(k, mod);
        processUntilMarker();
        EXPECT_FALSE(host.menuState().open()) << c.what;
        EXPECT_EQ(commands, c.menu ? std::vector<int>{c.menu} : std::vector<int>{}) << c.what;
    }
}

TEST_F(WindowTest, AMessageBoxTakesTheInputUntilOk) {
    // Keys pressed while the box shows go to the box, not to the form after it.
    pushKey(SDLK_a, KMOD_NONE, "a");
    pushKey(SDLK_PAGEDOWN);
    pushKey(SDLK_RETURN);
    std::uint64_t frames = backend.stats().frames;
    host.msgInfo("Selection", "You selected 1/22/2027");
    // At least one more frame was shown, so the box really appeared although its keys were already
    // waiting.
    EXPECT_GT(backend.stats().frames, frames);
    EXPECT_EQ(host.messageBox(), nullptr);
    EXPECT_TRUE(untilMarker().empty());
    EXPECT_FALSE(backend.geometry().box.has_value());
}

// Each of the box's keys ends the box alone: the key after it is the form's, and the box's
// own key never reaches the form (Escape closes the box, not the form under it).
TEST_F(WindowTest, TheBoxsKeysCloseOnlyTheBox) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE}) {
        SCOPED_TRACE(SDL_GetKeyName(k));
        pushKey(k);
        // F23 tells the key after the box apart from the F24 marker. It has to be the only input
        // left: a second one would mean the box's key had leaked through, none that the box had
        // taken too much.
        pushKey(SDLK_F23);
        host.msgStop("Problem With Date Field", "You must enter a valid date.");
        EXPECT_EQ(host.messageBox(), nullptr);
        auto got = untilMarker();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, InputEvent::Type::Key);
        EXPECT_EQ(got[0].key, Key::F23);
    }
}

TEST_F(WindowTest, TheBoxsOkButtonByPointer) {
    // The position of OK is needed before the box exists, so its layout is worked out here from a
    // view with the same kind, title and text as the msgStop call below. If those differed, the
    // button could be elsewhere and the clicks would miss it.
    DesktopView v =
        desktopView(host, backend.places(), MessageBoxView{MsgKind::Stop, "Error", "Bad date"});
    DesktopGeometry g = backend.painter().layout(v, backend.frame().width, backend.frame().height);
    ASSERT_TRUE(g.box.has_value());
    auto [ox, oy] = centre(g.box->ok);
    // Pressed on OK, released elsewhere: the box stays; then a click on OK ends it.
    pushMouse(SDL_MOUSEBUTTONDOWN, ox, oy);
    pushMouse(SDL_MOUSEMOTION, g.box->frame.x + 2, g.box->frame.y + 2);
    pushMouse(SDL_MOUSEBUTTONUP, g.box->frame.x + 2, g.box->frame.y + 2);
    // If the release outside had already ended the box, this click would be left over and reach
    // the form, and the size check below would see it.
    click(ox, oy);
    pushKey(SDLK_F23);  // after the box: the first input the form gets
    host.msgStop("Error", "Bad date");
    auto got = untilMarker();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, Key::F23);
}

TEST_F(WindowTest, FramesUpdateOnlyWhatChangedAndNothingWhileHeld) {
    Canvas whole;
    backend.painter().paintDesktop(desktopView(host, backend.places()), whole);
    ASSERT_EQ(backend.frame().argb, whole.argb);  // the first frame is the desktop

    // A copy, so the counters can be compared after the backend has gone on counting.
    WindowStats before = backend.stats();
    {
        // The hold lasts to the end of this block. The new value is set inside it, so the change
        // is pending when the hold is released.
        ScreenUpdateHold hold(host);
        demo->attach("fldDefaultPrompt").setValue(std::string("Pick a day"));
        untilMarker();
        EXPECT_EQ(backend.stats().frames, before.frames);  // held: nothing shows
    }
    // Asking for input is what brings the pending change to the window. It must come as one frame,
    // not one for each thing that happened during the hold.
    untilMarker();
    EXPECT_EQ(backend.stats().frames, before.frames + 1);
    std::uint64_t copied = backend.stats().pixels - before.pixels;
    EXPECT_GT(copied, 0u);
    // The counter grows by the pixels copied. One field changed, so under a quarter of the
    // window's pixels may be copied; a full repaint would fail this.
    EXPECT_LT(copied, static_cast<std::uint64_t>(whole.width) * whole.height / 4);
    Canvas fresh;
    backend.painter().paintDesktop(desktopView(host, backend.places()), fresh);
    // A full paint of the same state must match the window's frame pixel for pixel, otherwise the
    // partial update left something stale.
    EXPECT_EQ(backend.frame().argb, fresh.argb);

    untilMarker();  // nothing changed: no frame
    EXPECT_EQ(backend.stats().frames, before.frames + 1);
}

TEST_F(WindowTest, TheWindowGrowsForEveryFormAndClosesWithTheLast) {
    // Taken as plain numbers now, because the frame changes size when the second form opens.
    PixSize first{backend.frame().width, backend.frame().height};
    FormVar picker(host);
    ASSERT_TRUE(picker.open("DAYPICK")) << host.errorMessage();
    untilMarker();
    const DesktopGeometry& g = backend.geometry();
    ASSERT_EQ(g.windows.size(), 2u);
    EXPECT_GT(g.windows[1].frame.x, g.windows[0].frame.x);  // cascaded
    for (const WindowGeometry& w : g.windows) {
        EXPECT_LE(w.frame.x + w.frame.w, backend.frame().width);
        // Each window must fit in the width and end above the status line, so the frame has to
        // grow when the cascade would pass its edge.
        EXPECT_LE(w.frame.y + w.frame.h, g.statusLine.y);
    }
    EXPECT_GE(backend.frame().height, first.h);
    picker.close();
    // Closing one of two forms leaves the window open and gives no end reason. Only when the last
    // form closes does input end, with Closed as the reason.
    EXPECT_FALSE(backend.closed());
    EXPECT_EQ(backend.inputEnd().why, InputEnd::None);
    demo->close();
    EXPECT_TRUE(backend.closed());
    InputEvent in;
    EXPECT_FALSE(backend.nextInput(in));
    EXPECT_EQ(backend.inputEnd().why, InputEnd::Closed);
}

// A stop asked for from outside ends the wait for the user, and a message box's wait, with the
// stop's reason; input queued before it still comes first.
TEST_F(WindowTest, AStopEndsTheWaitWithItsReason) {
    struct Case {
        const char* what;
        int signal;
        // Added to the present time, so -1 gives a deadline already a millisecond past. 0 leaves
        // the deadline unset.
        std::int64_t deadlineMs;  // from now; 0: none
        InputEnd why;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, 0, InputEnd::Interrupted},
        {"SIGHUP", SIGHUP, 0, InputEnd::Interrupted},
        {"a deadline that has passed", 0, -1, InputEnd::TimedOut},
    };
    for (const Case& c : cases) {
        // Each case has its own backend and host, because a stop closes the window and it would
        // not serve the next case.
        WindowBackend b{WindowOptions{1, "Daypick"}};
        std::string error;
        ASSERT_TRUE(b.start(error)) << error;
        Host h(b);
        h.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        h.openForm("DaypickDemo");
        StopRequest stop;
        b.setStop(&stop);
        InputEvent queued;
        queued.key = Key::F24;
        b.inject(queued);
        // Stored directly, with no call to interrupt(): nothing is waiting yet, so there is nobody
        // to wake.
        stop.signal = c.signal;
        if (c.deadlineMs) stop.deadlineMs = StopRequest::nowMs() + c.deadlineMs;
        InputEvent in;
        // The stop is already set at this point, yet the queued key is delivered first. Only the
        // next call reports the end.
        ASSERT_TRUE(b.nextInput(in)) << c.what;
        EXPECT_EQ(in.key, Key::F24) << c.what;
        EXPECT_FALSE(b.nextInput(in)) << c.what;
        EXPECT_EQ(b.inputEnd().why, c.why) << c.what;
        EXPECT_EQ(b.inputEnd().signal, c.signal) << c.what;
        // With input ended nobody can press OK, so the call has to come back by itself and leave
        // no box behind.
        h.msgInfo("Selection", "returns at once");
        EXPECT_TRUE(b.closed()) << c.what;
        EXPECT_EQ(h.messageBox(), nullptr) << c.what;
    }
}

TEST(WindowStart, AtTheFirstFrameTheDesktopIsPaintedWhileTheDisplayConnects) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowBackend backend{WindowOptions{1, "Daypick"}};
    std::string error;
    // Success here does not mean that the display works: a failure to connect shows only later,
    // when nextInput returns false and startError() has the text.
    ASSERT_TRUE(backend.startAtFirstFrame(error)) << error;
    Host host(backend);
    host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
    host.openForm("DaypickDemo");
    InputEvent marker;
    marker.key = Key::F24;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F24;
    bool pushed = false;
    // The key is pushed from the callback and not before the wait, so nextInput can only return
    // once a frame has been presented. The flag keeps later frames from pushing it again.
    backend.onPresented = [&] {
        if (!pushed) SDL_PushEvent(&e), pushed = true;  // the video is up once a frame shows
    };
    InputEvent in;
    ASSERT_TRUE(backend.nextInput(in)) << backend.startError();
    EXPECT_EQ(in.key, Key::F24);
    // One frame for the whole start: nothing is shown half painted first.
    EXPECT_EQ(backend.stats().frames, 1u);
    Canvas whole;
    backend.painter().paintDesktop(desktopView(host, backend.places()), whole);
    EXPECT_EQ(backend.frame().argb, whole.argb);
    ASSERT_EQ(backend.geometry().windows.size(), 1u);
    // The form was placed while the display was still connecting. It must be where the painter
    // puts the first window of an empty desktop.
    EXPECT_EQ(backend.places().at(host.activeForm()->id()).first,
              backend.painter().placeWindow(DesktopView{}).first);
}

// Sets environment variables for a scope and puts the old values back.
class EnvScope {
  public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold once the variable changes. An empty optional records that it was unset.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        // Undone from the last change to the first, so a name set twice ends with its original
        // value. With "a" before, then set to "b" and "c", the list holds "a" and "b"; going
        // backwards puts "b" back first and "a" last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A wait source over a pipe: once a byte is written, its dispatch reads it and queues F24.
class PipeSource : public WaitSource {
  public:
    explicit PipeSource(WindowBackend& b) : backend_(b) {
        // Both ends are -1 if the pipe cannot be made. ok() tests for that, and the destructor
        // closes only real descriptors.
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~PipeSource() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    bool ok() const { return fds_[0] >= 0; }
    // The byte stays in the pipe until dispatch reads it, so a ring that comes before the wait has
    // begun is not lost.
    void ring() { [[maybe_unused]] ssize_t n = ::write(fds_[1], "x", 1); }
    int prepare(WaitSet& set) override {
        set.add(fds_[0]);
        return -1;
    }
    void dispatch(const WaitSet& set, std::size_t first, std::size_t count) override {
        // prepare added one descriptor, so this source's share of the set is one entry, at index
        // first. Unless it is readable there is nothing to do, and the read below could block.
        if (count != 1 || !(set.ready(first) & WaitSet::Readable)) return;
        char c;
        if (::read(fds_[0], &c, 1) == 1) {
            InputEvent in;
            in.key = Key::F24;
            backend_.inject(in);
        }
    }

  private:
    WindowBackend& backend_;
    int fds_[2] = {-1, -1};
};

// SDL's dummy and offscreen drivers have no input of their own: the wait sleeps on the stop
// request and the wait sources, and ends by whichever comes, while it is blocked.
TEST(WindowWait, WithoutInputOfItsOwnTheWaitEndsByTheStopOrASource) {
    struct Case {
        const char* what;
        const char* driver;
        enum { Signal, Deadline, Source } by;
        InputEnd why;  // None: the source's F24 comes
    };
    const Case cases[] = {
        {"a signal told while it waits", "dummy", Case::Signal, InputEnd::Interrupted},
        {"a deadline still ahead", "dummy", Case::Deadline, InputEnd::TimedOut},
        {"a wait source's event", "dummy", Case::Source, InputEnd::None},
        {"a signal, offscreen", "offscreen", Case::Signal, InputEnd::Interrupted},
        {"a wait source's event, offscreen", "offscreen", Case::Source, InputEnd::None},
    };
    for (const Case& c : cases) {
        // Declared first in the loop body and so destroyed last: the old environment comes back
        // only after the backend is gone.
        EnvScope env;
        env.set("SDL_VIDEODRIVER", c.driver);
        // Declared before the backend, which is given a pointer to it.
        StopRequest stop;
        WindowBackend b{WindowOptions{1, "Daypick"}};
        b.setStop(&stop);
        std::string error;
        ASSERT_TRUE(b.start(error)) << c.what << ": " << error;
        Host h(b);
        h.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        h.openForm("DaypickDemo");
        PipeSource source(b);
        ASSERT_TRUE(source.ok());
        b.addWaitSource(&source);
        // Set before the wait starts. In this case the thread below only sleeps, and the wait must
        // wake by itself when the 30 ms are over.
        if (c.by == Case::Deadline) stop.deadlineMs = StopRequest::nowMs() + 30;
        // Told from another thread once the wait has begun (or, were it late, before it).
        std::thread teller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // interrupt() and not a plain store to the signal field: the wait is probably asleep
            // by now and has to be woken.
            if (c.by == Case::Signal) stop.interrupt(SIGTERM);
            if (c.by == Case::Source) source.ring();
        });
        InputEvent in;
        const bool got = b.nextInput(in);
        // Joined before any check that can leave the test: destroying a thread that is still
        // joinable ends the whole process, and the thread uses stop and source by reference.
        teller.join();
        b.removeWaitSource(&source);
        if (c.why == InputEnd::None) {
            ASSERT_TRUE(got) << c.what;
            EXPECT_EQ(in.key, Key::F24) << c.what;
        } else {
            EXPECT_FALSE(got) << c.what;
            EXPECT_EQ(b.inputEnd().why, c.why) << c.what;
            // The signal number is kept only when a signal was the cause; a deadline leaves it 0.
            EXPECT_EQ(b.inputEnd().signal, c.by == Case::Signal ? SIGTERM : 0) << c.what;
        }
    }
}

TEST(WindowStart, ADisplayThatCannotBeReachedEndsInput) {
    struct Case {
        const char* what;
        const char* driver;   // SDL_VIDEODRIVER
        const char* display;  // DISPLAY
        const char* says;     // in startError()
    };
    const Case cases[] = {
        {"a driver SDL lacks", "no-such-driver", nullptr, "no-such-driver"},
        // SDL would fall back to its offscreen driver, which shows nothing.
        {"a display nobody serves", nullptr, ":no-such-display", ":no-such-display"},
    };
    for (const Case& c : cases) {
        EnvScope env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        // When an X display is named, Wayland must be out of reach too, or a session running on
        // the test machine could be used instead.
        env.set("WAYLAND_DISPLAY", c.display ? "no-such-wayland-display" : nullptr);
        WindowBackend backend{WindowOptions{1, "Daypick"}};
        std::string error;
        // The start itself succeeds in both cases. The failure comes out at the first wait for
        // input.
        ASSERT_TRUE(backend.startAtFirstFrame(error)) << c.what << ": " << error;
        Host host(backend);
        host.settings().formPath = {DAYPICK_TEST_FORM_DIR};
        host.openForm("DaypickDemo");
        InputEvent in;
        EXPECT_FALSE(backend.nextInput(in)) << c.what;
        // The message must name the driver or display that was asked for, so the user can see
        // which setting is to blame.
        EXPECT_NE(backend.startError().find(c.says), std::string::npos)
            << c.what << ": " << backend.startError();
        EXPECT_TRUE(backend.closed()) << c.what;
        host.msgInfo("Selection", "returns at once");
        EXPECT_EQ(host.messageBox(), nullptr) << c.what;
    }
}

// How the stop comes to a start on a display that never answers.
enum class SilentStop {
    Before,    // SIGTERM stored before the start
    Told,      // SIGTERM told by another thread while the start waits
    Deadline,  // a deadline 50 ms ahead
};

// Listens on a free X display number and never answers; starts a backend on it with a stop
// asked for as `how` says. 0 when the start ends with the stop's reason and a second start
// is refused while the first connection still waits; else which check failed.
int startUnderStopOnASilentDisplay(SilentStop how = SilentStop::Before) {
    int number = -1;
    int listener = -1;
    // Tries display numbers 400 to 499 and keeps the first whose socket can be bound and listened
    // on. A path that already exists is passed over, as another server may own it.
    for (int n = 400; n < 500 && listener < 0; ++n) {
        std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
        if (::access(path.c_str(), F_OK) == 0) continue;
        ::mkdir("/tmp/.X11-unix", 01777);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        // Listening is enough for a client's connect to succeed, because the system completes
        // connections into the backlog. Nothing ever accepts them or replies, so the client is
        // left waiting for an answer.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd, 8) == 0) {
            listener = fd;
            number = n;
        } else {
            ::close(fd);
        }
    }
    // The results from 10 up each stand for one check, and as they become the child's exit code
    // they tell which one failed.
    if (listener < 0) return 10;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    EnvScope env;
    // With no driver forced and no Wayland display, the X display made above is the only one left
    // to try.
    env.set("SDL_VIDEODRIVER", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("DISPLAY", (":" + std::to_string(number)).c_str());
    StopRequest stop;
    // Stored before the start, so the start must notice a stop that is already there. The other
    // two ways come while it is waiting.
    if (how == SilentStop::Before) stop.signal = SIGTERM;
    if (how == SilentStop::Deadline) stop.deadlineMs = StopRequest::nowMs() + 50;
    std::thread teller([&] {
        if (how != SilentStop::Told) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.interrupt(SIGTERM);
    });
    WindowBackend backend{WindowOptions{1, "Daypick"}};
    backend.setStop(&stop);
    std::string error;
    const bool started = backend.start(error);
    // Joined before the first return below, since the thread refers to this function's locals. For
    // Before and Deadline it has nothing to tell.
    teller.join();
    ::unlink(path.c_str());
    if (started) return 11;
    const bool timed = how == SilentStop::Deadline;
    if (backend.inputEnd().why != (timed ? InputEnd::TimedOut : InputEnd::Interrupted)) return 12;
    if (backend.inputEnd().signal != (timed ? 0 : SIGTERM)) return 13;
    // The thread still waits on that display: another start is refused at once.
    WindowBackend again{WindowOptions{1, "Daypick"}};
    // This backend has no stop of its own. It must be refused with CannotShow instead of waiting
    // behind the connection that is still pending.
    if (again.start(error) || again.inputEnd().why != InputEnd::CannotShow) return 14;
    return 0;
}

// A display that accepts the connection and never answers: a stop ends the start at once. Run
// in a child process, which the connecting thread may keep blocked for good.
TEST(WindowStart, AStopEndsTheConnectionToADisplayThatNeverAnswers) {
    // The function's result becomes the child's exit code. _Exit ends the process without running
    // exit handlers or static destructors, so the thread that may still be blocked on the display
    // cannot hold it up.
    EXPECT_EXIT(std::_Exit(startUnderStopOnASilentDisplay()), ::testing::ExitedWithCode(0), "");
}

// The same, with the stop coming while the start already sleeps: the signal's wake or the
// deadline ends it.
TEST(WindowStart, AStopThatComesWhileConnectingEndsTheWait) {
    for (SilentStop how : {SilentStop::Told, SilentStop::Deadline}) {
        EXPECT_EXIT(std::_Exit(startUnderStopOnASilentDisplay(how)), ::testing::ExitedWithCode(0),
                    "")
            << static_cast<int>(how);
    }
}

TEST(WindowStart, NoDisplayNamedIsToldAtOnce) {
    EnvScope env;
    // All three must be gone: a driver named in SDL_VIDEODRIVER would count as a choice, as the
    // dummy driver does in other tests.
    for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.set(n, nullptr);
    WindowBackend backend;
    std::string error;
    // Here even startAtFirstFrame refuses, unlike with a display that is named but unreachable:
    // without any name there is nothing to wait for. The message mentions DISPLAY, the variable to
    // set.
    EXPECT_FALSE(backend.startAtFirstFrame(error));
    EXPECT_NE(error.find("DISPLAY"), std::string::npos);
    EXPECT_EQ(backend.inputEnd().why, InputEnd::CannotShow);
    WindowBackend now;
    EXPECT_FALSE(now.start(error));
    EXPECT_EQ(now.inputEnd().why, InputEnd::CannotShow);
    EXPECT_NE(now.inputEnd().detail.find("DISPLAY"), std::string::npos);
}

TEST(WindowScale, TheScaleSetsThePaintersDpi) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowBackend backend{WindowOptions{2, "Daypick"}};
    std::string error;
    ASSERT_TRUE(backend.start(error)) << error;
    EXPECT_EQ(backend.scale(), 2);
    // 96 dpi for each step of the scale, so 2 gives 192.
    EXPECT_EQ(backend.painter().dpi(), 192);
}

}  // namespace daypick::testing

namespace daypick::testing {

// What a start leaves of the process environment: without fastStart (the library's callers)
// nothing; with it (our programs) XCOMPOSEFILE set when it was unset, and LC_ALL as it was.
TEST(WindowStart, OnlyTheFastStartTouchesTheEnvironment) {
    struct Case {
        const char* what;
        bool fastStart;
        // Null means unset in these three fields, both when the variable is prepared and when the
        // result is compared.
        const char* composeBefore;  // XCOMPOSEFILE before the start, null for unset
        const char* lcAllBefore;    // LC_ALL before the start
        const char* composeAfter;
    };
    // The fast start puts /dev/null in only where XCOMPOSEFILE was unset; a table the user named
    // stays. LC_ALL has no column for afterwards because it must come out as it went in, in every
    // row.
    const Case cases[] = {
        {"a caller's start, both unset", false, nullptr, nullptr, nullptr},
        {"a caller's start, both set", false, "/tmp/compose", "C.UTF-8", "/tmp/compose"},
        {"our programs' start, both unset", true, nullptr, nullptr, "/dev/null"},
        {"our programs' start keeps the user's table", true, "/tmp/compose", "C.UTF-8",
         "/tmp/compose"},
    };
    for (const Case& c : cases) {
        EnvScope env;
        env.set("SDL_VIDEODRIVER", "dummy");
        env.set("XCOMPOSEFILE", c.composeBefore);
        env.set("LC_ALL", c.lcAllBefore);
        {
            // The backend lives in a block of its own, so the variables are read after it has been
            // destroyed and the check covers the end of its life as well as the start.
            WindowOptions o{1, "Daypick"};
            o.fastStart = c.fastStart;
            WindowBackend backend{o};
            std::string error;
            ASSERT_TRUE(backend.start(error)) << c.what << ": " << error;
        }
        const char* compose = std::getenv("XCOMPOSEFILE");
        const char* lcAll = std::getenv("LC_ALL");
        // Compared as optionals of strings: comparing the pointers would test addresses, and a
        // null could not be turned into a string. Unset thus also stays distinct from empty.
        EXPECT_EQ(compose ? std::optional<std::string>(compose) : std::nullopt,
                  c.composeAfter ? std::optional<std::string>(c.composeAfter) : std::nullopt)
            << c.what;
        EXPECT_EQ(lcAll ? std::optional<std::string>(lcAll) : std::nullopt,
                  c.lcAllBefore ? std::optional<std::string>(c.lcAllBefore) : std::nullopt)
            << c.what;
    }
}

}  // namespace daypick::testing
