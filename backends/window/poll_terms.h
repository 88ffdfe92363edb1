// poll()'s terms and the wait's (host/wait_set.h), for the window's pieces that speak poll()'s:
// the bus probe and the accessibility bridge's main loop.
#pragma once
#include <poll.h>

#include "host/wait_set.h"

namespace daypick::host {

// What poll() events ask for, as WaitSet::Ready bits.
inline unsigned waitWants(short events) {
    return ((events & POLLIN) ? WaitSet::Readable : 0u) |
           ((events & POLLOUT) ? WaitSet::Writable : 0u);
}

// What a wait found, as poll()'s revents.
inline short pollReady(unsigned got) {
    return static_cast<short>(
        ((got & WaitSet::Readable) ? POLLIN : 0) | ((got & WaitSet::Writable) ? POLLOUT : 0) |
        ((got & WaitSet::Error) ? POLLERR : 0) | ((got & WaitSet::HungUp) ? POLLHUP : 0) |
        ((got & WaitSet::Invalid) ? POLLNVAL : 0));
}

}  // namespace daypick::host
