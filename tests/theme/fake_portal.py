#!/usr/bin/python3
"""The desktop portal's Settings as a session bus sees it, for the automatic theme's tests.
fake_portal.py SCHEME [read-only]: owns org.freedesktop.portal.Desktop on the session bus
(DBUS_SESSION_BUS_ADDRESS) and answers org.freedesktop.appearance color-scheme with SCHEME
(0 none, 1 prefer dark, 2 prefer light); with read-only it has only the older Read, which
wraps the value in a second variant, as portals before ReadOne did. Prints "ready" once the
name is owned, and serves until killed."""
import sys

from gi.repository import Gio, GLib

SCHEME = int(sys.argv[1])
READ_ONLY = len(sys.argv) > 2 and sys.argv[2] == "read-only"
XML = """<node><interface name="org.freedesktop.portal.Settings">
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  %s
</interface></node>""" % (
    "" if READ_ONLY else """<method name="ReadOne"><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="v" direction="out"/></method>""")


def call(conn, sender, path, iface, method, params, invocation):
    ns, key = params.unpack()
    if (ns, key) != ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such key")
        return
    value = GLib.Variant("u", SCHEME)
    if method == "Read":
        value = GLib.Variant("v", value)
    invocation.return_value(GLib.Variant("(v)", (value,)))


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object("/org/freedesktop/portal/desktop", info, call, None, None)
    loop = GLib.MainLoop()

    def owned(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop",
                                   Gio.BusNameOwnerFlags.NONE, owned, lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
