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

  private:
    wl_display* display_ = nullptr;
    int fd_ = -1;
    int (*getError_)(wl_display*) = nullptr;
    std::string name_;
};

}  // namespace daypick::host::wayland
