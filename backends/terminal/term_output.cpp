#include "backends/terminal/term_output.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/outcome.h"

namespace daypick::terminal {

// Shared by the backend and the thread, which may outlive the backend when it is stuck.
struct OutputThread::State {
    State() : doneFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~State() {
        if (doneFd >= 0) ::close(doneFd);
    }
    std::mutex m;
    std::condition_variable cv;
    std::function<void()> call;  // the work handed over; empty once done
    locale_t loc = static_cast<locale_t>(nullptr);
    bool quit = false;
    int doneFd;  // readable once a call is done
    std::thread thread;

    void run() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            cv.wait(lock, [this] { return quit || call; });
            if (quit) return;
            std::function<void()> work = call;
            const locale_t in = loc;
            lock.unlock();
            const locale_t old = in ? ::uselocale(in) : static_cast<locale_t>(nullptr);
            work();
            if (in) ::uselocale(old);
            lock.lock();
            call = nullptr;
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(doneFd, &one, sizeof one);
        }
    }
};

OutputThread::~OutputThread() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->quit = true;
    }
    state_->cv.notify_one();
    // A thread blocked in write() is left there: it holds only what it shares with us.
    if (stuck_)
        state_->thread.detach();
    else
        state_->thread.join();
}

OutputThread::Sent OutputThread::send(std::function<void()> call, locale_t loc, int fd,
                                      const host::StopRequest* stop) {
    if (!state_) {
        auto s = std::make_shared<State>();
        if (s->doneFd >= 0) {
            try {
                s->thread = std::thread([s] { s->run(); });
                state_ = std::move(s);
            } catch (const std::system_error&) {
            }
        }
    }
    if (!state_) {
        call();
        return Sent::Done;
    }
    State& s = *state_;
    std::uint64_t drained = 0;
    [[maybe_unused]] ssize_t n = ::read(s.doneFd, &drained, sizeof drained);
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.call = std::move(call);
        s.loc = loc;
    }
    s.cv.notify_one();
    for (;;) {
        std::vector<pollfd> fds{{s.doneFd, POLLIN, 0}, {fd, 0, 0}};
        int timeout = -1;
        if (stop) {
            if (stop->wakeFd() >= 0)
                fds.push_back({stop->wakeFd(), POLLIN, 0});
            else
                timeout = host::kStopCheckMs;
            const int untilDue = stop->msUntilDeadline();
            if (untilDue >= 0 && (timeout < 0 || untilDue < timeout)) timeout = untilDue;
        }
        const int r = ::poll(fds.data(), fds.size(), timeout);
        {
            std::lock_guard<std::mutex> lock(s.m);
            if (!s.call) return Sent::Done;
        }
        if (r > 0 && (fds[1].revents & POLLHUP)) {
            stuck_ = true;
            return Sent::HungUp;
        }
        // The wake is taken before the request is looked at, so none that comes after is lost;
        // one for something else (a new size, a suspend) is looked at by the backend later.
        if (r > 0 && fds.size() > 2 && fds[2].revents) stop->clearWake();
        if (stop && stop->due().why != host::InputEnd::None) {
            stuck_ = true;
            return Sent::Stopped;
        }
    }
}

}  // namespace daypick::terminal
