#include "event_wait.h"

#include <cerrno>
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

int waitForEvents(Backend& backend, std::vector<pollfd>& own, int timeoutMs) {
    std::vector<pollfd> fds(own);
    int timeout = timeoutMs;
    const StopRequest* stop = backend.stop();
    std::size_t stopAt = fds.size();
    if (stop) {
        // The descriptor tells every stop at once; without it the request is looked at now
        // and then.
        if (stop->wakeFd() >= 0)
            fds.push_back({stop->wakeFd(), POLLIN, 0});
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
        const std::size_t from = fds.size();
        timeout = shorter(timeout, s->prepare(fds));
        parts.push_back({s, from, fds.size() - from});
    }
    int r = ::poll(fds.data(), fds.size(), timeout);
    if (r < 0) {
        if (errno != EINTR) return -1;
        r = 0;  // a signal came: the caller looks at its stop
        for (pollfd& p : fds) p.revents = 0;
    }
    for (std::size_t i = 0; i < own.size(); ++i) own[i].revents = fds[i].revents;
    if (stop && stopAt < fds.size() && fds[stopAt].revents) stop->clearWake();
    if (stop && stop->takeSuspend()) backend.suspendProcess();
    for (const Part& p : parts) p.source->dispatch(fds.data() + p.from, p.count);
    return r;
}

}  // namespace daypick::host
