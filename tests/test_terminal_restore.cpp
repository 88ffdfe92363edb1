// The terminal as the backend gives it back on a pseudo-terminal of its own: a terminal type
// that is refused leaves the modes it found, and the emergency restore (for a process dying of
// a signal) puts back the modes found and writes what leaves the alternate screen and mouse
// reporting, only while the terminal is taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "backends/terminal/term_emergency.h"
#include "backends/terminal/terminal.h"

namespace daypick::testing {

namespace {

// A pseudo-terminal whose other side is read without waiting.
struct Pty {
    int master = -1, slave = -1;
    char name[256] = {};
    Pty() {
        winsize ws{24, 80, 0, 0};
        if (openpty(&master, &slave, name, nullptr, &ws) == 0)
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    // Everything written to the terminal so far.
    std::string drain() const {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) got.append(buf, n);
        return got;
    }
    // The modes as stty -g tells them: every flag and control character.
    std::string modes() const {
        termios t{};
        tcgetattr(slave, &t);
        std::string s = std::to_string(t.c_iflag) + ":" + std::to_string(t.c_oflag) + ":" +
                        std::to_string(t.c_cflag) + ":" + std::to_string(t.c_lflag);
        for (cc_t c : t.c_cc) s += ":" + std::to_string(c);
        return s;
    }
};

// TERM for one test, as it was afterwards.
struct TermType {
    std::optional<std::string> had;
    explicit TermType(const char* type) {
        if (const char* t = std::getenv("TERM")) had = t;
        setenv("TERM", type, 1);
    }
    ~TermType() {
        if (had)
            setenv("TERM", had->c_str(), 1);
        else
            unsetenv("TERM");
    }
};

}  // namespace

// Types that cannot show a form (dumb: no cursor motion; one with no description at all):
// refused with the reason, the terminal's modes as they were, nothing left to restore.
TEST(TerminalRestore, ARefusedTerminalKeepsItsModes) {
    for (const char* type : {"dumb", "no-such-terminal-type"}) {
        SCOPED_TRACE(type);
        Pty pty;
        ASSERT_GE(pty.master, 0);
        const std::string before = pty.modes();
        TermType term(type);
        terminal::TerminalBackend b(terminal::TerminalOptions{pty.name, {}});
        std::string error;
        EXPECT_FALSE(b.start(error));
        EXPECT_NE(error.find(type), std::string::npos) << error;
        EXPECT_EQ(pty.modes(), before);
        pty.drain();
        terminal::emergencyRestore();
        EXPECT_EQ(pty.drain(), "");
    }
}

// Taken: the emergency restore writes mouse reporting off, attributes reset, the cursor shown
// and the alternate screen left (xterm's), and the modes are the ones found. Given back by the
// backend, there is nothing more to do.
TEST(TerminalRestore, TheEmergencyRestoreUndoesWhatTheStartDid) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    TermType term("xterm");
    const std::string before = pty.modes();
    terminal::TerminalBackend b(terminal::TerminalOptions{pty.name, {}});
    std::string error;
    ASSERT_TRUE(b.start(error)) << error;
    ASSERT_NE(pty.modes(), before) << "the start changed no mode";
    const std::string started = pty.drain();
    EXPECT_NE(started.find("\033[?1049h"), std::string::npos) << "not on the alternate screen";
    EXPECT_NE(started.find("\033[?1003h"), std::string::npos) << "no mouse reporting";

    terminal::emergencyRestore();
    EXPECT_EQ(pty.modes(), before);
    const std::string undo = pty.drain();
    for (const char* s : {"\033[?1006l", "\033[?1003l", "\033[?1002l", "\033[?1000l",
                          "\033(B\033[m", "\033[?12l\033[?25h", "\033[?1049l"})
        EXPECT_NE(undo.find(s), std::string::npos) << "no " << (s + 1) << " in the undo bytes";
    // Once done, a second signal's handler finds nothing to do.
    termios raw{};
    tcgetattr(pty.slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    const std::string rawModes = pty.modes();
    terminal::emergencyRestore();
    EXPECT_EQ(pty.modes(), rawModes);
    EXPECT_EQ(pty.drain(), "");
}

// Given back, the terminal is not touched again, not even through a file opened later in the
// number the backend's had (here the same terminal again).
TEST(TerminalRestore, NothingIsRestoredOnceTheTerminalIsGivenBack) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    TermType term("xterm");
    {
        terminal::TerminalBackend b(terminal::TerminalOptions{pty.name, {}});
        std::string error;
        ASSERT_TRUE(b.start(error)) << error;
        b.restore();
    }
    const int again = open(pty.name, O_RDWR | O_NOCTTY);
    ASSERT_GE(again, 0);
    termios raw{};
    tcgetattr(pty.slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    const std::string rawModes = pty.modes();
    pty.drain();
    terminal::emergencyRestore();
    EXPECT_EQ(pty.modes(), rawModes);
    EXPECT_EQ(pty.drain(), "");
    close(again);
}

}  // namespace daypick::testing
