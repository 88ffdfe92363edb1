// The wait every backend shares: one wait (WaitSet) over the backend's own sources (its display
// connection, its terminal), the stop request's wake and the backend's wait sources,
// so that a signal, a deadline or a source's event ends the wait at once and an idle backend
// sleeps. Called by a backend's nextInput on the host's thread.
#pragma once
#include "wait_set.h"

namespace daypick::host {

class Backend;

// Waits until one of `own` is ready, the stop request wakes or falls due, a wait source is
// ready, or `timeoutMs` has passed (-1: no limit of the backend's own). The wait sources that
// are ready are dispatched; a suspend the stop request asks for stops the process here
// (Backend::suspendProcess), and the wait returns once it goes on. Returns WaitSet::wait's count
// (0 on a timeout or an interrupted wait), -1 when the wait failed; `own` holds what is ready
// (WaitSet::ready) and, after the call, only the sources it had before.
int waitForEvents(Backend& backend, WaitSet& own, int timeoutMs);

}  // namespace daypick::host
