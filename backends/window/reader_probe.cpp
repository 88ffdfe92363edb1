// Asks org.a11y.Bus for org.a11y.Status's IsEnabled and ScreenReaderEnabled through the
// libdbus already in the process (looked up, never loaded here).
#include "backends/window/reader_probe.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <string>

#include "backends/window/dbus_calls.h"

namespace daypick::host {

namespace {

// The limit is for each call, so two unanswered questions can take up to 400 ms.
constexpr int kReplyMs = 200;

using Dbus = DbusCalls;

bool loaded(Dbus& d) {
    void* lib = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    const bool ok = lookUpDbusCalls(lib, d);
    dlclose(lib);  // only the reference NOLOAD took; the library stays for SDL
    return ok;
}

// One boolean property of org.a11y.Status; false when it cannot be read.
bool property(const Dbus& d, DBusConnection* c, const char* name) {
    DBusMessage* call =
        d.newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    if (!call) return false;
    const char* iface = "org.a11y.Status";
    // libdbus wants the address of each string pointer, not the pointer itself, and the list must
    // end with DBUS_TYPE_INVALID.
    d.appendArgs(call, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    d.setAutoStart(call, FALSE);  // never starts the accessibility bus for this question
    DBusError err;
    d.errorInit(&err);
    // Blocks until the reply, an error or the time limit. An error reply also comes back as null,
    // so an absent service or property reads as false.
    DBusMessage* reply = d.sendBlock(c, call, kReplyMs, &err);
    d.messageUnref(call);
    d.errorFree(&err);
    if (!reply) return false;
    bool on = false;
    DBusMessageIter it, inner;
    // Get wraps the value in a variant, so the boolean is one level down; any other shape of reply
    // leaves the answer false.
    if (d.iterInit(reply, &it) && d.iterType(&it) == DBUS_TYPE_VARIANT) {
        d.iterRecurse(&it, &inner);
        if (d.iterType(&inner) == DBUS_TYPE_BOOLEAN) {
            // libdbus writes a 32-bit dbus_bool_t, which would overrun a C++ bool.
            dbus_bool_t b = FALSE;
            d.iterBasic(&inner, &b);
            on = b;
        }
    }
    d.messageUnref(reply);
    return on;
}

// The address GetAddress tells; empty when none is told.
std::string address(const Dbus& d, DBusConnection* c, int replyMs) {
    DBusMessage* call = d.newCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    if (!call) return "";
    d.setAutoStart(call, FALSE);
    DBusError err;
    d.errorInit(&err);
    DBusMessage* reply = d.sendBlock(c, call, replyMs, &err);
    d.messageUnref(call);
    d.errorFree(&err);
    if (!reply) return "";
    std::string out;
    DBusMessageIter it;
    if (d.iterInit(reply, &it) && d.iterType(&it) == DBUS_TYPE_STRING) {
        const char* a = nullptr;
        d.iterBasic(&it, &a);
        if (a) out = a;
    }
    d.messageUnref(reply);
    return out;
}

// Runs `ask` on a private connection to the session bus; `none` when there is none.
template <class Ask, class R>
R onSessionBus(Ask ask, R none) {
    Dbus d{};
    if (!loaded(d)) return none;
    DBusError err;
    d.errorInit(&err);
    DBusConnection* c = d.busGetPrivate(DBUS_BUS_SESSION, &err);
    d.errorFree(&err);
    if (!c) return none;
    d.setExitOnDisconnect(c, FALSE);
    R out = ask(d, c);
    d.close(c);
    d.unref(c);
    return out;
}

}  // namespace

bool readerListening() {
    return onSessionBus(
        [](const Dbus& d, DBusConnection* c) {
            return property(d, c, "IsEnabled") || property(d, c, "ScreenReaderEnabled");
        },
        false);
}

std::string accessBusAddress(int replyMs) {
    return onSessionBus([&](const Dbus& d, DBusConnection* c) { return address(d, c, replyMs); },
                        std::string());
}

}  // namespace daypick::host
