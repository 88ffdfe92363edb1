#include "backends/window/wayland_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/errno_text.h"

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

SocketWatch::~SocketWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool SocketWatch::open(std::string& why) {
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handed && *handed) return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string display = name && *name ? name : "wayland-0";
    std::string path = display;
    if (display[0] != '/') {
        const char* run = std::getenv("XDG_RUNTIME_DIR");
        if (!run || !*run) return true;
        path = std::string(run) + "/" + display;
    }
    sockaddr_un a{};
    if (path.size() >= sizeof a.sun_path) return true;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    int r;
    do r = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        // A socket of another's (no permission) is left to SDL to tell.
        if (e != ECONNREFUSED && e != ENOENT) return true;
        why = errnoText(e);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SocketWatch::hungUp() const {
    if (fd_ < 0) return false;
    // Nothing is ever said on this connection: anything readable is its end.
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && p.revents != 0;
}

}  // namespace daypick::host::wayland
