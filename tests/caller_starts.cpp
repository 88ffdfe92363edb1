// A C++ caller of the library whose picks end while the window is still starting:
//   caller_starts FORM_DIR DISPLAY|-
// It runs a display of its own that accepts connections and never answers, and picks there
// eight times, each ended 10 ms in (by its deadline, or by a signal stored into its stop
// request) while the display connection is still being made; each must end by what ended
// it, within a second. Then the silent display hangs up on every connection, and a pick on
// DISPLAY (a real server) must show its window; with "-" the process ends instead while the
// connection still waits. Either way the process must then exit cleanly. Prints what it sees;
// exits 0 when all is as it should be.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "embed/daypick.h"
#include "host/outcome.h"

namespace {

using namespace std::chrono;

const char* statusName(daypick::PickStatus s) {
    switch (s) {
        case daypick::PickStatus::Chosen:
            return "Chosen";
        case daypick::PickStatus::Cancelled:
            return "Cancelled";
        case daypick::PickStatus::TimedOut:
            return "TimedOut";
        case daypick::PickStatus::CannotShow:
            return "CannotShow";
        case daypick::PickStatus::Interrupted:
            return "Interrupted";
        case daypick::PickStatus::BadDefault:
            return "BadDefault";
        case daypick::PickStatus::Failed:
            return "Failed";
    }
    return "?";
}

// An X display that takes every connection and says nothing, until hangUp().
class SilentDisplay {
  public:
    bool open() {
        ::mkdir("/tmp/.X11-unix", 01777);
        for (int n = 700 + ::getpid() % 200; n < 1100; ++n) {
            path_ = "/tmp/.X11-unix/X" + std::to_string(n);
            if (::access(path_.c_str(), F_OK) == 0) continue;
            listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            path_.copy(a.sun_path, sizeof a.sun_path - 1);
            if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                ::listen(listener_, 16) == 0) {
                name_ = ":" + std::to_string(n);
                taker_ = std::thread([this] { take(); });
                return true;
            }
            ::close(listener_);
            listener_ = -1;
        }
        return false;
    }
    // Closes every connection taken and takes no more.
    void hangUp() {
        if (listener_ < 0) return;
        ::shutdown(listener_, SHUT_RDWR);
        taker_.join();
        ::close(listener_);
        listener_ = -1;
        ::unlink(path_.c_str());
        std::lock_guard<std::mutex> lock(m_);
        for (int fd : taken_) ::close(fd);
        taken_.clear();
    }
    ~SilentDisplay() { hangUp(); }
    const std::string& name() const { return name_; }

  private:
    void take() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::lock_guard<std::mutex> lock(m_);
            taken_.push_back(fd);
        }
    }
    int listener_ = -1;
    std::string path_, name_;
    std::thread taker_;
    std::mutex m_;
    std::vector<int> taken_;
};

daypick::PickOptions windowPick(const char* formDir, daypick::StopRequest& stop) {
    daypick::PickOptions o;
    o.formPath = {formDir};
    o.ui = daypick::Ui::Window;
    o.stop = &stop;
    return o;
}

// One pick on the silent display, ended 10 ms in by its deadline or by SIGTERM stored into
// its stop request; true when it ended so within a second.
bool endedWhileStarting(const char* formDir, int i, bool interrupt) {
    daypick::StopRequest stop;
    daypick::PickOptions o = windowPick(formDir, stop);
    std::thread stopper;
    if (interrupt)
        stopper = std::thread([&stop] {
            std::this_thread::sleep_for(10ms);
            stop.interrupt(SIGTERM);
        });
    else
        stop.deadlineMs = daypick::StopRequest::nowMs() + 10;
    const auto t0 = steady_clock::now();
    daypick::PickResult r = daypick::pick(year{2027} / March / 8, o);
    const auto ms = duration_cast<milliseconds>(steady_clock::now() - t0).count();
    if (stopper.joinable()) stopper.join();
    const daypick::PickStatus want =
        interrupt ? daypick::PickStatus::Interrupted : daypick::PickStatus::TimedOut;
    std::printf("pick %d on the silent display, %s after 10 ms: %s%s%s in %lld ms\n", i,
                interrupt ? "interrupted" : "timed out", statusName(r.status),
                r.error.empty() ? "" : ": ", r.error.c_str(), static_cast<long long>(ms));
    return r.status == want && ms < 1000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: caller_starts FORM_DIR DISPLAY|-\n");
        return 2;
    }
    const char* formDir = argv[1];
    SilentDisplay silent;
    if (!silent.open()) {
        std::printf("cannot open a silent display\n");
        return 1;
    }
    ::setenv("DISPLAY", silent.name().c_str(), 1);
    bool ok = true;
    const int picks = std::string(argv[2]) == "-" ? 1 : 8;
    for (int i = 1; i <= picks; ++i) ok = endedWhileStarting(formDir, i, i % 2 == 0) && ok;
    if (std::string(argv[2]) == "-") {
        std::printf("%s; exits while the connection waits\n", ok ? "as it should be" : "wrong");
        std::fflush(stdout);
        // The silent display stays open to the end: std::exit, as a program's end does.
        std::exit(ok ? 0 : 1);
    }
    // The connections still waiting on the silent display fail now; the next pick may wait
    // for them, and then shows.
    silent.hangUp();
    ::setenv("DISPLAY", argv[2], 1);
    daypick::StopRequest stop;
    daypick::PickOptions o = windowPick(formDir, stop);
    std::atomic<bool> shown{false};
    o.trace = [&](const std::string&) {
        shown = true;
        stop.interrupt(SIGTERM);
    };
    o.timeoutSeconds = 20;
    const auto t0 = steady_clock::now();
    daypick::PickResult r = daypick::pick(year{2027} / March / 8, o);
    const auto ms = duration_cast<milliseconds>(steady_clock::now() - t0).count();
    std::printf("then a pick on %s: %s%s%s, %s, in %lld ms\n", argv[2], statusName(r.status),
                r.error.empty() ? "" : ": ", r.error.c_str(), shown ? "shown" : "never shown",
                static_cast<long long>(ms));
    ok = ok && shown && r.status == daypick::PickStatus::Interrupted && ms < 10000;
    std::printf("%s\n", ok ? "all as it should be" : "wrong");
    return ok ? 0 : 1;
}
