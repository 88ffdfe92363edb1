// The wait every backend shares: the stop request's wake descriptor, the deadline, and the wait
// sources polled beside the backend's own descriptors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "host/backend.h"
#include "host/event_wait.h"
#include "host/input_loop.h"
#include "host/input_pump.h"

namespace daypick::testing {
namespace {

using namespace daypick::host;

struct Idle : Backend {
    bool nextInput(InputEvent&) override { return false; }
};

// A pipe, closed at the end.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
    void put() { ASSERT_EQ(::write(fd[1], "x", 1), 1); }
};

// A source on a pipe's read end, noting what each wait handed back.
struct PipeSource : WaitSource {
    int fd;
    int limitMs;
    std::vector<unsigned> seen;
    PipeSource(int f, int limit) : fd(f), limitMs(limit) {}
    int prepare(WaitSet& set) override {
        set.add(fd);
        return limitMs;
    }
    void dispatch(const WaitSet& set, std::size_t first, std::size_t count) override {
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(set.handle(first), fd);
        seen.push_back(set.ready(first));
    }
};

TEST(EventWait, AnInterruptWakesTheWaitAndIsTakenOff) {
    Idle b;
    StopRequest stop;
    b.setStop(&stop);
    ASSERT_GE(stop.wakeFd(), 0);
    Pipe own;
    WaitSet fds;
    fds.add(own.fd[0]);
    stop.interrupt(SIGTERM);
    // Only the stop's descriptor is ready: the wait ends with it, not with its own input.
    EXPECT_EQ(waitForEvents(b, fds, -1), 1);
    EXPECT_EQ(fds.ready(0), 0);
    EXPECT_EQ(stop.due().why, InputEnd::Interrupted);
    EXPECT_EQ(stop.due().signal, SIGTERM);
    // The wake was taken off: nothing is ready now.
    EXPECT_EQ(waitForEvents(b, fds, 0), 0);
}

TEST(EventWait, AnInterruptFromAnotherThreadEndsAWaitWithNoLimit) {
    Idle b;
    StopRequest stop;
    b.setStop(&stop);
    Pipe own;
    WaitSet fds;
    fds.add(own.fd[0]);
    std::thread other([&stop] { stop.interrupt(SIGINT); });
    while (stop.due().why == InputEnd::None) waitForEvents(b, fds, -1);
    other.join();
    EXPECT_EQ(stop.due().signal, SIGINT);
    EXPECT_EQ(fds.ready(0), 0);
}

// A backend that notes each stop of the process it is asked for instead of stopping.
struct Suspending : Backend {
    int suspended = 0;
    bool nextInput(InputEvent&) override { return false; }
    void suspendProcess() override { ++suspended; }
};

// A suspend (a caught SIGTSTP) wakes the wait, stops the process once through the backend,
// and ends nothing: the pick goes on.
TEST(EventWait, ASuspendWakesTheWaitAndStopsTheProcessOnce) {
    struct Case {
        const char* what;
        bool fromThread;  // else asked before the wait
    };
    for (const Case c : {Case{"asked before the wait", false}, Case{"from another thread", true}}) {
        Suspending b;
        StopRequest stop;
        b.setStop(&stop);
        Pipe own;
        WaitSet fds;
        fds.add(own.fd[0]);
        std::thread other;
        if (c.fromThread)
            other = std::thread([&stop] { stop.suspend(); });
        else
            stop.suspend();
        while (b.suspended == 0) waitForEvents(b, fds, -1);
        if (other.joinable()) other.join();
        EXPECT_EQ(b.suspended, 1) << c.what;
        EXPECT_EQ(stop.due().why, InputEnd::None) << c.what;
        EXPECT_EQ(fds.ready(0), 0) << c.what;
        EXPECT_FALSE(stop.takeSuspend()) << c.what;  // taken by the wait
        EXPECT_EQ(waitForEvents(b, fds, 0), 0) << c.what;
        EXPECT_EQ(b.suspended, 1) << c.what;
    }
}

// A backend that holds nothing stops the process with SIGSTOP, and goes on when continued.
TEST(EventWait, TheDefaultSuspendStopsTheProcessUntilContinued) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Idle b;
        b.suspendProcess();
        ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGSTOP);
    ASSERT_EQ(::kill(child, SIGCONT), 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(EventWait, OwnInputAndADeadlineThatPassed) {
    Idle b;
    StopRequest stop;
    b.setStop(&stop);
    Pipe own;
    WaitSet fds;
    fds.add(own.fd[0]);
    own.put();
    EXPECT_EQ(waitForEvents(b, fds, -1), 1);
    EXPECT_TRUE(fds.ready(0) & WaitSet::Readable);
    char c;
    ASSERT_EQ(::read(own.fd[0], &c, 1), 1);
    stop.deadlineMs = StopRequest::nowMs() - 1;
    EXPECT_EQ(stop.msUntilDeadline(), 0);
    EXPECT_EQ(waitForEvents(b, fds, -1), 0);  // a deadline due: no wait at all
    EXPECT_EQ(stop.due().why, InputEnd::TimedOut);
    stop.deadlineMs = 0;
    EXPECT_EQ(stop.msUntilDeadline(), -1);
}

TEST(EventWait, SourcesAreDispatchedAfterEveryWaitReadyOrNot) {
    Idle b;
    Pipe own, src;
    PipeSource source(src.fd[0], 0);  // "do not block": the wait returns at once
    b.addWaitSource(&source);
    WaitSet fds;
    fds.add(own.fd[0]);
    EXPECT_EQ(waitForEvents(b, fds, -1), 0);
    src.put();
    EXPECT_EQ(waitForEvents(b, fds, -1), 1);
    EXPECT_EQ(source.seen, (std::vector<unsigned>{0u, WaitSet::Readable}));
    EXPECT_EQ(fds.ready(0), 0);
    b.removeWaitSource(&source);
    EXPECT_TRUE(b.waitSources().empty());
    EXPECT_EQ(waitForEvents(b, fds, 0), 0);
    EXPECT_EQ(source.seen.size(), 2u);  // taken off, it is asked no more
}

// The wait's own terms: what each source is found ready for, a hang-up whether watched for or
// not, the wake until it is cleared, and the sources a wait adds taken off again after it.
TEST(WaitSet, ReadyForWhatEachSourceIs) {
    Pipe p;
    Wakeup wake;
    ASSERT_GE(wake.handle(), 0);
    WaitSet set;
    EXPECT_EQ(set.add(p.fd[0]), 0u);
    EXPECT_EQ(set.add(p.fd[1], WaitSet::Writable), 1u);
    EXPECT_EQ(set.add(wake.handle()), 2u);
    EXPECT_EQ(set.wait(-1), 1);  // only the write end: nothing to read, no wake
    EXPECT_EQ(set.ready(0), 0u);
    EXPECT_EQ(set.ready(1), WaitSet::Writable);
    EXPECT_EQ(set.ready(2), 0u);
    p.put();
    wake.wake();
    wake.wake();
    EXPECT_EQ(set.wait(0), 3);
    EXPECT_EQ(set.ready(0), WaitSet::Readable);
    EXPECT_EQ(set.ready(2), WaitSet::Readable);
    wake.clear();  // both wakes at once
    char c;
    ASSERT_EQ(::read(p.fd[0], &c, 1), 1);
    ::close(p.fd[1]);
    p.fd[1] = -1;
    set.truncate(1);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.wait(0), 1);
    EXPECT_EQ(set.ready(0), WaitSet::HungUp);
    set.truncate(0);
    EXPECT_EQ(set.wait(0), 0);

    Idle b;
    Pipe src;
    PipeSource source(src.fd[0], 0);
    b.addWaitSource(&source);
    WaitSet own;
    own.add(wake.handle());
    EXPECT_EQ(waitForEvents(b, own, -1), 0);
    EXPECT_EQ(own.size(), 1u);  // the source's part is gone again
    EXPECT_EQ(own.ready(0), 0u);
}

// A backend made of the loop's parts, noting each call: reads are scripted, each one the
// input it decodes into (0: none), or the end of input (-1).
struct Looping : InputLoop {
    std::vector<int> reads;
    std::string calls;
    int read = 0;  // what the last read brought, not yet decoded
    bool closed = false, stopped = false;
    bool inputClosed() override { return closed; }
    bool inputStopped() override { return stopped; }
    void decode() override {
        calls += 'd';
        if (read > 0) push(read);
        read = 0;
    }
    void redraw() override { calls += 'r'; }
    bool waitAndRead() override {
        calls += 'w';
        if (reads.empty() || reads.front() < 0) return false;
        read = reads.front();
        reads.erase(reads.begin());
        return true;
    }
    void push(int n) {
        for (int i = 0; i < n; ++i) pump_.push(InputEvent{});
    }
    std::size_t queued() const {
        InputPump copy = pump_;
        std::size_t n = 0;
        for (InputEvent in; copy.take(in);) ++n;
        return n;
    }
};

TEST(InputLoop, QueuedFirstThenDecodedThenDrawnBeforeEachWait) {
    struct Case {
        const char* what;
        int queuedBefore;
        std::vector<int> reads;
        bool closed, stopped;
        bool got;
        const char* calls;
        std::size_t leftQueued;
    };
    const Case cases[] = {
        {"queued input is handed out with no wait", 1, {}, false, false, true, "", 0},
        {"a read that decodes to nothing waits again", 0, {0, 1}, false, false, true, "drwdrwd", 0},
        {"two inputs decoded from one read: the first handed out",
         0,
         {2},
         false,
         false,
         true,
         "drwd",
         1},
        {"the reading ends", 0, {-1}, false, false, false, "drw", 0},
        {"closed: queued input is not handed out", 1, {}, true, false, false, "", 1},
        {"stopped: the queue is emptied first", 1, {}, false, true, true, "", 0},
        {"stopped with nothing queued: no decoding, no wait", 0, {1}, false, true, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Looping b;
        b.push(c.queuedBefore);
        b.reads = c.reads;
        b.closed = c.closed;
        b.stopped = c.stopped;
        InputEvent in;
        EXPECT_EQ(b.nextInput(in), c.got);
        EXPECT_EQ(b.calls, c.calls);
        EXPECT_EQ(b.queued(), c.leftQueued);
    }
}

// The pointer over the pages, as every backend hands it on: a move onto another form's page
// first tells the form left a move nowhere; a left press holds the pointer for its form until
// the release; a message box or a closed form lets go.
TEST(InputPump, ThePointerOverThePages) {
    using T = InputEvent::Type;
    auto taken = [](InputPump& p) {
        std::vector<std::string> out;
        InputEvent in;
        while (p.take(in)) {
            std::string what = in.type == T::MouseMove   ? "move"
                               : in.type == T::MouseDown ? "down"
                               : in.type == T::MouseUp   ? "up"
                                                         : "other";
            out.push_back(what + " " + std::to_string(in.formId) +
                          (in.x == kNowhere ? " nowhere" : ""));
        }
        return out;
    };
    InputPump p;
    p.page(T::MouseMove, 1, 10, 10, 0);
    p.page(T::MouseMove, 2, 10, 10, 0);  // onto another form's page
    EXPECT_EQ(taken(p), (std::vector<std::string>{"move 1", "move 1 nowhere", "move 2"}));
    p.page(T::MouseDown, 2, 10, 10, 0);
    EXPECT_EQ(p.heldBy(), 2u);
    p.page(T::MouseMove, 2, -50, 10, 0);  // held: still form 2's, off its page
    p.page(T::MouseUp, 2, -50, 10, 0);
    EXPECT_EQ(p.heldBy(), 0u);
    p.leavePages();
    p.leavePages();  // once only
    EXPECT_EQ(taken(p), (std::vector<std::string>{"down 2", "move 2", "up 2", "move 2 nowhere"}));
    EXPECT_EQ(p.over(), 0u);
    p.page(T::MouseDown, 3, 1, 1, 0);
    p.changed({ChangeKind::BoxOpened});
    EXPECT_EQ(p.heldBy(), 0u);
    p.changed({ChangeKind::FormClosed, 3});
    EXPECT_EQ(p.over(), 0u);
    p.page(T::MouseMove, 4, 1, 1, 0);  // the closed form hears nothing more
    EXPECT_EQ(taken(p), (std::vector<std::string>{"down 3", "move 4"}));
}

}  // namespace
}  // namespace daypick::testing
