// The host's menus and message boxes on every backend: the same sequences of keys and clicks,
// each given as that backend's own input (script steps, bytes on a pseudo-terminal, SDL events
// on the dummy video driver), choose the same commands and leave the same trace.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/script/script.h"
#include "backends/terminal/terminal.h"
#include "backends/window/window.h"
#include "host/host.h"

namespace daypick::testing {
namespace {

using namespace daypick::host;

// One step of a sequence, as a user gives it: a key, a click, or the pointer moved onto a
// place and its left button pressed or released there.
struct Step {
    enum Kind { Key, Title, Item, Ok, Away, Press, Release } kind;
    std::string vk;  // Key: the key name
    bool alt = false;
    int menu = -1, item = -1;  // Title, Item
    Kind at = Ok;              // Press, Release: Ok or Away
};
Step key(std::string vk) {
    return {Step::Key, std::move(vk), false, -1, -1};
}
Step alt(std::string letter) {
    return {Step::Key, std::move(letter), true, -1, -1};
}
Step title(int m) {
    return {Step::Title, "", false, m, -1};
}
Step item(int m, int i) {
    return {Step::Item, "", false, m, i};
}
Step ok() {
    return {Step::Ok, "", false, -1, -1};
}
Step away() {  // a click on the status line, beside everything the host draws over the forms
    return {Step::Away, "", false, -1, -1};
}
Step press(Step::Kind at) {
    return {Step::Press, "", false, -1, -1, at};
}
Step release(Step::Kind at) {
    return {Step::Release, "", false, -1, -1, at};
}

// A backend with a host on it, driven by steps in its own input.
class Rig {
  public:
    // Rigs are owned through pointers to this base, so the derived destructor must run to shut
    // down its backend.
    virtual ~Rig() = default;
    virtual Backend& backend() = 0;
    // Queues input without waiting for the host to handle it, except that the terminal rig handles
    // a lone Escape at once.
    virtual void send(const Step& s) = 0;
    // Queues the marker that ends a run of input.
    virtual void marker() = 0;
    // Must match a key that no row uses as a step, or run() would stop early. Script and terminal
    // use F9, the window F24.
    virtual bool isMarker(const InputEvent& in) const = 0;

    // Opens the demonstration form, with its menu commands logged instead of run.
    void open() {
        // The host is tied to the backend here, so a rig that has a start() must have started
        // before open() is called.
        host = std::make_unique<Host>(backend());
        host->settings().formPath = {DAYPICK_TEST_FORM_DIR};
        Form* f = host->openForm("DaypickDemo").get();
        f->on("", EventKind::MenuAction, [this](Event& e) {
            // Queries and the control menu's own id are no choice of a command, so they pass
            // unlogged and keep their default.
            if (e.isQuery() || e.id() == MenuControlKeyMenu) return;
            commands.push_back(e.id());
            // Without this, choosing Exit or Paste would go on to the default action after being
            // logged.
            e.disableDefault();
        });
        // The host's own trace lines and the lines of Log go into the same vector, so the rows
        // also check their order against each other.
        host->trace = [this](const std::string& line) { trace.push_back(line); };
        host->addListener(&log_);
    }
    // The box the next steps are meant for, so that a click can find its OK.
    BoxState box;

    // Hands the input up to the marker to the host.
    void run() {
        // The marker is queued behind the steps sent so far, so everything before it reaches the
        // host and the marker itself does not. Input that ends first is a failure and not a quiet
        // stop.
        marker();
        InputEvent in;
        while (backend().nextInput(in)) {
            if (isMarker(in)) return;
            host->process(in);
        }
        ADD_FAILURE() << "input ended before the marker";
    }
    // Derived destructors call this first, because host is a member of the base and would
    // otherwise outlive the backend it refers to. A second call finds host empty and does nothing.
    void close() {
        if (host) host->removeListener(&log_);
        host.reset();
    }

    std::unique_ptr<Host> host;
    std::vector<int> commands;
    std::vector<std::string> trace;

  private:
    // The menus and boxes as they open and close, into the trace.
    struct Log : ChangeListener {
        Rig& rig;
        explicit Log(Rig& r) : rig(r) {}
        void changed(const Change& c) override {
            const HostView& h = *rig.host;
            // The rows expect a line for each move of the highlight too, not just for the opening:
            // Alt+E and Down give "menu Edit: Cut" and then "menu Edit: Copy".
            if (c.kind == ChangeKind::MenuOpened) {
                const MenuState& m = h.menuState();
                const MenuDef& def = hostMenus()[static_cast<std::size_t>(m.menu)];
                // A menu opened by a click has no item highlighted, its index is below 0, and "-"
                // is logged in place of an item's text.
                rig.trace.push_back("menu " + def.title + ": " +
                                    (m.item >= 0 ? def.items[static_cast<std::size_t>(m.item)].text
                                                 : std::string("-")));
            } else if (c.kind == ChangeKind::MenuClosed) {
                rig.trace.push_back("menu closed");
            } else if (c.kind == ChangeKind::BoxOpened) {
                rig.trace.push_back("box opened");
            } else if (c.kind == ChangeKind::BoxClosed) {
                rig.trace.push_back("box closed");
            }
        }
    } log_{*this};
};

// ---- the script backend: steps of its own, pointer steps by place ----

class ScriptRig : public Rig {
  public:
    ScriptRig() { b_.dismissBoxes = false; }
    Backend& backend() override { return b_; }
    void send(const Step& s) override {
        using T = InputEvent::Type;
        using P = InputEvent::Place;
        auto click = [&](P place, int m, int i) {
            b_.over(T::MouseMove, place, m, i);
            b_.over(T::MouseDown, place, m, i);
            b_.over(T::MouseUp, place, m, i);
        };
        switch (s.kind) {
            case Step::Key:
                b_.key(s.vk, s.alt ? kAlt : Mods{});
                break;
            case Step::Title:
                click(P::MenuTitle, s.menu, -1);
                break;
            case Step::Item:
                click(P::MenuItem, s.menu, s.item);
                break;
            case Step::Ok:
                click(P::BoxOk, -1, -1);
                break;
            case Step::Away:
                click(P::Other, -1, -1);
                break;
            case Step::Press:
            case Step::Release: {
                const P place = s.at == Step::Ok ? P::BoxOk : P::Other;
                b_.over(T::MouseMove, place);
                b_.over(s.kind == Step::Press ? T::MouseDown : T::MouseUp, place);
                break;
            }
        }
    }
    void marker() override { b_.key("VK_F9"); }
    bool isMarker(const InputEvent& in) const override {
        return in.type == InputEvent::Type::Key && in.key == Key::F9;
    }
    ~ScriptRig() override { close(); }

  private:
    ScriptBackend b_;
};

// ---- the terminal on a pseudo-terminal: bytes as a terminal sends them ----

class TerminalRig : public Rig {
  public:
    bool start(std::string& error) {
        char name[256] = {};
        winsize ws{24, 80, 0, 0};
        if (openpty(&master_, &slave_, name, nullptr, &ws) != 0) {
            error = "no pseudo-terminal";
            return false;
        }
        // What the backend draws is read and dropped, so that its writes never block.
        drain_ = std::thread([fd = master_] {
            char buf[4096];
            while (::read(fd, buf, sizeof buf) > 0) {
            }
        });
        b_ = std::make_unique<terminal::TerminalBackend>(terminal::TerminalOptions{name, {}});
        return b_->start(error);
    }
    ~TerminalRig() override {
        close();
        b_.reset();
        if (slave_ >= 0) ::close(slave_);
        if (drain_.joinable()) drain_.join();
        if (master_ >= 0) ::close(master_);
    }
    Backend& backend() override { return *b_; }
    void send(const Step& s) override {
        switch (s.kind) {
            case Step::Key:
                key(s);
                break;
            case Step::Title: {
                int col = 1;
                for (int i = 0; i < s.menu; ++i)
                    col +=
                        static_cast<int>(hostMenus()[static_cast<std::size_t>(i)].title.size()) + 2;
                click(col + 1, 0);
                break;
            }
            case Step::Item: {
                int col = 1;
                for (int i = 0; i < s.menu; ++i)
                    col +=
                        static_cast<int>(hostMenus()[static_cast<std::size_t>(i)].title.size()) + 2;
                click(col + 2, 2 + s.item);
                break;
            }
            case Step::Ok: {
                terminal::CellRect at = b_->boxCells(box).ok;
                click(at.col + 2, at.row);
                break;
            }
            case Step::Away:
                click(40, 23);  // the status line
                break;
            case Step::Press:
            case Step::Release: {
                const terminal::CellRect ok = b_->boxCells(box).ok;
                const std::string at =
                    s.at == Step::Ok ? std::to_string(ok.col + 3) + ";" + std::to_string(ok.row + 1)
                                     : std::string("41;24");
                // A move without a button before a press, with the left one held before a
                // release.
                write(s.kind == Step::Press ? "\x1b[<35;" + at + "M\x1b[<0;" + at + "M"
                                            : "\x1b[<32;" + at + "M\x1b[<0;" + at + "m");
                break;
            }
        }
    }
    void marker() override { write("\x1b[20~"); }
    bool isMarker(const InputEvent& in) const override {
        return in.type == InputEvent::Type::Key && in.key == Key::F9;
    }

  private:
    // A short write counts as a failure too, since a truncated sequence would be read as other
    // keys.
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void key(const Step& s) {
        static const std::pair<const char*, const char*> kBytes[] = {
            {"VK_F10", "\x1b[21~"}, {"VK_UP", "\x1b[A"},   {"VK_DOWN", "\x1b[B"},
            {"VK_RIGHT", "\x1b[C"}, {"VK_LEFT", "\x1b[D"}, {"VK_RETURN", "\r"},
            {"VK_SPACE", " "},
        };
        // Handled apart from the table because of timing: Escape directly followed by "e" would
        // read as Alt+E.
        if (s.vk == "VK_ESCAPE") {
            // A lone Escape counts once no byte has followed it for a while: it is read (with
            // what came before it) before anything else is sent.
            write("\x1b");
            InputEvent in;
            // Steps queued earlier are handed to the host here as well, so the order is kept. The
            // Escape is processed before the return, and run() later finds only what was sent
            // after it.
            while (b_->nextInput(in)) {
                host->process(in);
                if (in.type == InputEvent::Type::Key && in.key == Key::Escape) return;
            }
            ADD_FAILURE() << "input ended before the Escape";
            return;
        }
        for (auto [vk, bytes] : kBytes)
            if (s.vk == vk) return write(bytes);
        // Names outside the table count as a letter, of which the first character is used. Alt
        // puts an Escape byte before it, so alt("E") sends Escape and "e" in a single write.
        std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s.vk[0]))));
        write(s.alt ? "\x1b" + letter : letter);
    }
    // A move onto the cell, a left press and its release there (SGR reports, 1-based).
    void click(int col, int row) {
        // Callers count cells from 0. The status line click at column 40, row 23 becomes "41;24".
        const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
        // In SGR reports 35 is motion with no button held and 0 is the left button. A final M is a
        // press or a motion, a final m the release.
        write("\x1b[<35;" + at + "M\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    }

    // -1 means not opened, which the destructor tests before closing.
    int master_ = -1, slave_ = -1;
    std::thread drain_;
    std::unique_ptr<terminal::TerminalBackend> b_;
};

// ---- the window on SDL's dummy video driver: SDL events where the desktop has its parts ----

class WindowRig : public Rig {
  public:
    bool start(std::string& error) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return false;
        }
        timer_ = true;
        return b_.start(error);
    }
    ~WindowRig() override {
        close();
        if (timer_) SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
    Backend& backend() override { return b_; }
    void send(const Step& s) override {
        const DesktopGeometry& g = b_.geometry();
        switch (s.kind) {
            case Step::Key: {
                SDL_Keycode k = s.vk == "VK_F10"      ? SDLK_F10
                                : s.vk == "VK_UP"     ? SDLK_UP
                                : s.vk == "VK_DOWN"   ? SDLK_DOWN
                                : s.vk == "VK_LEFT"   ? SDLK_LEFT
                                : s.vk == "VK_RIGHT"  ? SDLK_RIGHT
                                : s.vk == "VK_RETURN" ? SDLK_RETURN
                                : s.vk == "VK_SPACE"  ? SDLK_SPACE
                                : s.vk == "VK_ESCAPE" ? SDLK_ESCAPE
                                                      : static_cast<SDL_Keycode>(std::tolower(
                                                            static_cast<unsigned char>(s.vk[0])));
                pushKey(k, s.alt ? KMOD_LALT : KMOD_NONE);
                break;
            }
            case Step::Title:
                click(g.menus.at(static_cast<std::size_t>(s.menu)).title);
                break;
            case Step::Item:
                click(g.menus.at(static_cast<std::size_t>(s.menu))
                          .items.at(static_cast<std::size_t>(s.item))
                          .rect);
                break;
            case Step::Ok:
                if (auto ok = boxOk()) click(*ok);
                break;
            case Step::Away:
                click(g.statusLine);
                break;
            case Step::Press:
            case Step::Release: {
                const std::optional<PixRect> ok = boxOk();
                const PixRect r = s.at == Step::Ok && ok ? *ok : g.statusLine;
                button(r, s.kind == Step::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
                break;
            }
        }
    }
    void marker() override { pushKey(SDLK_F24, KMOD_NONE); }
    bool isMarker(const InputEvent& in) const override {
        return in.type == InputEvent::Type::Key && in.key == Key::F24;
    }

  private:
    // Where the box's OK button is drawn.
    std::optional<PixRect> boxOk() {
        DesktopView v =
            desktopView(*host, b_.places(), MessageBoxView{box.kind, box.title, box.text});
        DesktopGeometry bg = b_.painter().layout(v, b_.frame().width, b_.frame().height);
        if (!bg.box) return std::nullopt;
        return bg.box->ok;
    }
    static void pushKey(SDL_Keycode k, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void click(const PixRect& r) {
        button(r, SDL_MOUSEBUTTONDOWN);
        button(r, SDL_MOUSEBUTTONUP);
    }
    // The pointer onto the middle of `r`, and the left button pressed or released there.
    static void button(const PixRect& r, Uint32 type) {
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = x;
        m.motion.y = y;
        SDL_PushEvent(&m);
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        SDL_PushEvent(&e);
    }

    WindowBackend b_{WindowOptions{1, "Daypick"}};
    bool timer_ = false;
};

// ---- the table ----

const std::string kBoxTrace = "msgStop: Problem With Date Field / You must enter a valid date.";

// One sequence with the commands and trace expected from it, the same for all three backends. An
// empty commands list means that nothing may be chosen.
struct Row {
    const char* name;
    bool box;  // the steps are for a message box raised after them
    std::vector<Step> steps;
    std::vector<int> commands;
    std::vector<std::string> trace;
};

const Row kRows[] = {
    {"F10OpensFileEnterChoosesExit",
     false,
     {key("VK_F10"), key("VK_RETURN")},
     {MenuFileExit},
     {"menu File: Exit", "menu closed"}},
    {"AltEDownDownEnterPastes",
     false,
     {alt("E"), key("VK_DOWN"), key("VK_DOWN"), key("VK_RETURN")},
     {MenuEditPaste},
     {"menu Edit: Cut", "menu Edit: Copy", "menu Edit: Paste", "menu closed"}},
    {"AltFRightEscapeChoosesNothing",
     false,
     {alt("F"), key("VK_RIGHT"), key("VK_ESCAPE")},
     {},
     {"menu File: Exit", "menu Edit: Cut", "menu closed"}},
    {"F10LeftWrapsToEditAndItsLetter",
     false,
     {key("VK_F10"), key("VK_LEFT"), key("D")},
     {MenuEditDelete},
     {"menu File: Exit", "menu Edit: Cut", "menu Edit: Delete", "menu closed"}},
    {"AltFThenAltESwitches",
     false,
     {alt("F"), alt("E"), key("VK_UP"), key("VK_SPACE")},
     {MenuEditDelete},
     {"menu File: Exit", "menu Edit: Cut", "menu Edit: Delete", "menu closed"}},
    {"AClickOnEditThenOnCopy",
     false,
     {title(1), item(1, 1)},
     {MenuEditCopy},
     {"menu Edit: -", "menu Edit: Copy", "menu closed"}},
    {"AClickOnFileThenAwayClosesIt",
     false,
     {title(0), away()},
     {},
     {"menu File: -", "menu closed"}},
    {"AClickOnTheOpenTitleClosesIt",
     false,
     {key("VK_F10"), title(0)},
     {},
     {"menu File: Exit", "menu closed"}},
    {"F10ThenAClickOnExit",
     false,
     {key("VK_F10"), item(0, 0)},
     {MenuFileExit},
     {"menu File: Exit", "menu closed"}},
    {"ABoxEndsOnEnter", true, {key("VK_RETURN")}, {}, {kBoxTrace, "box opened", "box closed"}},
    {"ABoxDropsOtherInputAndEndsOnSpace",
     true,
     {key("X"), key("VK_DOWN"), key("VK_F10"), away(), key("VK_SPACE")},
     {},
     {kBoxTrace, "box opened", "box closed"}},
    {"ABoxEndsOnAClickOnOk", true, {ok()}, {}, {kBoxTrace, "box opened", "box closed"}},
    // OK ends the box on a press held to its release there, and on nothing less: F10 and Enter
    // after the pointer would choose File | Exit if the box were gone.
    {"ABoxEndsOnAPressOnOkHeldToItsRelease",
     true,
     {press(Step::Ok), release(Step::Ok), key("VK_F10"), key("VK_RETURN")},
     {MenuFileExit},
     {kBoxTrace, "box opened", "box closed", "menu File: Exit", "menu closed"}},
    {"ABoxStaysOnAReleaseOnOkAlone",
     true,
     {release(Step::Ok), key("VK_F10"), key("VK_RETURN")},
     {},
     {kBoxTrace, "box opened", "box closed"}},
    {"ABoxStaysOnAReleaseOnOkPressedElsewhere",
     true,
     {press(Step::Away), release(Step::Ok), key("VK_F10"), key("VK_RETURN")},
     {},
     {kBoxTrace, "box opened", "box closed"}},
    {"ABoxStaysOnAPressOnOkReleasedElsewhere",
     true,
     {press(Step::Ok), release(Step::Away), key("VK_F10"), key("VK_RETURN")},
     {},
     {kBoxTrace, "box opened", "box closed"}},
};

enum class Kind { Script, Terminal, Window };

// Gives null with error filled in if a backend can't start. The script rig has nothing to start
// and can't fail that way.
std::unique_ptr<Rig> makeRig(Kind k, std::string& error) {
    if (k == Kind::Script) return std::make_unique<ScriptRig>();
    if (k == Kind::Terminal) {
        auto t = std::make_unique<TerminalRig>();
        if (!t->start(error)) return nullptr;
        return t;
    }
    auto w = std::make_unique<WindowRig>();
    if (!w->start(error)) return nullptr;
    return w;
}

class MenuParity : public ::testing::TestWithParam<Row> {};

TEST_P(MenuParity, SameCommandsAndTraceOnEveryBackend) {
    const Row& row = GetParam();
    // Each backend gets a new rig, so no menu state or queued input carries over from the one
    // before.
    for (Kind k : {Kind::Script, Kind::Terminal, Kind::Window}) {
        const char* kName = k == Kind::Script     ? "script"
                            : k == Kind::Terminal ? "terminal"
                                                  : "window";
        SCOPED_TRACE(kName);
        std::string error;
        std::unique_ptr<Rig> rig = makeRig(k, error);
        // Ends the whole test, so the backends after this one are not tried for the row.
        ASSERT_TRUE(rig) << error;
        rig->open();
        rig->run();  // the first frame: where things are is known from here on
        // Opening the form may leave lines of its own, which are not part of the row.
        rig->trace.clear();
        // Set before the steps are sent, because an Ok step needs the texts to find the button.
        rig->box = {MsgKind::Stop, "Problem With Date Field", "You must enter a valid date."};
        // The input is queued before the box is raised, so it is already waiting when the box
        // needs it. An Escape step doesn't suit a box row: the terminal rig would spend it here,
        // before there is a box.
        for (const Step& s : row.steps) rig->send(s);
        if (row.box) rig->host->msgStop(rig->box.title, rig->box.text);
        rig->run();
        EXPECT_EQ(rig->commands, row.commands);
        EXPECT_EQ(rig->trace, row.trace);
        // Checked beside the trace, so that the host's state and not just its reports show
        // everything closed.
        EXPECT_FALSE(rig->host->menuState().open());
        EXPECT_EQ(rig->host->messageBox(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MenuParity, ::testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace daypick::testing
