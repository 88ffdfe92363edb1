// The probe of a bus: a non-blocking connection to each unix entry of the address in turn,
// then "AUTH EXTERNAL" with our uid, and the first byte of the reply awaited.
#include "backends/window/bus_probe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace daypick::host {

namespace {

using Clock = std::chrono::steady_clock;

// A unix socket's address from one entry of a D-Bus address; nullopt for anything else.
std::optional<sockaddr_un> unixEntry(const std::string& entry, socklen_t& len) {
    if (entry.rfind("unix:", 0) != 0) return std::nullopt;
    std::string path;
    bool abstract = false;
    std::size_t at = 5;
    while (at <= entry.size()) {
        std::size_t end = entry.find(',', at);
        if (end == std::string::npos) end = entry.size();
        const std::string kv = entry.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = kv.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = kv.substr(0, eq), raw = kv.substr(eq + 1);
        if (key != "path" && key != "abstract") continue;
        abstract = key == "abstract";
        path.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {  // %XX escapes
            if (raw[i] == '%' && i + 2 < raw.size()) {
                path += static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                path += raw[i];
            }
        }
    }
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    const std::size_t room = sizeof sa.sun_path - (abstract ? 1 : 0);
    if (path.empty() || path.size() >= room) return std::nullopt;
    std::memcpy(sa.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    // The abstract name's leading NUL, or the path's closing one.
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return sa;
}

int msLeft(Clock::time_point until) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until `until`: 1 ready, 0 time up, -1 ended from outside.
int waitFor(int fd, short events, Clock::time_point until, const BusWait& wait) {
    for (;;) {
        const int left = msLeft(until);
        if (left == 0) return 0;
        pollfd p{fd, events, 0};
        const int n = wait ? wait(p, left) : ::poll(&p, 1, left);
        if (n < 0 && (wait || errno != EINTR)) return -1;
        if (n > 0 && p.revents) return 1;
    }
}

BusAnswer probeEntry(const sockaddr_un& sa, socklen_t len, Clock::time_point until,
                     const BusWait& wait) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return BusAnswer::Answers;  // nothing known: libdbus is left to try
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), len) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) return BusAnswer::Unreachable;
        // A listener with its backlog full: the connection waits for it to accept.
        const int r = waitFor(fd, POLLOUT, until, wait);
        if (r <= 0) return r < 0 ? BusAnswer::Stopped : BusAnswer::Silent;
        int err = 0;
        socklen_t el = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) != 0 || err != 0)
            return BusAnswer::Unreachable;
    }
    std::string hexUid;
    for (char ch : std::to_string(::getuid())) {
        static const char* const kHex = "0123456789abcdef";
        hexUid += kHex[(static_cast<unsigned char>(ch) >> 4) & 0xF];
        hexUid += kHex[static_cast<unsigned char>(ch) & 0xF];
    }
    const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n";
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size()))
        return BusAnswer::Unreachable;
    const int r = waitFor(fd, POLLIN, until, wait);
    if (r <= 0) return r < 0 ? BusAnswer::Stopped : BusAnswer::Silent;
    char reply[64];
    const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
    return n > 0 ? BusAnswer::Answers : BusAnswer::Unreachable;
}

}  // namespace

BusAnswer probeBus(const std::string& address, int boundMs, const BusWait& wait) {
    const auto until = Clock::now() + std::chrono::milliseconds(boundMs);
    BusAnswer last = BusAnswer::Unreachable;
    std::size_t at = 0;
    while (at <= address.size()) {
        std::size_t end = address.find(';', at);
        if (end == std::string::npos) end = address.size();
        const std::string entry = address.substr(at, end - at);
        at = end + 1;
        if (entry.empty()) continue;
        socklen_t len = 0;
        const std::optional<sockaddr_un> sa = unixEntry(entry, len);
        if (!sa) return BusAnswer::Answers;  // a transport not asked here: libdbus's to try
        last = probeEntry(*sa, len, until, wait);
        if (last != BusAnswer::Unreachable) return last;  // libdbus stops at the first it reaches
    }
    return last;
}

std::string sessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return "";
    const std::string path = std::string(dir) + "/bus";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return "";
    return "unix:path=" + path;
}

}  // namespace daypick::host
