// The window's question to a bus before libdbus would wait on it: each address form, in the
// order libdbus tries them, against listeners that answer, never answer, or hang up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/window/bus_probe.h"
#include "tests/temp_folder.h"

namespace daypick::testing {
namespace {

using host::BusAnswer;
using host::probeBus;

// The kinds differ in how far a client gets. With Deaf it connects but no byte ever comes back,
// with HangsUp it is accepted and closed at once, and with Answers it gets a reply to the first
// bytes it sends. The tests below expect Silent, Unreachable and Answers for them.
enum class Listener { Answers, Deaf, HangsUp };

// A unix socket at `path` (abstract when it starts with '@') that treats every connection as
// `kind` says, until the end of the test.
class Bus {
  public:
    Bus(const std::string& path, Listener kind) : kind_(kind) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        const bool abstract = path[0] == '@';
        std::memcpy(sa.sun_path, path.data(), path.size());
        if (abstract) sa.sun_path[0] = '\0';
        // In an abstract name every counted byte belongs to the name, so a terminator must not be
        // counted: "@ab" gives the offset plus 3, while the path "/tmp/x" gives the offset plus 7
        // with its closing zero.
        const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                (abstract ? 0 : 1));
        // Bound and listening before the constructor returns, so a probe made right after it finds
        // the socket without waiting for the thread.
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&sa), len), 0) << path;
        EXPECT_EQ(::listen(fd_, 8), 0);
        // A deaf bus never takes the connection from its backlog: the client's connect still
        // succeeds, as with a daemon that is stopped.
        if (kind_ != Listener::Deaf) server_ = std::thread([this] { serve(); });
    }
    // The order matters: the join comes before held_ is read, since serve() appends to it without
    // a lock, and fd_ is closed last so that its number cannot be reused while the thread may
    // still accept on it.
    ~Bus() {
        ::shutdown(fd_, SHUT_RDWR);  // wakes the accept below
        if (server_.joinable()) server_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

  private:
    // Takes one connection at a time and ends when accept fails, which the destructor's shutdown
    // brings about.
    void serve() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            if (kind_ == Listener::HangsUp) {
                ::close(c);
                continue;
            }
            char line[128];
            // What the client sent is not examined. One that closes without sending gives 0 here
            // and gets no reply.
            if (::recv(c, line, sizeof line, 0) > 0) {
                const char ok[] = "OK 0123456789abcdef0123456789abcdef\r\n";
                // The size less one leaves out the string's closing zero, and MSG_NOSIGNAL makes a
                // vanished client a failed expectation instead of a SIGPIPE that ends the test
                // program.
                EXPECT_GT(::send(c, ok, sizeof ok - 1, MSG_NOSIGNAL), 0);
            }
            // Left open until the destructor, so that an answered client does not also see a
            // hang-up.
            held_.push_back(c);
        }
    }

    Listener kind_;
    int fd_ = -1;
    std::thread server_;
    std::vector<int> held_;
};

TEST(BusProbe, EachAddressFormAndListener) {
    TempFolder dir("daypick-bus-probe");
    const std::string answers = (dir / "answers").string();
    const std::string deaf = (dir / "deaf").string();
    const std::string hangsUp = (dir / "hangs-up").string();
    const std::string escaped = (dir / "a-b").string();  // named below with '-' as %2d
    // An abstract name lies in no folder, so the process id, not TempFolder, keeps runs side by
    // side apart.
    const std::string abstractName = "@daypick-bus-probe-" + std::to_string(::getpid());
    // Declared after dir, so they are destroyed before the folder is removed.
    Bus a(answers, Listener::Answers), d(deaf, Listener::Deaf), h(hangsUp, Listener::HangsUp),
        e(escaped, Listener::Answers), ab(abstractName, Listener::Answers);
    std::string escapedAddress = "unix:path=" + escaped;
    // The folder's own name has dashes too, so the search runs from the end: ".../a-b" becomes
    // ".../a%2db".
    escapedAddress.replace(escapedAddress.rfind('-'), 1, "%2d");
    const std::string missing = "unix:path=" + (dir / "missing").string();

    struct Case {
        const char* what;
        std::string address;
        BusAnswer expected;
    };
    // In the last two cases no Bus is involved: Answers there means that the probe raises no
    // objection to an address it does not ask.
    const std::vector<Case> cases{
        {"a bus that answers", "unix:path=" + answers, BusAnswer::Answers},
        {"with a guid after the path", "unix:path=" + answers + ",guid=0123", BusAnswer::Answers},
        {"a path with an escaped byte", escapedAddress, BusAnswer::Answers},
        {"an abstract socket", "unix:abstract=" + abstractName.substr(1), BusAnswer::Answers},
        {"a bus that never answers", "unix:path=" + deaf, BusAnswer::Silent},
        {"nothing at the path", missing, BusAnswer::Unreachable},
        {"a listener that hangs up", "unix:path=" + hangsUp, BusAnswer::Unreachable},
        {"nothing at the first, the second answers", missing + ";unix:path=" + answers,
         BusAnswer::Answers},
        {"the first reached is deaf: libdbus stops there",
         "unix:path=" + deaf + ";unix:path=" + answers, BusAnswer::Silent},
        {"a transport not asked here", "tcp:host=localhost,port=1", BusAnswer::Answers},
        {"a unix entry without a path", "unix:guid=0123", BusAnswer::Answers},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probeBus(c.address, 100), c.expected) << c.what << ": " << c.address;
}

TEST(BusProbe, AWaitEndedFromOutsideStopsTheProbe) {
    TempFolder dir("daypick-bus-probe");
    const std::string deaf = (dir / "deaf").string();
    Bus d(deaf, Listener::Deaf);
    int waits = 0;
    // The callback takes the place of the wait and fails at its first call. The single call
    // counted below shows that the probe does not try again.
    const BusAnswer got = probeBus("unix:path=" + deaf, 10000, [&](pollfd&, int) {
        ++waits;
        return -1;
    });
    EXPECT_EQ(got, BusAnswer::Stopped);
    EXPECT_EQ(waits, 1);
}

// libdbus's own order: the variable, else the user's bus socket in XDG_RUNTIME_DIR.
TEST(BusProbe, SessionBusAddressAsLibdbusFindsIt) {
    TempFolder dir("daypick-bus-probe");
    TempFolder noSocket("daypick-bus-probe");
    const std::string socketPath = (dir / "bus").string();
    Bus bus(socketPath, Listener::Answers);
    // Has the name the socket would have, so a check that "bus" merely exists would not pass the
    // fourth case.
    std::ofstream(noSocket / "bus") << "a file, not a socket";

    struct Case {
        const char* what;
        const char* variable;  // null: unset
        std::string runtimeDir;
        std::string expected;
    };
    // In the first case the runtime folder holds a working socket, yet the variable wins and comes
    // back unchanged. An empty expected string means that no address was found.
    const std::vector<Case> cases{
        {"the variable", "unix:path=/somewhere", dir.path().string(), "unix:path=/somewhere"},
        {"the runtime folder's socket", nullptr, dir.path().string(), "unix:path=" + socketPath},
        {"an empty variable: the runtime folder's", "", dir.path().string(),
         "unix:path=" + socketPath},
        {"a file that is no socket", nullptr, noSocket.path().string(), ""},
        {"neither", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // Null and "" are different states of the environment, unset and set to nothing. Both
        // variables are set or cleared in every round, so no case inherits the one before.
        if (c.variable)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", c.variable, 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.runtimeDir.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", c.runtimeDir.c_str(), 1);
        EXPECT_EQ(host::sessionBusAddress(), c.expected) << c.what;
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace daypick::testing
