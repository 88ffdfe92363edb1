#include "backends/window/wayland_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstdlib>

namespace daypick::host::wayland {

bool Watch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display)
        return false;
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    auto getFd = reinterpret_cast<int (*)(wl_display*)>(dlsym(lib, "wl_display_get_fd"));
    getError_ = reinterpret_cast<int (*)(wl_display*)>(dlsym(lib, "wl_display_get_error"));
    // The handle only counts a reference: the library stays as SDL loaded it.
    dlclose(lib);
    if (!getFd || !getError_) return false;
    display_ = info.info.wl.display;
    fd_ = getFd(display_);
    const char* name = std::getenv("WAYLAND_DISPLAY");
    name_ = name && *name ? name : "wayland-0";
    return true;
}

bool Watch::connectionLost() const {
    if (!display_) return false;
    if (getError_(display_) != 0) return true;
    // The compositor's end closed: the socket hangs up, whatever is still unread on it.
    pollfd p{fd_, 0, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string Watch::lost() const {
    if (!connectionLost()) return {};
    return "the connection to the Wayland display " + name_ + " was lost";
}

}  // namespace daypick::host::wayland
