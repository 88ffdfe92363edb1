#!/usr/bin/python3
"""Stands for an accessibility bus launcher on a bus that has no AT-SPI registry: owns
org.a11y.Bus on the session bus, says IsEnabled, and names the session bus itself as the
accessibility bus, where no org.a11y.atspi.Registry will ever answer. Prints "ready" once it
owns the name; runs until killed.
  fake_a11y_bus.py            GetAddress names the session bus
  fake_a11y_bus.py ADDRESS    GetAddress names ADDRESS (a stalled bus, say)
  fake_a11y_bus.py --silent   GetAddress is never answered (the call is kept, unreplied)"""
import sys

import gi

from gi.repository import Gio, GLib  # noqa: E402

XML = """<node>
  <interface name="org.a11y.Bus"><method name="GetAddress"><arg type="s" direction="out"/></method></interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>"""

def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else None
    address = mode or Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
    kept = []
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    info = Gio.DBusNodeInfo.new_for_xml(XML)

    def call(conn, sender, path, iface, method, params, inv):
        if mode == "--silent":
            kept.append(inv)  # held, so that the caller never has its answer
            return
        inv.return_value(GLib.Variant("(s)", (address,)))

    def get(conn, sender, path, iface, prop):
        return GLib.Variant("b", True)

    for iface in info.interfaces:
        bus.register_object("/org/a11y/bus", iface, call, get, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, acquired,
                                   lambda *_: loop.quit())
    loop.run()
    return 0

if __name__ == "__main__":
    sys.exit(main())
