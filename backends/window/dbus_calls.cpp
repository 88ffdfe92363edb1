#include "backends/window/dbus_calls.h"

#include <dlfcn.h>

namespace daypick::host {

namespace {

template <class F>
bool look(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

}  // namespace

bool lookUpDbusCalls(void* lib, DbusCalls& d) {
    return lib && look(lib, "dbus_error_init", d.errorInit) &&
           look(lib, "dbus_error_free", d.errorFree) &&
           look(lib, "dbus_bus_get_private", d.busGetPrivate) &&
           look(lib, "dbus_connection_open_private", d.openPrivate) &&
           look(lib, "dbus_bus_register", d.registerOn) &&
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
}

}  // namespace daypick::host
