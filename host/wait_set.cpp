// The wait and the wake on POSIX systems: poll() over the set's descriptors, an eventfd for the
// wake.
#include "wait_set.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace daypick::host {

namespace {

short toPoll(unsigned want) {
    return static_cast<short>(((want & WaitSet::Readable) ? POLLIN : 0) |
                              ((want & WaitSet::Writable) ? POLLOUT : 0));
}

unsigned fromPoll(short got) {
    return ((got & POLLIN) ? WaitSet::Readable : 0u) | ((got & POLLOUT) ? WaitSet::Writable : 0u) |
           ((got & POLLERR) ? WaitSet::Error : 0u) | ((got & POLLHUP) ? WaitSet::HungUp : 0u) |
           ((got & POLLNVAL) ? WaitSet::Invalid : 0u);
}

// As many sources as a wait usually has, kept off the heap.
constexpr std::size_t kInlineSources = 16;

}  // namespace

int WaitSet::wait(int timeoutMs) {
    pollfd inlined[kInlineSources];
    std::vector<pollfd> more;
    pollfd* fds = inlined;
    if (entries_.size() > kInlineSources) {
        more.resize(entries_.size());
        fds = more.data();
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        fds[i] = {entries_[i].handle, toPoll(entries_[i].want), 0};
    int r = ::poll(fds, entries_.size(), timeoutMs);
    if (r < 0) {
        const bool interrupted = errno == EINTR;
        for (Entry& e : entries_) e.ready = 0;
        return interrupted ? 0 : -1;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].ready = fromPoll(fds[i].revents);
    return r;
}

Wakeup::Wakeup() : handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup() {
    if (handle_ >= 0) ::close(handle_);
}

void Wakeup::wake() const noexcept {
    if (handle_ < 0) return;
    const int saved = errno;  // a signal handler leaves errno as it found it
    std::uint64_t one = 1;
    // A full counter (never, in practice) is a pending wake all the same.
    [[maybe_unused]] ssize_t n = ::write(handle_, &one, sizeof one);
    errno = saved;
}

void Wakeup::clear() const noexcept {
    if (handle_ < 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(handle_, &count, sizeof count);
}

}  // namespace daypick::host
