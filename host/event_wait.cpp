#include "event_wait.h"

#include <csignal>

#include "backend.h"

namespace daypick::host {

namespace {
// The shorter of two limits, -1 being none.
int shorter(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return a < b ? a : b;
}
}  // namespace

void Backend::suspendProcess() {
    ::raise(SIGSTOP);
}

int waitForEvents(Backend& backend, WaitSet& own, int timeoutMs) {
    const std::size_t ownCount = own.size();
    int timeout = timeoutMs;
    const StopRequest* stop = backend.stop();
    std::size_t stopAt = own.size();
    if (stop) {
        // The wake tells every stop at once; without it the request is looked at now and then.
        if (stop->wakeFd() >= 0)
            own.add(stop->wakeFd());
        else
            timeout = shorter(timeout, kStopCheckMs);
        timeout = shorter(timeout, stop->msUntilDeadline());
    }
    struct Part {
        WaitSource* source;
        std::size_t from, count;
    };
    std::vector<Part> parts;
    for (WaitSource* s : backend.waitSources()) {
        const std::size_t from = own.size();
        timeout = shorter(timeout, s->prepare(own));
        parts.push_back({s, from, own.size() - from});
    }
    int r = own.wait(timeout);  // 0 after a signal too: the caller looks at its stop
    if (r < 0) {
        own.truncate(ownCount);
        return -1;
    }
    if (stop && stopAt < own.size() && own.ready(stopAt)) stop->clearWake();
    if (stop && stop->takeSuspend()) backend.suspendProcess();
    for (const Part& p : parts) p.source->dispatch(own, p.from, p.count);
    own.truncate(ownCount);
    return r;
}

}  // namespace daypick::host
