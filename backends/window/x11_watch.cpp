#include "backends/window/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <sys/socket.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace daypick::host::x11 {

namespace {
// Written by Xlib's handlers, which may run on whichever thread talks to the server.
std::atomic<bool> gConnectionLost{false};
std::atomic<bool> gWindowGone{false};
std::atomic<unsigned long> gWindow{0};
std::atomic<Display*> gDisplay{nullptr};
XErrorHandler gCallersError = nullptr;
XIOErrorHandler gCallersIOError = nullptr;
std::string gDisplayName;
// Static TLS: the module is loaded late, and the sanitizers' leak check trips over a
// dynamically allocated thread-local block of a thread that is stuck in a connection.
__attribute__((tls_model("initial-exec"))) thread_local sigjmp_buf* tRecover = nullptr;

// Inside a guarded call: back to where it was made, out of Xlib and SDL.
void resume() {
    if (sigjmp_buf* r = tRecover) {
        tRecover = nullptr;
        siglongjmp(*r, 1);
    }
}

int onError(Display*, XErrorEvent* e) {
    if (e->error_code == BadWindow && gWindow.load() != 0 && e->resourceid == gWindow.load())
        gWindowGone = true;
    return 0;
}

// Xlib would end the process here; returning leaves the display dead and the program running.
void onIOExit(Display*, void*) {
    gConnectionLost = true;
    resume();
}

// Called first when the connection breaks; the exit handler below follows on our display.
int onIOError(Display* d) {
    // A connection of SDL's other than the watched one: from its next error on, it too ends
    // nothing (this one's exit was decided before this handler ran).
    if (d != gDisplay.load()) XSetIOErrorExitHandler(d, &onIOExit, nullptr);
    gConnectionLost = true;
    resume();
    return 0;
}

}  // namespace

sigjmp_buf*& recoveryPoint() {
    return tRecover;
}

Watch::Watch() {
    gConnectionLost = false;
    gWindowGone = false;
    gWindow = 0;
    gDisplay = nullptr;
    // Ours may still be in place, kept by a start that was given up on: the caller's, found
    // then, are the ones to put back.
    if (XErrorHandler before = XSetErrorHandler(&onError); before != &onError)
        gCallersError = before;
    if (XIOErrorHandler before = XSetIOErrorHandler(&onIOError); before != &onIOError)
        gCallersIOError = before;
}

Watch::~Watch() {
    if (keep_) return;
    XSetErrorHandler(gCallersError);
    XSetIOErrorHandler(gCallersIOError);
    gWindow = 0;
    gDisplay = nullptr;
}

bool Watch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* d = info.info.x11.display;
    XSetIOErrorExitHandler(d, &onIOExit, nullptr);
    const char* name = DisplayString(d);
    gDisplayName = name ? name : "";
    gDisplay = d;
    gWindow = info.info.x11.window;
    return true;
}

void Watch::forgetWindow() {
    gWindow = 0;
}

void Watch::note(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& e = msg->msg.x11.event;
    if (e.type == DestroyNotify && gWindow.load() != 0 && e.xdestroywindow.window == gWindow.load())
        gWindowGone = true;
}

bool Watch::connectionLost() const {
    // The server may have closed the connection while nothing of ours talked to it (Xlib only
    // notices on its next request, inside a wait it may never leave): a peek at the socket
    // says so without taking anything.
    if (Display* d = gDisplay.load(); d && !gConnectionLost) {
        char byte;
        if (::recv(ConnectionNumber(d), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gConnectionLost = true;
    }
    return gConnectionLost;
}

std::string Watch::lost() const {
    if (connectionLost())
        return gDisplayName.empty() ? "the connection to the display was lost"
                                    : "the connection to the display " + gDisplayName + " was lost";
    if (gWindowGone) return "the window was destroyed by another program";
    return {};
}

int displayDpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
    Display* d = info.info.x11.display;
    // Xft.dpi as the desktop's settings put it in the resource database.
    if (const char* rms = XResourceManagerString(d)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(rms)) {
            char* type = nullptr;
            XrmValue value{};
            double dpi = 0;
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = std::atof(value.addr);
            XrmDestroyDatabase(db);
            if (dpi > 0) return static_cast<int>(std::lround(dpi));
        }
    }
    const int screen = DefaultScreen(d);
    const int mm = DisplayWidthMM(d, screen);
    if (mm <= 0) return 0;
    return static_cast<int>(std::lround(DisplayWidth(d, screen) * 25.4 / mm));
}

}  // namespace daypick::host::x11
