// The calls of libdbus that our bus questions make, looked up in a libdbus already opened
// (a dlopen handle): nothing of ours links against libdbus, which the reader's probe only
// borrows from SDL and the theme's question opens when it is asked.
#pragma once
#include <dbus/dbus.h>

namespace daypick::host {

struct DbusCalls {
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_bus_get_private) busGetPrivate;
    decltype(&dbus_connection_open_private) openPrivate;
    decltype(&dbus_bus_register) registerOn;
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

// Fills `d` from the opened library `lib`; false when it lacks one of the calls.
bool lookUpDbusCalls(void* lib, DbusCalls& d);

}  // namespace daypick::host
