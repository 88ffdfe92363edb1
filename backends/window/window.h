// The window backend: one SDL window showing the host's desktop (the menu bar with File and
// Edit, the form windows with their title bars, the status line, message boxes over them), and
// the user's keyboard and pointer turned into the host's input.
//
// Implements:
//  - keys by key name with the typed character (a key's KEYDOWN joined with the TEXTINPUT that
//    follows it) and Alt, Shift and Ctrl; the text after an Alt+letter types nothing;
//  - pointer moves, left presses and releases, right presses and releases on form pages, in
//    page twips with the event's time (the host decides double clicks); a press on a page holds
//    the pointer for that form until the release;
//  - the host's menu bar and open menu as the host says (HostView::menuState), with the pointer
//    on them handed to the host by place (title, item, the open menu);
//  - the window's close command as CloseWindow for the active form;
//  - the host's message box over the desktop (HostView::messageBox), shown also while the host
//    holds updates (only the box's own pixels then), and the pointer on its OK;
//  - the system clipboard and the wait cursor.
// Paints through software surfaces only: the whole desktop into a canvas, then only the parts
// that differ from the frame on the screen are copied and updated, never while the host holds
// screen updates. The window grows so that every open form shows whole.
// Starts quickly: the display connection and the painter (with startAtFirstFrame, the painting
// of the whole first frame) come up side by side on two threads, and Xlib's compose table is
// left unread (fields take printable ASCII only).
// Beeps with the X display's bell (none on other video drivers). Lacks: moving windows by their
// title bars, resizing by the user.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/window/bus_probe.h"
#include "backends/window/frame_diff.h"
#include "backends/window/wayland_watch.h"
#include "backends/window/x11_watch.h"
#include "host/input_loop.h"
#include "paint/offscreen.h"
#include "paint/painter.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace daypick::access {
class Bridge;
}

namespace daypick::host {

class Host;
namespace x11 {
struct Target;
class Watch;
}  // namespace x11

struct WindowOptions {
    int scale = 0;  // 1 to 4 (the painter works at 96 x scale DPI); 0: from the display
    std::string title = "Daypick";    // the window's title while no form is open
    bool keepTitle = false;           // title stays, whatever form is on top
    int minWidth = 0, minHeight = 0;  // the window's least size in pixels
    // Our own programs' faster start, which changes the process environment: XCOMPOSEFILE is
    // set to /dev/null for good when unset, LC_ALL is C while the display connects. Off for
    // any other caller, whose environment the window leaves as it found it.
    bool fastStart = false;
    Theme theme = Theme::Light;  // the colours the desktop is painted in
    // On X11: a dialog's window type (_NET_WM_WINDOW_TYPE_DIALOG) in place of a normal one.
    bool dialog = false;
    // Where the window stands, as an X geometry's offsets (fromRight: from the screen's right
    // edge to the window's; fromBottom likewise); empty: the window manager places it, and on
    // X11 the size hints claim no position. Nothing on Wayland, whose compositor places it.
    struct Place {
        int x = 0, y = 0;
        bool fromRight = false, fromBottom = false;
    };
    std::optional<Place> position = std::nullopt;
};

// With no display descriptor to poll on a driver that has input (Wayland), the longest SDL's
// wait lasts before the stop request and the wait sources are looked at.
constexpr int kWaitSliceMs = 50;

// What the window has put on the screen so far.
struct WindowStats {
    std::uint64_t frames = 0;  // screen updates
    std::uint64_t rects = 0;   // rectangles updated, over all frames
    std::uint64_t pixels = 0;  // pixels copied to the window, over all frames
};

class WindowBackend : public InputLoop {
  public:
    explicit WindowBackend(WindowOptions options = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Starts now: the display connection and, meanwhile, the painter, each on a thread of its
    // own while this one watches stop() and the time. False when the window cannot be shown or
    // a stop came first: inputEnd() says why (CannotShow: no display named, none that
    // answers, no fonts; Interrupted, TimedOut) and `error` holds its detail. HostError when
    // the painter cannot start for another reason. The window appears with the first frame.
    bool start(std::string& error);
    // Leaves the start to the first frame, which is painted while the display connects. False,
    // with the reason in `error` and inputEnd(), when no display is named at all; when the
    // start fails later, input ends and inputEnd() (and startError()) say why.
    bool startAtFirstFrame(std::string& error);
    const std::string& startError() const { return startError_; }

    Painter& painter() { return *painter_; }
    int scale() const { return scale_; }
    // The frame on the screen and where its parts are.
    const Canvas& frame() const { return frame_; }
    const DesktopGeometry& geometry() const { return geo_; }
    // Where each open form's window stands.
    const WindowPlaces& places() const { return places_; }
    const WindowStats& stats() const { return stats_; }
    // Called after each frame has been put on the screen.
    std::function<void()> onPresented;

    // Queues input ahead of the user's; it is taken before anything is painted.
    void inject(const InputEvent& in) { pump_.push(in); }
    // Ends input for good: nextInput returns false (a message box open then goes too).
    void quit() { closed_ = true; }
    bool closed() const { return closed_; }

    // Closed (the user closed the window, or quit()), DisplayLost (the X connection broke or
    // another program destroyed the window), CannotShow (no display, no fonts, a display whose
    // pixels the window cannot draw), or the stop that came (Interrupted, TimedOut).
    InputEndInfo inputEnd() const override;
    void setClipboard(const std::string& text) override;
    std::string clipboard() override;
    void mouseShape(MouseShape s) override;
    void changed(const Change& c) override;
    // The display's bell, and a reader told of the refusal.
    void beep() override;

  private:
    // Starting (window.cpp, window_connect.cpp).
    bool connect(std::string& error);
    bool showWindow();
    bool startBoth(std::string& error, bool compose);
    int displayScale() const;
    void applyCursor();

    // Ends of input (window_input.cpp): the first reason given stays.
    void endInput(InputEndInfo why);
    bool inputOver();
    // A call into SDL that talks to the display server (x11::guarded); false, and input ends
    // with the display lost, when the connection broke before or inside it (on Wayland:
    // before it).
    template <class Call>
    bool serverCall(Call&& call) {
        if (!connectionLost() && x11::guarded(call)) return true;
        lostInCall();
        return false;
    }
    void lostInCall();
    bool connectionLost() const;
    std::string displayLost() const;
    bool waitEvent(SDL_Event& e);
    // The input loop's parts (host::InputLoop): the frame brought up to date, the user's next
    // event waited for and converted.
    bool inputClosed() override { return closed_; }
    void redraw() override;
    bool waitAndRead() override;

    // Frames (window_frame.cpp).
    DesktopView view() const;
    void placeForms();
    void refresh();
    void paintDesktop();
    void composeFrame();
    void showFrame();
    void showBox();
    void present(const Canvas& frame);
    bool presentDirect(const Canvas& frame);
    void releaseDirect();
    void redrawAll();
    bool ensureWindow(int w, int h);

    // Input (window_input.cpp).
    void handle(const SDL_Event& e);
    void key(const SDL_Event& e, const std::string& text);
    bool readerTakes(const SDL_Event& e, const std::string& typed);
    void text(const std::string& text);
    void pointer(const SDL_Event& e);
    void pagePointer(InputEvent::Type type, std::uint64_t formId, int x, int y,
                     std::uint32_t timeMs);
    void leavePages();
    std::string takeText();
    DesktopHit hit(int x, int y) const;
    const PixRect* pageOf(std::uint64_t formId) const;

    // A bus asked whether it answers (bus_probe.h), the wait ended by a stop request.
    BusAnswer askBus(const std::string& address, int boundMs);

    // The accessibility bridge (window_access.cpp): started once after the first frame when a
    // reader may be listening; its sources are waited on beside the X connection. The buses
    // are asked, and the bridge put on the accessibility bus, on a thread of its own (they may
    // stall); the window's wait takes the outcome from StartSource.
    void startAccess();
    void finishAccess();
    void stopAccess();
    struct AccessStart;
    static void bringUpAccess(const std::shared_ptr<AccessStart>& s);
    struct StartSource : WaitSource {
        explicit StartSource(WindowBackend& w) : window(w) {}
        int prepare(WaitSet& set) override;
        void dispatch(const WaitSet& set, std::size_t first, std::size_t count) override;
        WindowBackend& window;
    };
    // The bridge as one of the wait's sources.
    struct BridgeSource : WaitSource {
        explicit BridgeSource(access::Bridge& b) : bridge(b) {}
        int prepare(WaitSet& set) override;
        void dispatch(const WaitSet& set, std::size_t first, std::size_t count) override;
        access::Bridge& bridge;
    };
    void accessFocus(bool focused);
    bool accessRect(std::uint64_t formId, const Object& o, int& x, int& y, int& w, int& h) const;

    bool overlayPointer(const SDL_Event& e);

    WindowOptions options_;
    std::unique_ptr<Painter> painter_;
    int scale_ = 1;
    bool videoStarted_ = false;
    bool started_ = false;        // video and painter are up
    bool startDeferred_ = false;  // they come up with the first frame
    std::string startError_;
    SDL_Window* window_ = nullptr;
    bool windowShown_ = false;
    std::string windowTitle_;
    MouseShape shape_ = MouseShape::Arrow;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
    bool closed_ = false;
    InputEndInfo end_;
    int displayDpi_ = 0;  // the X display's, read while connecting; 0: unknown
    std::unique_ptr<x11::Watch> watch_;
    wayland::Watch wayland_;      // the compositor's connection, on Wayland
    bool leftInSdl_ = false;      // a call into SDL was given up on: SDL is not touched again
    int displayFd_ = -1;          // the X11 connection the wait polls; -1: SDL's own wait
    bool noInputDriver_ = false;  // SDL's dummy or offscreen driver: no input ever comes

    // The frame: painted whole, then put on the screen where it differs from what the window
    // shows (SDL's window surface, or the tiles' hashes below); its geometry and the forms' ids
    // in it.
    Canvas frame_;
    DesktopGeometry geo_;
    std::vector<std::uint64_t> shownIds_;
    WindowPlaces places_;  // where each form's window stands
    std::uint64_t paintedSerial_ = ~std::uint64_t{0};
    bool fullUpdate_ = true;  // the next frame updates the whole window
    // On X11 the frame goes to the window straight from the canvas, so that no window surface
    // holds a second copy of it; what the window shows is known by the hashes of its tiles.
    int direct_ = 0;  // 0: not tried yet, 1: straight to X11, -1: through SDL's window surface
    x11::Target* x11_ = nullptr;
    TileHashes shownTiles_;
    WindowStats stats_;

    // A message box shown while the host holds updates goes over the frame as it was; this is
    // that frame, put back when the box goes while updates are still held.
    std::optional<Canvas> underBox_;
    std::uint64_t boxSerial_ = ~std::uint64_t{0};  // the serial the held box was shown at

    std::unique_ptr<access::Bridge> access_;
    std::unique_ptr<BridgeSource> accessSource_;
    std::shared_ptr<AccessStart> accessStart_;  // a start under way, shared with its thread
    StartSource startSource_{*this};
    bool accessTried_ = false;
    bool focused_ = true;  // the window has the keyboard focus
};

}  // namespace daypick::host
