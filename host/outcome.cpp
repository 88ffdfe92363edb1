// The stop request: its wake (a Wakeup) given by interrupt(), wake() and suspend().
#include "outcome.h"

#include <climits>
#include <cstdint>

namespace daypick::host {

StopRequest::StopRequest() = default;

StopRequest::~StopRequest() = default;

void StopRequest::interrupt(int sig) noexcept {
    // Stored before the wake: the other way round, a backend could wake, find nothing due and wait
    // again.
    signal.store(sig, std::memory_order_relaxed);
    wake();
}

void StopRequest::wake() const noexcept {
    wake_.wake();
}

void StopRequest::suspend() noexcept {
    suspend_.store(true, std::memory_order_relaxed);
    wake();
}

bool StopRequest::takeSuspend() const noexcept {
    // Reads and clears in one step; several suspend() calls before it count as one.
    return suspend_.exchange(false, std::memory_order_relaxed);
}

void StopRequest::clearWake() const noexcept {
    wake_.clear();
}

int StopRequest::msUntilDeadline() const {
    const std::int64_t d = deadlineMs.load(std::memory_order_relaxed);
    // A negative deadline also means none, as in due().
    if (d <= 0) return -1;
    const std::int64_t left = d - nowMs();
    if (left <= 0) return 0;
    // With 3,000,000,000 ms left, a 32-bit int would overflow, so INT_MAX is returned.
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace daypick::host
