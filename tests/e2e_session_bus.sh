#!/usr/bin/env bash
# The window starts without a session bus named, where libdbus could launch one for it
# (dbus-x11 installed, as on most desktops): 20 picks in a row on one fresh Xvfb, each window
# there within a second and chosen with Alt+O, and no dbus-launch or dbus-daemon of this
# display left running.
set -euo pipefail
# Under the sanitizers standard error is the program's own: no report of suppressions used.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
daypick=$1
source "$(dirname "$0")/xvfb.sh"
if ! command -v dbus-launch >/dev/null; then
  echo "SKIPPED: dbus-launch is not installed (Debian package dbus-x11; see scripts/deps)"
  exit 77
fi
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR

# The D-Bus processes this test's pickers started: they inherit the mark below in their
# environment. (A display number is reused by later servers, so DISPLAY alone could name
# another test's bus.)
export DAYPICK_SESSION_BUS_RUN="$$.$RANDOM.$(date +%s%N)"
bus_processes() {
  local p
  for p in $(pgrep 'dbus-launch|dbus-daemon' || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null |
      grep -qx "DAYPICK_SESSION_BUS_RUN=$DAYPICK_SESSION_BUS_RUN" && echo "$p"
  done
  return 0
}

for i in $(seq 20); do
  start=$(date +%s%N)
  "$daypick" --date 12/25/1994 >"$work/out" 2>"$work/err.log" &
  pid=$!
  pids="$pids $pid"
  win=""
  until win=$(xdotool search --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; do
    (( ($(date +%s%N) - start) / 1000000 < 1000 )) || fail "start $i: no window after 1 s"
    sleep 0.02
  done
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 0.1
  xdotool key alt+o
  rc=0
  wait "$pid" || rc=$?
  [[ $rc == 0 && $(cat "$work/out") == 12/25/1994 ]] ||
    fail "start $i: exit $rc, printed '$(cat "$work/out")'"
  echo "ok: start $i: window after $ms ms, 12/25/1994 chosen"
done
left=$(bus_processes)
if [[ -n $left ]]; then
  what=$(ps -o pid=,args= -p "${left//$'\n'/,}")
  kill $left 2>/dev/null || true  # this test's own leftovers, not to outlive it
  fail "D-Bus processes left by the pickers on $DISPLAY: $what"
fi
echo "ok: no dbus-launch or dbus-daemon for $DISPLAY"
echo "session bus test passed"
