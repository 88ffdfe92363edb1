// The stop request's wake descriptor: an eventfd, written by interrupt() and wake().
#include "outcome.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace daypick::host {

StopRequest::StopRequest() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopRequest::~StopRequest() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void StopRequest::interrupt(int sig) noexcept {
    signal.store(sig, std::memory_order_relaxed);
    wake();
}

void StopRequest::wake() const noexcept {
    if (wakeFd_ < 0) return;
    const int saved = errno;  // a signal handler leaves errno as it found it
    std::uint64_t one = 1;
    // A full counter (never, in practice) is a pending wake all the same.
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    errno = saved;
}

void StopRequest::suspend() noexcept {
    suspend_.store(true, std::memory_order_relaxed);
    wake();
}

bool StopRequest::takeSuspend() const noexcept {
    return suspend_.exchange(false, std::memory_order_relaxed);
}

void StopRequest::clearWake() const noexcept {
    if (wakeFd_ < 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
}

int StopRequest::msUntilDeadline() const {
    const std::int64_t d = deadlineMs.load(std::memory_order_relaxed);
    if (d <= 0) return -1;
    const std::int64_t left = d - nowMs();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace daypick::host
