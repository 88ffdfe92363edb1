// Asks org.a11y.Bus for org.a11y.Status's IsEnabled and ScreenReaderEnabled through the
// libdbus already in the process (looked up, never loaded here).
#include "backends/window/reader_probe.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <string>

namespace daypick::host {

namespace {

constexpr int kReplyMs = 200;

struct Dbus {
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_bus_get_private) busGetPrivate;
    decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect;
    decltype(&dbus_connection_close) close;
    decltype(&dbus_connection_unref) unref;
    decltype(&dbus_message_new_method_call) newCall;
    decltype(&dbus_message_append_args) appendArgs;
    decltype(&dbus_message_set_auto_start) setAutoStart;
    decltype(&dbus_connection_send_with_reply_and_block) sendBlock;
    decltype(&dbus_message_unref) messageUnref;
    decltype(&dbus_message_iter_init) iterInit;
    decltype(&dbus_message_iter_get_arg_type) iterType;
    decltype(&dbus_message_iter_recurse) iterRecurse;
    decltype(&dbus_message_iter_get_basic) iterBasic;
};

template <class F>
bool look(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

bool loaded(Dbus& d) {
    void* lib = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    bool ok = look(lib, "dbus_error_init", d.errorInit) &&
              look(lib, "dbus_error_free", d.errorFree) &&
              look(lib, "dbus_bus_get_private", d.busGetPrivate) &&
              look(lib, "dbus_connection_set_exit_on_disconnect", d.setExitOnDisconnect) &&
              look(lib, "dbus_connection_close", d.close) &&
              look(lib, "dbus_connection_unref", d.unref) &&
              look(lib, "dbus_message_new_method_call", d.newCall) &&
              look(lib, "dbus_message_append_args", d.appendArgs) &&
              look(lib, "dbus_message_set_auto_start", d.setAutoStart) &&
              look(lib, "dbus_connection_send_with_reply_and_block", d.sendBlock) &&
              look(lib, "dbus_message_unref", d.messageUnref) &&
              look(lib, "dbus_message_iter_init", d.iterInit) &&
              look(lib, "dbus_message_iter_get_arg_type", d.iterType) &&
              look(lib, "dbus_message_iter_recurse", d.iterRecurse) &&
              look(lib, "dbus_message_iter_get_basic", d.iterBasic);
    dlclose(lib);  // only the reference NOLOAD took; the library stays for SDL
    return ok;
}

// One boolean property of org.a11y.Status; false when it cannot be read.
bool property(const Dbus& d, DBusConnection* c, const char* name) {
    DBusMessage* call =
        d.newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    if (!call) return false;
    const char* iface = "org.a11y.Status";
    d.appendArgs(call, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    d.setAutoStart(call, FALSE);  // never starts the accessibility bus for this question
    DBusError err;
    d.errorInit(&err);
    DBusMessage* reply = d.sendBlock(c, call, kReplyMs, &err);
    d.messageUnref(call);
    d.errorFree(&err);
    if (!reply) return false;
    bool on = false;
    DBusMessageIter it, inner;
    if (d.iterInit(reply, &it) && d.iterType(&it) == DBUS_TYPE_VARIANT) {
        d.iterRecurse(&it, &inner);
        if (d.iterType(&inner) == DBUS_TYPE_BOOLEAN) {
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
