// The terminal backend on a pseudo-terminal of its own: keys in, and how input ends (a stop
// asked for, a deadline, the terminal going away).
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "backends/terminal/terminal.h"
#include "key_print.h"

namespace daypick::testing {

using host::InputEnd;
using host::InputEvent;
using host::Key;

class TerminalBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[256] = {};
        winsize ws{24, 80, 0, 0};
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, &ws), 0);
        backend_ = std::make_unique<terminal::TerminalBackend>(terminal::TerminalOptions{name, {}});
        std::string error;
        ASSERT_TRUE(backend_->start(error)) << error;
        backend_->setStop(&stop_);
    }
    void TearDown() override {
        backend_.reset();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int master_ = -1, slave_ = -1;
    host::StopRequest stop_;
    std::unique_ptr<terminal::TerminalBackend> backend_;
};

TEST_F(TerminalBackendTest, KeysArriveAsTheirKeys) {
    type(
        "\x1b[6;5~"
        "\x1bo"
        "7");
    InputEvent in;
    ASSERT_TRUE(backend_->nextInput(in));
    EXPECT_EQ(in.key, Key::PageDown);
    EXPECT_TRUE(in.ctrl);
    ASSERT_TRUE(backend_->nextInput(in));
    EXPECT_EQ(in.key, Key::O);
    EXPECT_TRUE(in.alt);
    ASSERT_TRUE(backend_->nextInput(in));
    EXPECT_EQ(in.key, Key::D7);
    EXPECT_EQ(in.ch, '7');
    EXPECT_EQ(backend_->inputEnd().why, InputEnd::None);
}

TEST_F(TerminalBackendTest, ASignalEndsInputAsInterrupted) {
    stop_.signal = 15;
    InputEvent in;
    EXPECT_FALSE(backend_->nextInput(in));
    EXPECT_EQ(backend_->inputEnd().why, InputEnd::Interrupted);
    EXPECT_EQ(backend_->inputEnd().signal, 15);
}

TEST_F(TerminalBackendTest, APassedDeadlineEndsInputAsTimedOut) {
    stop_.deadlineMs = host::StopRequest::nowMs() - 1;
    InputEvent in;
    EXPECT_FALSE(backend_->nextInput(in));
    EXPECT_EQ(backend_->inputEnd().why, InputEnd::TimedOut);
}

// The other side of the terminal closes: it hangs up, and input ends with the terminal lost,
// told as the SIGHUP the user's closing it is.
TEST_F(TerminalBackendTest, TheTerminalHangingUpEndsInputAsSIGHUP) {
    close(master_);
    master_ = -1;
    InputEvent in;
    EXPECT_FALSE(backend_->nextInput(in));
    EXPECT_EQ(backend_->inputEnd().why, InputEnd::DisplayLost);
    EXPECT_EQ(backend_->inputEnd().signal, SIGHUP);
    EXPECT_EQ(backend_->inputEnd().detail, "the terminal hung up");
}

TEST(TerminalBackendStart, NoTerminalIsAnError) {
    terminal::TerminalBackend b(terminal::TerminalOptions{"/nonexistent/tty", {}});
    std::string error;
    EXPECT_FALSE(b.start(error));
    EXPECT_NE(error.find("/nonexistent/tty"), std::string::npos) << error;
    terminal::TerminalBackend notTty(terminal::TerminalOptions{"/dev/null", {}});
    EXPECT_FALSE(notTty.start(error));
    EXPECT_NE(error.find("not a terminal"), std::string::npos) << error;
}

// The backend draws in a locale of its own thread: the program's locale, global and the
// thread's, is the same after the start, input and the restore as before.
TEST(TerminalBackendLocale, TheProgramsLocaleStaysAsItWas) {
    const std::string global = std::setlocale(LC_ALL, nullptr);
    const locale_t thread = uselocale(static_cast<locale_t>(nullptr));
    auto same = [&](const char* when) {
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), global) << when;
        EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), thread) << when;
    };
    int master = -1, slave = -1;
    char name[256] = {};
    winsize ws{24, 80, 0, 0};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, &ws), 0);
    {
        terminal::TerminalBackend b(terminal::TerminalOptions{name, {}});
        std::string error;
        ASSERT_TRUE(b.start(error)) << error;
        same("after the start");
        ASSERT_EQ(write(master, "x", 1), 1);
        InputEvent in;
        ASSERT_TRUE(b.nextInput(in));
        same("after input");
        b.restore();
        same("after the restore");
    }
    close(slave);
    close(master);
}

extern "C" void callersHandler(int) {}

// ncurses puts handlers of its own on signals left at their defaults; the caller's stay, both
// where it left the default and where it has a handler of its own, after the start and after
// the restore.
TEST(TerminalBackendSignals, TheCallersHandlersStay) {
    const int signals[] = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT};
    struct sigaction before[std::size(signals)];
    for (std::size_t i = 0; i < std::size(signals); ++i) sigaction(signals[i], nullptr, &before[i]);
    for (void (*handler)(int) : {SIG_DFL, &callersHandler}) {
        SCOPED_TRACE(handler == SIG_DFL ? "defaults" : "the caller's handler");
        for (int sig : signals) std::signal(sig, handler);
        auto same = [&](const char* when) {
            for (int sig : signals) {
                struct sigaction now {};
                sigaction(sig, nullptr, &now);
                EXPECT_EQ(now.sa_handler, handler) << strsignal(sig) << " " << when;
            }
        };
        int master = -1, slave = -1;
        char name[256] = {};
        winsize ws{24, 80, 0, 0};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, &ws), 0);
        {
            terminal::TerminalBackend b(terminal::TerminalOptions{name, {}});
            std::string error;
            ASSERT_TRUE(b.start(error)) << error;
            same("after the start");
            b.restore();
            same("after the restore");
        }
        close(slave);
        close(master);
    }
    for (std::size_t i = 0; i < std::size(signals); ++i) sigaction(signals[i], &before[i], nullptr);
}

}  // namespace daypick::testing
