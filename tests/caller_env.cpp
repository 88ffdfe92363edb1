// A C++ caller of the library under a display, checking what a pick leaves of its process:
//   caller_env FORM_DIR env      the environment, the locale and the X error handlers before
//                                and after a pick that times out; they must be the same
//   caller_env FORM_DIR threads  a second pick() from another thread while the first is open
//                                returns CannotShow with "a picker is already open"
//   caller_env FORM_DIR locale-window|locale-terminal
//                                in a German locale (global, and another for the thread),
//                                a pick in the window or on the terminal that times out;
//                                both locales must be the same afterwards
//   caller_env FORM_DIR deadline a pick with a timeout, then one without on the same stop
//                                request: the first one's deadline is gone with it; a
//                                start that fails after a stop ends by the stop
//   caller_env FORM_DIR stalled-bus
//                                the caller's session bus accepts and never answers: the
//                                pick ends with CannotShow naming the session bus, and the
//                                caller's DBUS_SESSION_BUS_ADDRESS is as it was
// Prints what it sees; exits 0 when all is as it should be.
#include <locale.h>

#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "embed/daypick.h"
#include "host/outcome.h"

// Last: Xlib's macros (None, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono;

int callersError(Display*, XErrorEvent*) {
    return 0;
}
int callersIOError(Display*) {
    return 0;
}

// What a caller's process looks like from inside: its environment, its locale, its handlers.
std::string snapshot() {
    std::string s;
    for (const char* name : {"XCOMPOSEFILE", "LC_ALL"}) {
        const char* v = std::getenv(name);
        s += std::string(name) + "=" + (v ? v : "(unset)") + "\n";
    }
    s += std::string("locale=") + std::setlocale(LC_ALL, nullptr) + "\n";
    // Reading a handler means setting one: each is put straight back.
    XErrorHandler e = XSetErrorHandler(nullptr);
    XSetErrorHandler(e);
    XIOErrorHandler io = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(io);
    s += std::string("X error handler=") + (e == &callersError ? "the caller's" : "another") + "\n";
    s += std::string("X IO error handler=") + (io == &callersIOError ? "the caller's" : "another") +
         "\n";
    return s;
}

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

daypick::PickOptions windowPick(const char* formDir) {
    daypick::PickOptions o;
    o.formPath = {formDir};
    o.ui = daypick::Ui::Window;
    return o;
}

int environment(const char* formDir) {
    ::unsetenv("XCOMPOSEFILE");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    XSetErrorHandler(&callersError);
    XSetIOErrorHandler(&callersIOError);
    const std::string before = snapshot();
    daypick::PickOptions o = windowPick(formDir);
    o.timeoutSeconds = 1;
    daypick::PickResult r = daypick::pick(year{2027} / March / 8, o);
    const std::string after = snapshot();
    std::printf("before pick():\n%safter pick() (%s%s%s):\n%s", before.c_str(),
                statusName(r.status), r.error.empty() ? "" : ": ", r.error.c_str(), after.c_str());
    if (r.status != daypick::PickStatus::TimedOut) return 1;
    return before == after ? 0 : 1;
}

// The caller runs in de_DE.UTF-8 (LOCPATH names where it is) with fr_FR.UTF-8 for its own
// thread; the picker reads them and changes neither.
int locales(const char* formDir, daypick::Ui ui) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::printf("no de_DE.UTF-8 locale (LOCPATH %s)\n", std::getenv("LOCPATH"));
        return 1;
    }
    locale_t own = newlocale(LC_ALL_MASK, "fr_FR.UTF-8", locale_t(0));
    if (!own) return 1;
    uselocale(own);
    auto seen = [] {
        return std::string("global ") + std::setlocale(LC_ALL, nullptr) + ", thread's " +
               (uselocale(locale_t(0)) == LC_GLOBAL_LOCALE ? "global" : "own") + "\n";
    };
    const std::string before = seen();
    daypick::PickOptions o = windowPick(formDir);
    o.ui = ui;
    o.timeoutSeconds = 1;
    o.firstWeekday = daypick::FirstWeekday::Locale;
    daypick::PickResult r = daypick::pick(year{2027} / March / 8, o);
    const locale_t after = uselocale(locale_t(0));
    const std::string afterText = seen();
    std::printf("before pick(): %safter pick() (%s%s%s): %s", before.c_str(), statusName(r.status),
                r.error.empty() ? "" : ": ", r.error.c_str(), afterText.c_str());
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(own);
    if (r.status != daypick::PickStatus::TimedOut) return 1;
    return before == afterText && after == own ? 0 : 1;
}

int twoThreads(const char* formDir) {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    daypick::StopRequest stop;
    daypick::PickOptions o = windowPick(formDir);
    o.stop = &stop;
    // The picker's first status-line text: it is on the screen.
    o.trace = [&](const std::string&) {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    };
    daypick::PickResult first;
    std::thread a([&] { first = daypick::pick(year{2027} / March / 8, o); });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return open; });
    }
    daypick::PickResult second;
    std::thread b([&] { second = daypick::pick(year{2001} / January / 1, windowPick(formDir)); });
    b.join();
    std::printf("second pick() while the first is open: %s: %s\n", statusName(second.status),
                second.error.c_str());
    stop.signal = SIGTERM;
    a.join();
    std::printf("first pick(), stopped: %s\n", statusName(first.status));
    // Once the first has closed, the next is no longer refused as a second one.
    daypick::PickOptions none = windowPick(formDir);
    none.ui = daypick::Ui::Terminal;  // which this test runs without
    daypick::PickResult third = daypick::pick(year{2001} / January / 1, none);
    std::printf("a pick() after it: %s: %s\n", statusName(third.status), third.error.c_str());
    const bool ok = second.status == daypick::PickStatus::CannotShow &&
                    second.error == "a picker is already open" &&
                    first.status == daypick::PickStatus::Interrupted &&
                    third.error != "a picker is already open";
    return ok ? 0 : 1;
}

int deadlineKeptToItsPick(const char* formDir) {
    daypick::StopRequest stop;
    daypick::PickOptions o = windowPick(formDir);
    o.stop = &stop;
    o.timeoutSeconds = 1;
    daypick::PickResult first = daypick::pick(year{2027} / March / 8, o);
    const long long left = stop.deadlineMs.load();
    std::printf("a pick() with a 1 s timeout: %s; the stop request's deadline after it: %lld\n",
                statusName(first.status), left);
    // The second waits for the user, so nothing but a stop ends it: one stored when it shows.
    o.timeoutSeconds = 0;
    o.trace = [&](const std::string&) { stop.signal = SIGTERM; };
    daypick::PickResult second = daypick::pick(year{2027} / March / 8, o);
    std::printf("then a pick() without one, stopped once shown: %s\n", statusName(second.status));
    // A start that fails (no terminal here) after the stop came ends by the stop.
    o.ui = daypick::Ui::Terminal;
    o.trace = nullptr;
    daypick::PickResult third = daypick::pick(year{2027} / March / 8, o);
    std::printf("a pick() on no terminal, the stop already stored: %s\n", statusName(third.status));
    return first.status == daypick::PickStatus::TimedOut && left == 0 &&
                   second.status == daypick::PickStatus::Interrupted &&
                   third.status == daypick::PickStatus::Interrupted
               ? 0
               : 1;
}

// The library leaves the caller's variable alone, so SDL's start waits on the bus until the
// display's time is up; the cause it names is the bus, not the display.
int stalledBus(const char* formDir) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string before = bus ? bus : "(unset)";
    daypick::PickResult r = daypick::pick(year{2027} / March / 8, windowPick(formDir));
    const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string after = now ? now : "(unset)";
    std::printf("a pick() with the session bus %s: %s: %s; the variable after it: %s\n",
                before.c_str(), statusName(r.status), r.error.c_str(), after.c_str());
    return r.status == daypick::PickStatus::CannotShow && bus &&
                   r.error == "the session bus " + before + " does not answer" && before == after
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: caller_env FORM_DIR "
                     "env|threads|deadline|locale-window|locale-terminal|stalled-bus\n");
        return 2;
    }
    if (std::strcmp(argv[2], "env") == 0) return environment(argv[1]);
    if (std::strcmp(argv[2], "threads") == 0) return twoThreads(argv[1]);
    if (std::strcmp(argv[2], "deadline") == 0) return deadlineKeptToItsPick(argv[1]);
    if (std::strcmp(argv[2], "stalled-bus") == 0) return stalledBus(argv[1]);
    if (std::strcmp(argv[2], "locale-window") == 0) return locales(argv[1], daypick::Ui::Window);
    if (std::strcmp(argv[2], "locale-terminal") == 0)
        return locales(argv[1], daypick::Ui::Terminal);
    return 2;
}
