// The terminal's emergency restore: one record for the process (one terminal is taken at a
// time), written while no signal handler may read it half made.
#include "backends/terminal/term_emergency.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace daypick::terminal {

namespace {

struct Taken {
    int fd = -1;
    termios found{};
    char undo[kMaxUndoBytes] = {};
    std::size_t undoLen = 0;
};

Taken gTaken;
// Whether gTaken describes a taken terminal; cleared while gTaken is written.
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void noteTaken(int fd, const termios& found, std::string_view undo) {
    gArmed.store(false);
    gTaken.fd = fd;
    gTaken.found = found;
    gTaken.undoLen = std::min(undo.size(), kMaxUndoBytes);
    std::copy_n(undo.begin(), gTaken.undoLen, gTaken.undo);
    gArmed.store(true);
}

void noteGivenBack() {
    gArmed.store(false);
}

void noteClosed() {
    gArmed.store(false);
    gTaken.fd = -1;
}

void noteTakenAgain() {
    if (gTaken.fd >= 0) gArmed.store(true);
}

void emergencyRestore() noexcept {
    if (!gArmed.exchange(false)) return;
    const int saved = errno;
    const char* s = gTaken.undo;
    std::size_t n = gTaken.undoLen;
    while (n > 0) {
        ssize_t w = ::write(gTaken.fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
    ::tcsetattr(gTaken.fd, TCSANOW, &gTaken.found);
    errno = saved;
}

void restoreFoundModes() noexcept {
    if (gTaken.fd >= 0) ::tcsetattr(gTaken.fd, TCSANOW, &gTaken.found);
    noteClosed();
}

}  // namespace daypick::terminal
