// first_frame: how long a program takes to put its first complete frame on an X screen.
//   first_frame [--quiet MS] [--timeout MS] -- COMMAND [ARG...]
// Watches every screen update (Damage events on the root window, which take in all windows on
// it, so no early drawing of a new window is missed) and the mapping of new windows; starts
// COMMAND; the first complete frame is the last update before `quiet` ms pass without one, or
// before the command's window is unmapped (a program that ends after its first frame). Run it
// on a display of its own. Prints one line: milliseconds from the start to that frame, to the first
// window mapped, and the number of updates seen. A command still running afterwards gets SIGTERM
// (the process that owns the window by _NET_WM_PID, so a wrapper such as /usr/bin/time can report),
// and first_frame waits for it. Exits 1 when no update came before the timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The Damage extension, taken from its run-time library (its headers are not installed).
struct Damage {
    using QueryFn = Bool (*)(Display*, int*, int*);
    using CreateFn = XID (*)(Display*, Drawable, int);
    QueryFn query = nullptr;
    CreateFn create = nullptr;
    int eventBase = 0;
    static constexpr int kReportRawRectangles = 0;

    bool load(Display* d) {
        void* lib = dlopen("libXdamage.so.1", RTLD_NOW);
        if (!lib) return false;
        query = reinterpret_cast<QueryFn>(dlsym(lib, "XDamageQueryExtension"));
        create = reinterpret_cast<CreateFn>(dlsym(lib, "XDamageCreate"));
        int errorBase = 0;
        return query && create && query(d, &eventBase, &errorBase);
    }
};

// Windows go away while they are being watched; their errors mean nothing here.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

pid_t windowPid(Display* d, Window w) {
    Atom atom = XInternAtom(d, "_NET_WM_PID", True);
    if (atom == None) return 0;
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(d, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) == Success &&
        data && n == 1 && format == 32)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

int usage() {
    std::fprintf(stderr, "usage: first_frame [--quiet MS] [--timeout MS] -- COMMAND [ARG...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double quietMs = 400, timeoutMs = 15000;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") break;
        if (i + 1 >= argc) return usage();
        if (a == "--quiet")
            quietMs = std::atof(argv[++i]);
        else if (a == "--timeout")
            timeoutMs = std::atof(argv[++i]);
        else
            return usage();
    }
    if (i + 1 >= argc) return usage();
    char** command = argv + i + 1;

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    Damage damage;
    if (!damage.load(d)) {
        std::fprintf(stderr, "first_frame: the X server or libXdamage.so.1 lacks Damage\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    damage.create(d, root, Damage::kReportRawRectangles);
    XSync(d, False);

    Clock::time_point t0 = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror("first_frame: exec");
        _exit(127);
    }

    std::set<Window> windows;  // top-level windows made since the start
    double mapped = -1, lastUpdate = -1;
    bool unmapped = false;  // what the screen shows afterwards is no frame of the command
    long updates = 0;
    bool childDone = false;
    int status = 0;
    while (true) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            double now = msSince(t0);
            if (ev.type == CreateNotify)
                windows.insert(ev.xcreatewindow.window);
            else if (ev.type == MapNotify && mapped < 0)
                mapped = now;
            else if (ev.type == UnmapNotify && windows.count(ev.xunmap.window))
                unmapped = true;
            else if (ev.type == damage.eventBase && !unmapped)
                lastUpdate = now, ++updates;
        }
        XFlush(d);
        if (!childDone && waitpid(child, &status, WNOHANG) == child) childDone = true;
        double now = msSince(t0);
        if (updates > 0 && now - lastUpdate >= quietMs) break;
        if (now >= timeoutMs) break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 10);
    }

    if (!childDone) {
        pid_t owner = 0;
        for (Window w : windows)
            if (!owner) owner = windowPid(d, w);
        kill(owner > 0 ? owner : child, SIGTERM);
        for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; waited += 10) {
            if (waited == 3000) kill(child, SIGKILL);
            usleep(10000);
        }
    }
    XCloseDisplay(d);
    if (updates == 0) {
        std::fprintf(stderr, "first_frame: no screen update within %.0f ms\n", timeoutMs);
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", lastUpdate, mapped, updates);
    return 0;
}
