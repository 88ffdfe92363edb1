// The desktop's colour scheme: GTK_THEME, then the portal's Settings, read through libdbus on
// a private connection of our own. libdbus is opened only here, when a caller asks for the
// automatic theme, and stays loaded (it keeps global state that cannot be unloaded safely).
#include "embed/desktop_theme.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "backends/window/bus_probe.h"
#include "backends/window/dbus_calls.h"

namespace daypick {

namespace {

using Clock = std::chrono::steady_clock;

using Dbus = host::DbusCalls;

// libdbus's functions, looked up once; null when the library is not installed.
const Dbus* dbus() {
    static const Dbus* const loaded = []() -> const Dbus* {
        static Dbus d{};
        return host::lookUpDbusCalls(dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_LOCAL), d) ? &d
                                                                                          : nullptr;
    }();
    return loaded;
}

// The colour scheme in a reply of ReadOne (a variant) or of the older Read (a variant in a
// variant); -1 when the reply holds none.
int schemeOf(const Dbus& d, DBusMessage* reply) {
    DBusMessageIter it;
    if (!d.iterInit(reply, &it)) return -1;
    for (int depth = 0; depth < 3 && d.iterType(&it) == DBUS_TYPE_VARIANT; ++depth) {
        DBusMessageIter inner;
        d.iterRecurse(&it, &inner);
        it = inner;
    }
    if (d.iterType(&it) != DBUS_TYPE_UINT32) return -1;
    dbus_uint32_t v = 0;
    d.iterBasic(&it, &v);
    return static_cast<int>(v);
}

// The portal's color-scheme (0 none, 1 prefer dark, 2 prefer light), -1 when not told; waits
// for each reply at most `replyMs`.
int portalScheme(const Dbus& d, const std::string& address, int replyMs) {
    DBusError err;
    d.errorInit(&err);
    DBusConnection* c = d.openPrivate(address.c_str(), &err);
    d.errorFree(&err);
    if (!c) return -1;
    d.setExitOnDisconnect(c, FALSE);
    int scheme = -1;
    d.errorInit(&err);
    if (d.registerOn(c, &err)) {
        for (const char* method : {"ReadOne", "Read"}) {
            DBusMessage* call =
                d.newCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                          "org.freedesktop.portal.Settings", method);
            if (!call) break;
            const char* ns = "org.freedesktop.appearance";
            const char* key = "color-scheme";
            d.appendArgs(call, DBUS_TYPE_STRING, &ns, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
            d.setAutoStart(call, FALSE);  // a portal that is not running is not started for this
            DBusError callErr;
            d.errorInit(&callErr);
            DBusMessage* reply = d.sendBlock(c, call, replyMs, &callErr);
            d.messageUnref(call);
            d.errorFree(&callErr);
            if (!reply) continue;  // an older portal without ReadOne: Read
            scheme = schemeOf(d, reply);
            d.messageUnref(reply);
            break;
        }
    }
    d.errorFree(&err);
    d.close(c);
    d.unref(c);
    return scheme;
}

// The answer of a portal question that runs on a thread of its own; deleted by the last of
// the thread and its asker to let go of it.
struct Asked {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    int scheme = -1;
    int holders = 2;
};

// Lets go of `a` (with its lock held in `lock`); deletes it when nobody else holds it.
void release(Asked* a, std::unique_lock<std::mutex>& lock) {
    const bool last = --a->holders == 0;
    lock.unlock();
    if (last) delete a;
}

}  // namespace

bool desktopPrefersDark(int boundMs) {
    if (const char* t = std::getenv("GTK_THEME"); t && *t) {
        const std::string theme = t, dark = ":dark";
        if (theme.size() >= dark.size() &&
            theme.compare(theme.size() - dark.size(), dark.size(), dark) == 0)
            return true;
    }
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(boundMs);
    const std::string address = host::sessionBusAddress();
    // A bus that is not there, or does not answer its first line at once, is never handed to
    // libdbus, which would wait for it far longer.
    if (address.empty() || host::probeBus(address, boundMs / 2) != host::BusAnswer::Answers)
        return false;
    const Dbus* d = dbus();
    if (!d) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    // libdbus's own waits (the bus's greeting has none of ours) run on a thread that is left to
    // end by itself when it takes longer than the bound.
    auto* asked = new Asked;
    std::thread([asked, d, address, replyMs = static_cast<int>(left.count())] {
        const int scheme = portalScheme(*d, address, replyMs);
        std::unique_lock<std::mutex> lock(asked->m);
        asked->scheme = scheme;
        asked->finished = true;
        asked->done.notify_all();
        release(asked, lock);
    }).detach();
    std::unique_lock<std::mutex> lock(asked->m);
    asked->done.wait_until(lock, end, [&] { return asked->finished; });
    const bool dark = asked->finished && asked->scheme == 1;
    release(asked, lock);
    return dark;
}

}  // namespace daypick
