#!/usr/bin/env bash
# End to end: the window's accessibility bridge as screen readers meet it (under Xvfb and a
# private session bus), and the environments where it must stay out of the way.
#   e2e_access.sh DAYPICK DAYPICK_DEMO
# 1. access/access_test.py: the objects, events and actions over AT-SPI.
# 2. No session bus named: no bridge, no AT-SPI process started, none left behind.
# 3. A session bus whose accessibility bus has no registry: stderr stays empty.
# 4. NO_AT_BRIDGE=1: the picker never shows on the accessibility bus, maps no ATK.
# 5. The registry killed while the picker is open: the picker carries on.
# Exits 77 (skipped) when Xvfb, xdotool, dbus-run-session, at-spi2-core or gi's Atspi is missing.
set -euo pipefail

daypick=$1 demo=$2
here=$(dirname "$0")
py=/usr/bin/python3
for tool in dbus-run-session dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (Debian package dbus)"; exit 77; }
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || { echo "SKIPPED: at-spi2-core is missing"; exit 77; }
"$py" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "SKIPPED: python3-gi or gir1.2-atspi-2.0 is missing"; exit 77; }
source "$here/xvfb.sh"
# Under the sanitizers stderr must stay as empty as without them.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Every process started from here carries this mark; what is left of it is found by it.
export DAYPICK_ACCESS_RUN="$$.$RANDOM"
ours() {  # pids of live processes with our mark (not this shell's own)
  grep -lzx "DAYPICK_ACCESS_RUN=$DAYPICK_ACCESS_RUN" /proc/[0-9]*/environ 2>/dev/null |
    sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$" || true
}
stop_ours() { for p in $(ours); do kill "$p" 2>/dev/null || true; done; }
trap 'stop_ours; xvfb_cleanup' EXIT
comm_of() { cat "/proc/$1/comm" 2>/dev/null || true; }

# 1. Over AT-SPI, under a private session bus (its accessibility bus started on demand).
dbus-run-session -- "$py" "$here/access/access_test.py" "$daypick" "$demo" 2>"$work/session.log" ||
  fail "the AT-SPI cases"
stop_ours

# 2. No session bus named. The bridge never starts, so no AT-SPI daemon is started; nothing
#    outlives the picker.
before=$(ours | sort)
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "$daypick" --date 12/25/1994 --timeout 1 >"$work/out" 2>"$work/err" &
pid=$!
wait_for 10 "the picker's window" eval 'xdotool search --name "Daypick 1.03" >/dev/null 2>&1'
maps=$(cat "/proc/$pid/maps" 2>/dev/null || true)
grep -Eq 'libatk|libatspi|libdaypick-access' <<<"$maps" && fail "no session bus: the bridge was loaded"
rc=0
wait "$pid" || rc=$?
[[ $rc == 5 && ! -s $work/err ]] || fail "no session bus: exit $rc, stderr '$(cat "$work/err")'"
sleep 0.2
for p in $(ours); do
  [[ -z $(comm_of "$p") ]] || fail "no session bus: $(comm_of "$p") ($p) outlived the picker"
done
echo "ok: no session bus: no bridge, nothing of AT-SPI started or left"

# 3. A bus whose accessibility bus answers but has no registry: the AT-SPI libraries' warnings
#    stay off stderr, and the picker works as ever.
cat >"$work/bus.conf" <<CONF
<busconfig><type>session</type><listen>unix:dir=$work</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --print-address=3 --nofork 3>"$work/bus.addr" 2>/dev/null &
wait_for 10 "the plain bus" test -s "$work/bus.addr"
bus=$(head -n1 "$work/bus.addr")
mkfifo "$work/fake.out"
DBUS_SESSION_BUS_ADDRESS=$bus "$py" "$here/access/fake_a11y_bus.py" >"$work/fake.out" 2>"$work/fake.log" &
read -r -t 10 ready <"$work/fake.out" || true
[[ ${ready:-} == ready ]] || fail "the stand-in accessibility bus did not start"
DBUS_SESSION_BUS_ADDRESS=$bus "$daypick" --date 12/25/1994 >"$work/out" 2>"$work/err" &
pid=$!
wait_for 10 "the picker's window" eval 'xdotool search --name "Daypick 1.03" >/dev/null 2>&1'
wait_for 10 "the bridge to be loaded" eval 'grep -q libdaypick-access "/proc/$pid/maps"'
sleep 0.5  # the bridge's registration times out meanwhile
xdotool key --delay 50 Right alt+o
rc=0
wait "$pid" || rc=$?
[[ $rc == 0 && $(cat "$work/out") == 12/26/1994 && ! -s $work/err ]] ||
  fail "a bus without the registry: exit $rc, output '$(cat "$work/out")', stderr '$(cat "$work/err")'"
echo "ok: a bus without the registry: stderr empty, the picker works"
stop_ours

# 4 and 5 under a private session bus with the accessibility bus up and a reader's IsEnabled.
cat >"$work/rows.sh" <<'ROWS'
set -euo pipefail
daypick=$1 work=$2 here=$3
py=/usr/bin/python3
fail() { echo "FAIL: $*"; exit 1; }
wait_for() {
  local secs=$1 what=$2; shift 2; local end=$((SECONDS + secs))
  until "$@"; do ((SECONDS < end)) || fail "timed out waiting for $what"; sleep 0.05; done
}
"$py" - <<'PY'
from gi.repository import Gio, GLib
Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
    "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
    GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
    None, Gio.DBusCallFlags.NONE, 5000, None)
PY
on_bus() {  # pid: whether that process is an application on the accessibility bus
  "$py" - "$1" <<'PY'
import sys, warnings
warnings.filterwarnings("ignore")
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
d = Atspi.get_desktop(0)
pids = [d.get_child_at_index(i).get_process_id() for i in range(d.get_child_count())]
sys.exit(0 if int(sys.argv[1]) in pids else 1)
PY
}

# 4. NO_AT_BRIDGE=1.
NO_AT_BRIDGE=1 "$daypick" --date 12/25/1994 >"$work/out" 2>"$work/err" &
pid=$!
wait_for 10 "the picker's window" eval 'xdotool search --name "Daypick 1.03" >/dev/null 2>&1'
sleep 0.5
grep -Eq 'libatk|libdaypick-access' "/proc/$pid/maps" && fail "NO_AT_BRIDGE=1: the bridge was loaded"
on_bus "$pid" && fail "NO_AT_BRIDGE=1: the picker is on the accessibility bus"
xdotool key alt+o
wait "$pid" || fail "NO_AT_BRIDGE=1: the picker failed"
echo "ok: NO_AT_BRIDGE=1: no bridge, not on the accessibility bus"

# 5. The registry killed while the picker is open.
"$daypick" --date 12/25/1994 >"$work/out" 2>"$work/err" &
pid=$!
wait_for 10 "the picker on the accessibility bus" on_bus "$pid"
registry=""
for f in $(grep -lzx "DAYPICK_ACCESS_RUN=$DAYPICK_ACCESS_RUN" /proc/[0-9]*/environ 2>/dev/null); do
  p=${f#/proc/}; p=${p%/environ}
  [[ $(cat "/proc/$p/comm" 2>/dev/null) == at-spi2-regist* ]] && registry=$p
done
[[ -n $registry ]] || fail "no registry of this session to kill"
kill -KILL "$registry"
sleep 0.3
xdotool key --delay 50 Right Right alt+o
rc=0
wait "$pid" || rc=$?
[[ $rc == 0 && $(cat "$work/out") == 12/27/1994 && ! -s $work/err ]] ||
  fail "registry killed: exit $rc, output '$(cat "$work/out")', stderr '$(cat "$work/err")'"
echo "ok: the registry killed while open: the picker carries on"
ROWS
dbus-run-session -- bash "$work/rows.sh" "$daypick" "$work" "$here" 2>"$work/rows.log" || fail "the environment rows"
echo "e2e_access passed"
