#include "backends/window/wayland_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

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

bool SocketWatch::hungUp() {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    // What the compositor says unasked (globals that come and go) is passed over; the end of
    // the stream is its end.
    char buf[512];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}

namespace {

// The wire: each message is its object's id, then its size (header included) in the high 16
// bits and its opcode in the low ones, then its arguments, in 32-bit words of the host's order.
constexpr std::uint32_t kDisplay = 1, kRegistry = 2, kCallback = 3;

void put(std::vector<std::uint32_t>& out, std::uint32_t object, std::uint32_t opcode,
         std::uint32_t arg) {
    out.insert(out.end(), {object, (12u << 16) | opcode, arg});
}

}  // namespace

bool SocketWatch::decoratesWindows(int ms, int wakeFd) {
    if (fd_ < 0) return false;
    // wl_display.get_registry (new id 2), then wl_display.sync (new id 3): the callback's done
    // comes after every global.
    std::vector<std::uint32_t> ask;
    put(ask, kDisplay, 1, kRegistry);
    put(ask, kDisplay, 0, kCallback);
    const std::size_t bytes = ask.size() * sizeof(std::uint32_t);
    if (::send(fd_, ask.data(), bytes, MSG_NOSIGNAL | MSG_DONTWAIT) != static_cast<ssize_t>(bytes))
        return false;
    std::string in;
    bool decorates = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Whole messages first.
        while (in.size() >= 8) {
            std::uint32_t head[2];
            std::memcpy(head, in.data(), sizeof head);
            const std::size_t size = head[1] >> 16;
            const std::uint32_t opcode = head[1] & 0xffff;
            if (size < 8 || size % 4 != 0) return false;
            if (in.size() < size) break;
            if (head[0] == kCallback && opcode == 0) return decorates;  // done
            if (head[0] == kDisplay && opcode == 0) return false;       // an error
            if (head[0] == kRegistry && opcode == 0 && size >= 16) {
                // global: name, the interface's name (length with its NUL, then the bytes),
                // version.
                std::uint32_t len = 0;
                std::memcpy(&len, in.data() + 12, sizeof len);
                if (len > 0 && 16 + len <= size &&
                    std::string_view(in.data() + 16, len - 1) == "zxdg_decoration_manager_v1")
                    decorates = true;
            }
            in.erase(0, size);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              giveUp - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(p, wakeFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || p[1].revents) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) return false;
        in.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace daypick::host::wayland
