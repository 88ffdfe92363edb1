// What the window backend learns from Xlib about its display and its window, kept apart from
// the other sources, whose names Xlib's macros would clash with.
//
// While a Watch lives, Xlib's process-wide handlers are ours: a protocol error is noted, never
// fatal (a request about a window the server has already dropped, say), and a broken connection
// is noted instead of ending the process as Xlib's own handler does. The handlers that were in
// place before come back when the Watch ends. One Watch at a time (one window backend).
#pragma once
#include <csetjmp>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace daypick::host::x11 {

class Watch {
  public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Watches the window's X11 connection and the window itself; false for a window that is
    // not an X11 one.
    bool watch(SDL_Window* window);
    // Leaves the handlers in place for good: a connection that never finished holds Xlib's
    // lock, and putting the caller's handlers back would wait for it forever.
    void keepInstalled() { keep_ = true; }
    // Before the watched window is destroyed by its own program.
    void forgetWindow();
    // An X event SDL passed on (SDL_SYSWMEVENT): notes the window's destruction.
    void note(const SDL_SysWMmsg* msg);
    // Empty while all is well; else one line saying why the window is gone.
    std::string lost() const;
    // The connection broke, or the server has closed it: nothing may talk to the server any
    // more (Xlib, finding the break inside a wait for an event, would wait for good without a
    // system call) and SDL's video must be left as it is (closing its other connection to the
    // dead server would reach Xlib's exit on that one).
    bool connectionLost() const;

  private:
    bool keep_ = false;
};

// Where a call into SDL that talks to the server resumes when the connection breaks inside it;
// null outside such a call. One a thread: the connecting thread's calls have none.
sigjmp_buf*& recoveryPoint();

// Runs `call`, a call into SDL that talks to the X server; false when the connection broke
// inside it. Xlib would then carry on inside SDL on a dead display (waiting for ever for an
// event that cannot come, or reading a window's attributes that were never filled in), so the
// call is cut short where Xlib saw the break. Afterwards SDL's video must be left as it is
// (Watch::connectionLost). `call` holds nothing that needs destroying: a lambda that only
// calls SDL and stores plain values.
template <class Call>
bool guarded(Call&& call) {
    sigjmp_buf here;
    sigjmp_buf* const outer = recoveryPoint();
    if (sigsetjmp(here, 0) != 0) {
        recoveryPoint() = outer;
        return false;
    }
    recoveryPoint() = &here;
    call();
    recoveryPoint() = outer;
    return true;
}

// The display's resolution in dots per inch, from the Xft.dpi resource, else from the screen's
// physical size; 0 when neither says (or the window is not an X11 one).
int displayDpi(SDL_Window* window);

}  // namespace daypick::host::x11
