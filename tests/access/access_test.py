#!/usr/bin/python3
"""The window's accessibility bridge as a screen reader meets it, over AT-SPI.

  access_test.py DAYPICK DAYPICK_DEMO

Runs under a session bus with the accessibility bus up and an X display (e2e_access.sh makes
them). Each case starts the program, reads its objects, sends keys with xdotool and waits on the
events it must raise, each wait with a timeout; prints "ok: ..." per case, exits 1 on the first
failure.
"""
import os
import queue
import signal
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

DAYPICK, DEMO = sys.argv[1], sys.argv[2]
TIMEOUT = 10.0
events = queue.Queue()


def fail(what):
    print("FAIL: " + what, flush=True)
    sys.exit(1)


def pump(seconds):
    """Runs GLib's loop (the bus, our listener) for up to `seconds`."""
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not ctx.iteration(False):
            time.sleep(0.005)


def on_event(ev):
    try:
        src = ev.source
        events.put((ev.type, src.get_role_name(), src.get_name() or "", ev.detail1,
                    src.get_process_id()))
    except GLib.Error:
        pass


# A screen reader says it is there as it starts (IsEnabled); the picker asks before it loads
# its bridge.
Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
    "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
    GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
    None, Gio.DBusCallFlags.NONE, 5000, None)

listener = Atspi.EventListener.new(on_event)
for t in ("object:state-changed:focused", "object:property-change:accessible-name",
          "object:text-changed", "object:text-selection-changed", "object:state-changed:showing",
          "window:activate",
          "window:deactivate"):
    listener.register(t)


backlog = []  # events seen and not yet matched, oldest first


def drain():
    pump(0.05)
    while not events.empty():
        events.get()
    backlog.clear()


def expect(what, kind, role=None, name=None, detail=None, pid=None, timeout=TIMEOUT):
    """Waits for an event of `kind` (and role, name, detail, pid where given); events that
    came before it stay for later expectations."""
    def matches(e):
        return (e[0].startswith(kind) and (role is None or e[1] == role) and
                (name is None or e[2] == name) and (detail is None or e[3] == detail) and
                (pid is None or e[4] == pid))
    end = time.monotonic() + timeout
    while True:
        while not events.empty():
            backlog.append(events.get())
        for i, e in enumerate(backlog):
            if matches(e):
                del backlog[i]
                return e
        if time.monotonic() >= end:
            break
        pump(0.02)
    fail("%s: no %s %s %r within %.0fs; saw %s" % (what, kind, role, name, timeout, backlog[-8:]))


class Run:
    """One program run with its process and its application on the bus."""

    def __init__(self, *args, program=None, env=None):
        self.p = subprocess.Popen([program or DAYPICK] + list(args), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True,
                                  env=dict(os.environ, **env) if env else None)
        self.app = None

    def application(self):
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                try:
                    if a is not None and a.get_process_id() == self.p.pid and a.get_child_count():
                        self.app = a
                        return a
                except GLib.Error:
                    pass
            pump(0.05)
        fail("the application of pid %d never showed on the bus" % self.p.pid)

    def dialog(self, index=0):
        return (self.app or self.application()).get_child_at_index(index)

    def finish(self, timeout=TIMEOUT):
        try:
            out, err = self.p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            out, err = self.p.communicate()
            fail("the program did not end")
        return self.p.returncode, out.strip(), err

    def end(self):
        if self.p.poll() is None:
            self.p.terminate()
            self.p.communicate()


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True)


def find(root, role, name):
    stack = [root]
    while stack:
        o = stack.pop(0)
        if o is None:
            continue
        if o.get_role_name() == role and (o.get_name() or "") == name:
            return o
        stack.extend(o.get_child_at_index(i) for i in range(o.get_child_count()))
    fail("no %s named %r" % (role, name))


def states(o):
    ss = o.get_state_set()
    return {n for n, s in (("focused", Atspi.StateType.FOCUSED),
                           ("focusable", Atspi.StateType.FOCUSABLE),
                           ("showing", Atspi.StateType.SHOWING),
                           ("selected", Atspi.StateType.SELECTED),
                           ("active", Atspi.StateType.ACTIVE),
                           ("editable", Atspi.StateType.EDITABLE),
                           ("enabled", Atspi.StateType.ENABLED),
                           ("sensitive", Atspi.StateType.SENSITIVE)) if ss.contains(s)}


def selected_cells(table):
    """The names of the calendar's cells that read as selected."""
    cells = [table.get_accessible_at(row, col) for row in range(6) for col in range(7)]
    return [c.get_name() for c in cells if "selected" in states(c)]


def check(what, got, want):
    if got != want:
        fail("%s: %r, expected %r" % (what, got, want))


def action(o, name):
    a = o.get_action_iface()
    if a is None:
        return False
    for i in range(a.get_n_actions()):
        if a.get_action_name(i) == name:
            return bool(a.do_action(i))
    return False


def keybinding(o):
    a = o.get_action_iface()
    return a.get_key_binding(0) if a is not None and a.get_n_actions() else ""


# ---- the tree on open; a client that listened before the program started ----

drain()
r = Run("--date", "12/25/1994", "--ok-label", "_Yes")
expect("open", "window:activate", "dialog", "Daypick 1.03 (dp)")
expect("open", "object:state-changed:focused", "table cell", "December 25, 1994", 1)
print("ok: a client listening before the start hears the window and the focused 25th")

dlg = r.dialog()
# A reader drops every event of an application that says it is defunct.
check("the application defunct", r.app.get_state_set().contains(Atspi.StateType.DEFUNCT), False)
check("the window's role", dlg.get_role_name(), "dialog")
check("the window's name", dlg.get_name(), "Daypick 1.03 (dp)")
check("the window's description", dlg.get_description(), "Select a date. Yes Alt+Y, Cancel Alt+C")
check("the window's states", {"active", "showing"} <= states(dlg), True)
find(dlg, "label", "Select a date")
entry = find(dlg, "entry", "Date:")
check("the entry's states", states(entry) >= {"focusable", "editable", "showing"}, True)
labelled = [rel.get_target(0).get_name() for rel in entry.get_relation_set()
            if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY]
check("the entry's label", labelled, ["Date:"])
cal = find(dlg, "calendar", "December 1994")
table = cal.get_table_iface()
check("the calendar's size", (table.get_n_rows(), table.get_n_columns()), (6, 7))
check("the column headers", [table.get_column_header(c).get_name() for c in range(7)],
      ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"])
cell25 = table.get_accessible_at(4, 0)
check("row 5, column 1", cell25.get_name(), "December 25, 1994")
check("the 25th's states", states(cell25),
      {"focused", "focusable", "showing", "selected", "enabled", "sensitive"})
check("the 25th's column header",
      [h.get_name() for h in cell25.get_table_cell().get_column_header_cells()], ["Sunday"])
# A reader asks for the row headers on every move: none, and nothing on stderr for it.
check("the 25th's row headers", list(cell25.get_table_cell().get_row_header_cells()), [])
empty = table.get_accessible_at(0, 0)
check("an empty cell", (empty.get_name(), states(empty) & {"showing", "focusable"}), ("", set()))
for name, desc in (("Previous year", "Select the previous year"),
                   ("Previous month", "Select the previous month"),
                   ("Next month", "Select the next month"),
                   ("Next year", "Select the next year")):
    check(name + "'s description", find(dlg, "push button", name).get_description(), desc)
check("the OK button's key", keybinding(find(dlg, "push button", "Yes")), "<Alt>y")
check("the Cancel button's key", keybinding(find(dlg, "push button", "Cancel")), "<Alt>c")
check("the credits' Calendar button, hidden", "showing" in states(find(dlg, "push button", "Calendar")), False)
find(dlg, "status bar", dlg.get_child_at_index(dlg.get_child_count() - 1).get_name())
print("ok: the tree on open (roles, names, states, the calendar's table)")

# The entry's text as a reader reads it: by character, word and line, and one run of attributes.
text = entry.get_text_iface()
check("the entry's text", text.get_text(0, -1), "12/25/1994")
check("a character", text.get_string_at_offset(3, Atspi.TextGranularity.CHAR).content, "2")
check("the word", text.get_string_at_offset(3, Atspi.TextGranularity.WORD).content, "12/25/1994")
check("the line", text.get_string_at_offset(0, Atspi.TextGranularity.LINE).content, "12/25/1994")
run = text.get_attribute_run(2, False)
check("the attribute run", (run.start_offset, run.end_offset), (0, 10))
print("ok: the entry's text by character, word and line, one attribute run")

# ---- keys, each with its event ----

drain()
key("Right")
expect("Right", "object:state-changed:focused", "table cell", "December 26, 1994", 1)
expect("Right", "object:text-changed:insert", "entry")
# The selection goes with the focus: the day left is no longer selected.
check("the 25th left", states(cell25) & {"focused", "selected"}, set())
check("the selected days after Right", selected_cells(table), ["December 26, 1994"])
key("Next")
expect("PgDn", "object:property-change:accessible-name", "calendar", "January 1995")
expect("PgDn", "object:state-changed:focused", "table cell", "January 26, 1995", 1)
check("the selected days after PgDn", selected_cells(table), ["January 26, 1995"])
key("alt+a")
expect("Alt+A", "object:state-changed:focused", "entry", "Date:", 1)
expect("Alt+A", "object:property-change:accessible-name", "status bar",
       "Enter a new date.  Use F2 or double click to mouse to edit date.")
print("ok: Right, PgDn and Alt+A each raise their focus, name and text events")


def selections(t):
    ranges = [t.get_selection(i) for i in range(t.get_n_selections())]
    return [(g.start_offset, g.end_offset) for g in ranges]


# The field arrived at shows its whole value selected, so typing replaces it; a reader is told.
expect("Alt+A", "object:text-selection-changed", "entry")
check("the field's selection after Alt+A", (text.get_text(0, -1), selections(text)),
      ("1/26/1995", [(0, 9)]))
drain()
key("5")
expect("typing over the selection", "object:text-selection-changed", "entry")
check("the field after typing 5", (text.get_text(0, -1), selections(text), text.get_caret_offset()),
      ("5", [], 1))
print("ok: the field's whole value is its selection after Alt+A, gone once 5 replaces it")

# In field view Shift+Home selects back to the start and a plain Right ends it at its end.
drain()
key("F2", "shift+Home")
expect("Shift+Home in field view", "object:text-selection-changed", "entry")
check("the field after F2, Shift+Home",
      (text.get_text(0, -1), selections(text), text.get_caret_offset()), ("5", [(0, 1)], 0))
drain()
key("Right")
expect("Right after Shift+Home", "object:text-selection-changed", "entry")
check("the field after Right", (selections(text), text.get_caret_offset()), ([], 1))
key("Escape")
print("ok: a part selected in field view is the field's selection, gone after a plain Right")

# A date that is no date, committed with Enter: the message box is an alert with the focus on
# its OK; Enter closes it and the focus is told again in the window.
drain()
key("ctrl+a", "2", "slash", "3", "0", "slash", "9", "3", "Return")
alert = expect("a bad date", "window:activate", "alert", "Problem With Date Field")
expect("a bad date", "object:state-changed:focused", "push button", "OK", 1)
box = r.app.get_child_at_index(1)
check("the alert's role", box.get_role_name(), "alert")
check("the alert's text", box.get_child_at_index(0).get_name(), "You must enter a valid date.")
key("Return")
expect("the box closed", "window:activate", "dialog", "Daypick 1.03 (dp)")
expect("the box closed", "object:state-changed:focused", "entry", "Date:", 1)
check("the alert gone", r.app.get_child_count(), 1)
print("ok: a bad date's message box is an alert with its text and OK, the focus back after it")

# A box that takes another's place before the reader was told: the keys that close the first and
# open the next wait together (the program stopped while they are sent). The click on a day is
# refused by the bad date with a box of its own, which the reader hears as it opens.
drain()
key("ctrl+a", "2", "slash", "3", "0", "slash", "9", "3", "Return")
expect("a bad date again", "window:activate", "alert", "Problem With Date Field")
ext = table.get_accessible_at(3, 3).get_component_iface().get_extents(Atspi.CoordType.SCREEN)
os.kill(r.p.pid, signal.SIGSTOP)
try:
    key("Return")
    subprocess.run(["xdotool", "mousemove", str(ext.x + ext.width // 2),
                    str(ext.y + ext.height // 2), "click", "1"], check=True)
finally:
    os.kill(r.p.pid, signal.SIGCONT)
expect("the box in the first's place", "window:activate", "alert", "Bad Date")
check("the boxes on the bus", [r.app.get_child_at_index(i).get_name()
                               for i in range(r.app.get_child_count())],
      ["Daypick 1.03 (dp)", "Bad Date"])
check("its text", r.app.get_child_at_index(1).get_child_at_index(0).get_name(),
      "You must enter a valid date.")
check("the window told active between the boxes",
      [e for e in backlog if e[0] == "window:activate"], [])
key("Return")
expect("the second box closed", "window:activate", "dialog", "Daypick 1.03 (dp)")
expect("the second box closed", "object:state-changed:focused", "entry", "Date:", 1)
print("ok: a box that takes another's place is told as it opens")

# The menus: Alt+F opens File with its item focused; Escape closes it and the focus is back.
drain()
key("alt+f")
expect("Alt+F", "object:state-changed:focused", "menu item", "Exit", 1)
key("Escape")
expect("Escape in the menu", "object:state-changed:focused", "entry", "Date:", 1)
bar = find(dlg, "menu bar", "")
check("the menus", [bar.get_child_at_index(i).get_name() for i in range(bar.get_child_count())],
      ["File", "Edit"])
edit = bar.get_child_at_index(1)
check("the Edit menu's items", [edit.get_child_at_index(i).get_name()
                                for i in range(edit.get_child_count())],
      ["Cut", "Copy", "Paste", "Delete"])
check("an item of a closed menu", action(edit.get_child_at_index(1), "click"), False)
print("ok: Alt+F focuses the File menu's item, Escape the field again; items act only when open")

# The pointer over a VCR button: its help on the status bar. Its place comes from its extents.
drain()
nxt = find(dlg, "push button", "Next month")
ext = nxt.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
check("the button's size", ext.width > 0 and ext.height > 0, True)
subprocess.run(["xdotool", "mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2)],
               check=True)
expect("the pointer over Next month", "object:property-change:accessible-name", "status bar",
       "Select the next month")
print("ok: the pointer over a VCR button renames the status bar")

# ---- actions ----

drain()
check("Next year's action", action(find(dlg, "push button", "Next year"), "click"), True)
expect("Next year", "object:property-change:accessible-name", "calendar", "January 1996")
print("ok: Next year's action steps a year")

check("a hidden cell's action", action(empty, "activate"), False)
check("a hidden cell's focus grab", empty.get_component_iface().grab_focus(), False)
print("ok: an action or a focus grab on an empty cell returns false")

drain()
cell = table.get_accessible_at(2, 3)  # January 17, 1996
check("that cell", cell.get_name(), "January 17, 1996")
check("a cell's focus grab", cell.get_component_iface().grab_focus(), True)
expect("the grab", "object:state-changed:focused", "table cell", "January 17, 1996", 1)
print("ok: grabbing a cell's focus moves there")

check("a cell's activate", action(table.get_accessible_at(3, 2), "activate"), True)
check("activate on January 23, 1996", r.finish(), (0, "1/23/1996", ""))
print("ok: a cell's activate chooses it")

for label, want in (("Yes", (0, "12/25/1994", "")), ("Cancel", (1, "", ""))):
    r = Run("--date", "12/25/1994", "--ok-label", "_Yes")
    d = r.dialog()
    check(label + "'s action", action(find(d, "push button", label), "click"), True)
    check("after " + label, r.finish(), want)
    print("ok: %s's action ends the picker (exit %d)" % (label, want[0]))

# A reader that starts after the window opened meets it when the window next gains the focus.
def set_enabled(on):
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", on))),
        None, Gio.DBusCallFlags.NONE, 5000, None)


def window_of(pid):
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid), "--name", "Daypick"],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        pump(0.05)
    fail("no window of pid %d" % pid)


set_enabled(False)
late = Run("--date", "12/25/1994")
late_win = window_of(late.p.pid)
other = Run("--date", "1/1/2000")  # takes the focus from the first
window_of(other.p.pid)
pump(0.5)
drain()
set_enabled(True)
subprocess.run(["xdotool", "windowfocus", "--sync", late_win], check=True)
expect("a reader started late", "window:activate", "dialog", "Daypick 1.03 (dp)", pid=late.p.pid)
check("the late reader's tree", late.dialog().get_name(), "Daypick 1.03 (dp)")
print("ok: a reader started after the window opened meets it when the window gains the focus")
late.end()
other.end()

# February and March 2027 both begin on a Monday: PgDn keeps the focus in the same cell, and only
# values change. The reader hears the calendar's and the focused day's new names, and no cell
# keeps February's.
r = Run("--date", "2/15/2027")
t = find(r.dialog(), "calendar", "February 2027").get_table_iface()
c15 = t.get_accessible_at(2, 1)
check("February 15th", (c15.get_name(), states(c15) >= {"focused", "selected"}),
      ("February 15, 2027", True))
subprocess.run(["xdotool", "windowfocus", "--sync", window_of(r.p.pid)], check=True)
drain()
key("Next")
expect("PgDn to March", "object:property-change:accessible-name", "calendar", "March 2027")
expect("PgDn to March", "object:property-change:accessible-name", "table cell", "March 15, 2027")
check("the same cell", (c15.get_name(), states(c15) >= {"focused", "selected"}),
      ("March 15, 2027", True))
c31 = t.get_accessible_at(4, 3)
check("the 31st, a cell February left empty", (c31.get_name(), "showing" in states(c31)),
      ("March 31, 2027", True))
names = [t.get_accessible_at(row, col).get_name() for row in range(6) for col in range(7)]
check("cells named after February", [n for n in names if "February" in n], [])
check("the selected days in March", selected_cells(t), ["March 15, 2027"])
print("ok: a month step that keeps the focused cell renames the calendar and its days")
r.end()

# A week that starts on Monday: the headers follow their columns, the cells keep their dates.
r = Run("--date", "12/25/1994", "--first-weekday", "monday")
t = find(r.dialog(), "calendar", "December 1994").get_table_iface()
check("Monday-first headers", [t.get_column_header(c).get_name() for c in range(7)],
      ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"])
c25 = t.get_accessible_at(3, 6)
check("the 25th, a Sunday, in the last column", c25.get_name(), "December 25, 1994")
check("its column header", [h.get_name() for h in c25.get_table_cell().get_column_header_cells()],
      ["Sunday"])
check("no week numbers", [t.get_row_header(row) for row in range(6)], [None] * 6)
print("ok: with the week from Monday the column headers follow their columns")
r.end()

# Mirrored for a language written from the right: a reader's first column is still the first
# weekday, standing at the right; the cells keep their dates. The names are the C locale's
# (LC_TIME), said in the Hebrew catalog's order.
r = Run("--date", "12/25/1994", env={"LC_ALL": "C.UTF-8", "LANGUAGE": "he"})
t = find(r.dialog(), "calendar", "December 1994").get_table_iface()
check("mirrored headers", [t.get_column_header(c).get_name() for c in range(7)],
      ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"])
c25 = t.get_accessible_at(4, 0)
check("the 25th, a Sunday, in the first column", c25.get_name(), "25 בDecember 1994")
check("its column header", [h.get_name() for h in c25.get_table_cell().get_column_header_cells()],
      ["Sunday"])


def left_of(cell):
    return cell.get_component_iface().get_extents(Atspi.CoordType.SCREEN).x


row = [left_of(t.get_accessible_at(4, col)) for col in range(7)]
check("the row's cells from the right", row == sorted(row, reverse=True) and row[0] > row[6], True)
head = [left_of(t.get_column_header(c)) for c in range(7)]
check("the headers from the right", head == sorted(head, reverse=True) and head[0] > head[6], True)
print("ok: mirrored, the first column stands at the right and keeps its index")
r.end()

# The week numbers are the rows' headers, each row the ISO week of its Monday: from Sunday,
# December 2026 ends in week 53 (Monday the 28th), and in January 2027 the row of Sunday the
# 3rd (itself in week 53) is week 1.
r = Run("--date", "12/28/2026", "--first-weekday", "sunday", "--show-weeks")
t = find(r.dialog(), "calendar", "December 2026").get_table_iface()


def row_headers(t):
    return [h.get_name() if h else None for h in (t.get_row_header(row) for row in range(6))]


check("December's weeks", row_headers(t),
      ["Week 49", "Week 50", "Week 51", "Week 52", "Week 53", None])
c28 = t.get_accessible_at(4, 1)
check("the 28th", c28.get_name(), "December 28, 2026")
check("its row header", [h.get_name() for h in c28.get_table_cell().get_row_header_cells()],
      ["Week 53"])
subprocess.run(["xdotool", "windowfocus", "--sync", window_of(r.p.pid)], check=True)
drain()
key("Next")
expect("PgDn to January", "object:property-change:accessible-name", "calendar", "January 2027")
check("January's weeks", row_headers(t),
      ["Week 53", "Week 1", "Week 2", "Week 3", "Week 4", "Week 5"])
c3 = t.get_accessible_at(1, 0)
check("Sunday the 3rd", (c3.get_name(), [h.get_name() for h in
                                          c3.get_table_cell().get_row_header_cells()]),
      ("January 3, 2027", ["Week 1"]))
print("ok: the week numbers are the rows' headers, named by the weeks of their Mondays")
r.end()

# A window that has closed: the demonstration form's picker, closed by Escape.
r = Run(program=DEMO)
demo = r.dialog()
check("the demo's name", demo.get_name(), "Daypick Demonstration 1.02")
# The caption ends with a blank on the screen; a reader would speak it.
find(demo, "entry", "Enter default date:")
find(demo, "label", "Enter default date:")
drain()
check("Calendar", action(find(demo, "push button", "Calendar"), "click"), True)
expect("the picker from the demo", "window:activate", "dialog", "Daypick 1.03 (dp)")
pick = r.app.get_child_at_index(1)
old = find(pick, "push button", "Next month")
drain()
key("Escape")
# The demo reports the outcome in a box: the user hears the box, and the demo's window after it.
expect("the picker closed", "window:activate", "alert", "Selection")
check("an action in the closed window", action(old, "click"), False)
print("ok: an action in a closed window returns false")
pump(0.3)
while not events.empty():
    backlog.append(events.get())
check("a window told active under the box", [e for e in backlog if e[0] == "window:activate"], [])
drain()
key("Return")
expect("the demo's box closed", "window:activate", "dialog", "Daypick Demonstration 1.02")
print("ok: the demo's report box is told as an alert, its window after it closes")
r.end()

# What the picker says without a picture: the prompt with the window and as the calendar's label,
# a marked day's note, the range's days dimmed and the range with the calendar, the buttons'
# Alt keys (also where a caption underlines none). December 1994 begins on a Thursday: the 5th is row 2, column 2.
r2 = Run("--date", "12/25/1994", "--prompt", "Birthday", "--mark", "12/26/1994=Party",
         "--min-date", "12/10/1994", "--max-date", "12/28/1994", "--ok-label", "Accept")
d2 = r2.dialog()
c2 = find(d2, "calendar", "December 1994")
t2 = c2.get_table_iface()
labels2 = [rel.get_target(0).get_name() for rel in c2.get_relation_set()
           if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY]
allowed = {"showing", "focusable", "enabled", "sensitive"}
for what, got, want in (
        ("the dialog's description: the prompt, the buttons' keys", d2.get_description(),
         "Birthday. Accept Alt+O, Cancel Alt+C"),
        ("the calendar labelled by the prompt", labels2, ["Birthday"]),
        ("the calendar's description: its help and the range", c2.get_description(),
         "Use the mouse or cursor keys to change the day. "
         "The date must be between 12/10/1994 and 12/28/1994."),
        ("the marked 26th's name", t2.get_accessible_at(4, 1).get_name(), "December 26, 1994"),
        ("the marked 26th's description", t2.get_accessible_at(4, 1).get_description(), "Party"),
        ("an unmarked day's description", t2.get_accessible_at(4, 2).get_description(), ""),
        ("the 9th, before the range", states(t2.get_accessible_at(1, 5)) & allowed, {"showing"}),
        ("the 10th, the range's first", states(t2.get_accessible_at(1, 6)) & allowed, allowed),
        ("the 28th, the range's last", states(t2.get_accessible_at(4, 3)) & allowed, allowed),
        ("the 29th, after the range", states(t2.get_accessible_at(4, 4)) & allowed, {"showing"}),
        ("OK's key, its caption marking none", keybinding(find(d2, "push button", "Accept")),
         "<Alt>o"),
        ("Cancel's key", keybinding(find(d2, "push button", "Cancel")), "<Alt>c")):
    check(what, got, want)
print("ok: the prompt, a marked day's note, the range and the buttons' keys as a reader hears them")
r2.end()

# Without a prompt's text the dialog is described by the default prompt; a month without marks
# leaves no note on the cell that held one.
r2 = Run("--date", "12/25/1994", "--mark", "12/26/1994=Party")
d2 = r2.dialog()
check("the default prompt", d2.get_description(), "Select a date. Ok Alt+O, Cancel Alt+C")
t2 = find(d2, "calendar", "December 1994").get_table_iface()
check("the note before PgDn", t2.get_accessible_at(4, 1).get_description(), "Party")
subprocess.run(["xdotool", "windowfocus", "--sync", window_of(r2.p.pid)], check=True)
drain()
key("Next")
expect("PgDn from the mark", "object:property-change:accessible-name", "calendar", "January 1995")
check("the same cell in January", t2.get_accessible_at(4, 1).get_name(), "January 30, 1995")
check("its note gone", t2.get_accessible_at(4, 1).get_description(), "")
print("ok: the default prompt describes the dialog; a note leaves with its month")
r2.end()

# A prompt too long for one line goes on over further lines on the screen; a reader hears it
# whole: the prompt's own label, the calendar's label and the dialog's description, which puts
# no second full stop after the prompt's own.
long_prompt = ("Click on a date to select that date, then press Enter to print it to the "
               "terminal that started the picker.")
r2 = Run("--date", "12/25/1994", "--prompt", long_prompt)
d2 = r2.dialog()
c2 = find(d2, "calendar", "December 1994")
find(d2, "label", long_prompt)  # fails where no label has the whole prompt
for what, got, want in (
        ("the calendar labelled by the long prompt",
         [rel.get_target(0).get_name() for rel in c2.get_relation_set()
          if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY], [long_prompt]),
        ("the dialog described by the long prompt", d2.get_description(),
         long_prompt + " Ok Alt+O, Cancel Alt+C")):
    check(what, got, want)
print("ok: a long prompt told whole")
r2.end()

# A refused move rings the display's bell (xkbevd counts the X server's bell events) and shows a
# notification naming the range, told again at each refusal; a move that is taken rings nothing.
work = os.environ.get("TMPDIR", "/tmp")
bells_dir = subprocess.run(["mktemp", "-d", os.path.join(work, "bells.XXXXXX")],
                           capture_output=True, text=True, check=True).stdout.strip()
bells = os.path.join(bells_dir, "bells")
with open(os.path.join(bells_dir, "cfg"), "w") as cfg:
    cfg.write('Bell() shell "echo bell >> %s"\n' % bells)
evd = subprocess.Popen(["xkbevd", "-cfg", os.path.join(bells_dir, "cfg")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def bell_count():
    pump(0.4)
    try:
        with open(bells) as f:
            return len(f.read().split())
    except FileNotFoundError:
        return 0


try:
    r2 = Run("--date", "12/30/1994", "--max-date", "12/31/1994")
    subprocess.run(["xdotool", "windowfocus", "--sync", window_of(r2.p.pid)], check=True)
    find(r2.dialog(), "calendar", "December 1994")
    drain()
    refusal = "The date must be on or before 12/31/1994."
    for keys, rings, told in ((("Right",), False, False), (("Next",), True, True),
                              (("Next",), True, True), (("Left",), False, False)):
        before = bell_count()
        drain()
        key(*keys)
        if told:
            expect(" ".join(keys) + " refused", "object:state-changed:showing", "notification",
                   refusal, 1)
        else:
            expect(" ".join(keys), "object:state-changed:focused", "table cell", None, 1)
            check(" ".join(keys) + ": no notification",
                  [e for e in backlog if e[1] == "notification"], [])
        check(" ".join(keys) + " rings the bell", bell_count() > before, rings)
    key("Escape")
    check("Escape after the refusals", r2.finish(), (1, "", ""))
    print("ok: a refused move rings the display's bell and is told as a notification")
finally:
    r2.end()
    evd.terminate()
    evd.wait()
    subprocess.run(["rm", "-rf", bells_dir])

# The reader's own keys: every key press and release of the window is told to a reader's
# keystroke listener before the picker sees it, and one the reader takes goes no further. The
# listener here takes KP_Enter (which would move a day, as Enter does) and lets the rest pass.
told_keys = []


def on_key(ev, *rest):
    told_keys.append((ev.event_string, ev.type == Atspi.EventType.KEY_PRESSED_EVENT,
                      ev.id, ev.hw_code))
    return ev.id == 0xff8d  # KP_Enter


def wait_told(keysym, press):
    """Pumps until the key's press (or release) was told; the listener's calls come as the bus is
    pumped."""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        if [k for k in told_keys if k[2] == keysym and k[1] == press]:
            return
        pump(0.05)


key_listener = Atspi.DeviceListener.new(on_key)
key_types = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
key_sync = Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME
Atspi.register_keystroke_listener(key_listener, None, 0, key_types, key_sync)
try:
    r3 = Run("--date", "12/25/1994")
    subprocess.run(["xdotool", "windowfocus", "--sync", window_of(r3.p.pid)], check=True)
    find(r3.dialog(), "calendar", "December 1994")
    drain()
    told_keys.clear()
    key("KP_Enter")
    wait_told(0xff8d, False)
    key("Right")
    expect("Right after a taken KP_Enter", "object:state-changed:focused", "table cell",
           "December 26, 1994", 1)
    wait_told(0xff53, False)  # told after the press was handled
    pump(0.2)
    check("the day after KP_Enter (taken) and Right",
          selected_cells(find(r3.dialog(), "calendar", "December 1994").get_table_iface()),
          ["December 26, 1994"])
    for name, keysym in (("KP_Enter", 0xff8d), ("Right", 0xff53)):
        for press in (True, False):
            seen = [k for k in told_keys if k[2] == keysym and k[1] == press]
            check("%s %s told" % (name, "press" if press else "release"), len(seen), 1)
            check("%s's name and its X keycode" % name, (seen[0][0], seen[0][3] > 0), (name, True))
    told_keys.clear()
    key("alt+a", "5")
    expect("typing 5", "object:text-changed:insert", "entry")
    wait_told(ord("5"), True)
    check("5 told as what it types",
          [k[0] for k in told_keys if k[1] and k[2] == ord("5")], ["5"])
    key("Escape")
    check("Escape after the keys", r3.finish(), (1, "", ""))
    print("ok: the window's keys reach a reader's listener first; one it takes goes no further")
finally:
    Atspi.deregister_keystroke_listener(key_listener, None, 0, key_types)
    r3.end()

# In other languages the calendar is named by its caption (the month alone) and the days in the
# language's long form, where the month is in a date's form: in Russian its genitive (no catalog
# of ours speaks Russian, so the order and the steps stay English).
locpath = os.environ.get("DAYPICK_TEST_LOCPATH")
# The week starts on the locale's first day: Sunday the 25th ends the fourth row where that is
# Monday, and begins the fifth where it is Sunday (Hebrew).
LANGUAGES = (
    ("de_DE.UTF-8", "Dezember 1994", "25. Dezember 1994", ("Nächster Monat", "Vorheriges Jahr"),
     (3, 6)),
    ("ru_RU.UTF-8", "Декабрь 1994", "декабря 25, 1994", ("Next month", "Previous year"), (3, 6)),
    ("he_IL.UTF-8", "דצמבר 1994", "25 בדצמבר 1994", ("החודש הבא", "השנה הקודמת"), (4, 0)),
)
for locale, caption, christmas, steps, cell in LANGUAGES if locpath else ():
    # Year-month-day reads alike in every language (Hebrew reads 12/25/1994 day first).
    r = Run("--date", "1994-12-25", env={"LC_ALL": locale, "LOCPATH": locpath})
    dlg = r.dialog()
    cal = find(dlg, "calendar", caption)
    check("the 25th in " + locale, cal.get_table_iface().get_accessible_at(*cell).get_name(),
          christmas)
    for step in steps:
        find(dlg, "push button", step)
    print("ok: in %s the calendar is %s, the 25th %s, the steps %s" %
          (locale, caption, christmas, " and ".join(steps)))
    r.end()
