// What the window backend learns about its Wayland connection, through the libwayland-client
// that SDL has loaded (looked up, never loaded here). A compositor that goes away ends SDL's
// connection as the user's close would end the window (SDL posts its quit): the connection's
// health is what tells the two apart.
#pragma once
#include <string>

struct SDL_Window;
struct wl_display;

namespace daypick::host::wayland {

class Watch {
  public:
    // Watches the window's Wayland connection; false for a window that is not a Wayland one.
    bool watch(SDL_Window* window);
    // The connection broke, or the compositor has closed it (seen at the socket before
    // libwayland reads it): nothing may talk to the compositor any more.
    bool connectionLost() const;
    // Empty while all is well (or nothing is watched); else one line saying the display is gone.
    std::string lost() const;
    // The connection's descriptor (hung up once the compositor has gone); -1 when nothing is
    // watched.
    int fd() const { return display_ ? fd_ : -1; }

  private:
    wl_display* display_ = nullptr;
    int fd_ = -1;
    int (*getError_)(wl_display*) = nullptr;
    std::string name_;
};

// The compositor's socket, watched while SDL's Wayland set-up runs on its thread: a connection
// of our own, so that the compositor's end (which closes every socket of its own) shows as a
// hang-up here, whatever SDL's set-up is doing meanwhile. It speaks the protocol only to list
// the compositor's globals once.
class SocketWatch {
  public:
    SocketWatch() = default;
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;
    // Connects to the compositor that WAYLAND_DISPLAY names; false with `why` when it cannot
    // be reached (nothing listens there: it has gone). Nothing is watched (fd() is -1, and
    // the answer is true) where the socket is handed over (WAYLAND_SOCKET) or has no path.
    bool open(std::string& why);
    // Asks the compositor for its globals, waiting up to `ms` (or until `wakeFd` is readable)
    // for the answer: true when it decorates windows itself (xdg-decoration), so that SDL
    // needs no decorations of its own. False when it does not, or has not answered.
    bool decoratesWindows(int ms, int wakeFd);
    // Readable once the compositor has gone (or has said something: hungUp() tells); -1 when
    // nothing is watched.
    int fd() const { return fd_; }
    bool hungUp();

  private:
    int fd_ = -1;
};

}  // namespace daypick::host::wayland
