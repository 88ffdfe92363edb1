#!/usr/bin/python3
"""Milliseconds from starting COMMAND until an AT-SPI client hears its window (window:activate
from that process), as a screen reader first meets the program; then COMMAND is ended.
  access_seen.py [--enable|--disable] -- COMMAND [ARG...]
--enable and --disable set org.a11y.Status IsEnabled first (a screen reader sets it as it starts)
and print nothing else."""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)


def set_enabled(on):
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", on))),
        None, Gio.DBusCallFlags.NONE, 5000, None)


def main():
    args = sys.argv[1:]
    if args and args[0] in ("--enable", "--disable"):
        set_enabled(args[0] == "--enable")
        return 0
    if args and args[0] == "--":
        args = args[1:]
    seen = []
    proc = None

    def on_event(ev):
        try:
            if proc is not None and ev.source.get_process_id() == proc.pid and not seen:
                seen.append(time.monotonic())
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_event)
    listener.register("window:activate")
    ctx = GLib.MainContext.default()
    t0 = time.monotonic()
    proc = subprocess.Popen(args)
    while not seen and time.monotonic() - t0 < 15:
        if not ctx.iteration(False):
            time.sleep(0.001)
    proc.terminate()
    proc.wait()
    if not seen:
        print("access_seen: no window heard", file=sys.stderr)
        return 1
    print("%.1f" % ((seen[0] - t0) * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
