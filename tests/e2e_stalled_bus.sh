#!/usr/bin/env bash
# End to end: the picker's window under D-Bus services that accept a connection and never
# answer (a bus whose daemon is stopped or stuck). The window must not wait for them.
#   e2e_stalled_bus.sh DAYPICK [CALLER_ENV FORM_DIR]
# One row per stalled service:
#   session-deaf     DBUS_SESSION_BUS_ADDRESS names a socket that accepts and never answers
#   a11y-deaf        a reader on (org.a11y.Status says IsEnabled); org.a11y.Bus's GetAddress
#                    names such a socket as the accessibility bus
#   a11y-unanswered  a reader on; GetAddress is never answered
# Each row: the window within 1 s; Right and Alt+O end the pick with 0 and 12/26/1994 within
# 2 s, stderr empty (the window works: nothing gave up that the user must hear of); and in a
# second pick, SIGTERM after Right ends it with 143 within 1 s, and in a third SIGINT with 130.
# With CALLER_ENV, the library in a caller's process, whose environment it leaves alone:
#   library-session-deaf  the caller's session bus accepts and never answers; SDL's start
#                         waits on it, and the pick ends within 10 s (the display's 8 s and
#                         the bus's question) with CannotShow naming the session bus
# Exits 77 (skipped) when Xvfb, xdotool, dbus-daemon or python3's gi is missing.
set -euo pipefail
daypick=$1 caller=${2:-} forms=${3:-}
here=$(dirname "$0")
py=/usr/bin/python3
command -v dbus-daemon >/dev/null || { echo "SKIPPED: dbus-daemon is missing (Debian package dbus)"; exit 77; }
"$py" -c 'import gi; from gi.repository import Gio' 2>/dev/null ||
  { echo "SKIPPED: python3-gi is missing"; exit 77; }
source "$here/xvfb.sh"
# Under the sanitizers stderr must stay as empty as without them.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE XDG_RUNTIME_DIR

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts a helper that prints "ready" once it serves; its pid joins $pids.
start_helper() {  # fifo command...
  local fifo=$1 ready=""
  shift
  mkfifo "$fifo"
  "$@" >"$fifo" 2>>"$work/helpers.log" &
  pids="$pids $!"
  read -r -t 10 ready <"$fifo" || true
  [[ $ready == ready ]] || fail "helper $* did not start"
}

start_helper "$work/deaf.out" "$py" "$here/access/deaf_socket.py" "$work/deaf.sock"
deaf="unix:path=$work/deaf.sock"

# A private session bus for the rows whose accessibility bus stalls.
cat >"$work/bus.conf" <<CONF
<busconfig><type>session</type><listen>unix:dir=$work</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --print-address=3 --nofork 3>"$work/bus.addr" 2>/dev/null &
pids="$pids $!"
wait_for 10 "the private bus" test -s "$work/bus.addr"
bus=$(head -n1 "$work/bus.addr")

# Starts daypick with the row's session bus; its pid in $dp, the milliseconds until its window
# shows in $shown_ms (the row fails after 1 s).
open_picker() {
  local start
  start=$(now_ms)
  # A script's background job starts with SIGINT ignored: started here with the default, as
  # from a terminal.
  DBUS_SESSION_BUS_ADDRESS=$session env --default-signal=INT "$daypick" --date 12/25/1994 >"$work/out" 2>"$work/err.log" &
  dp=$!
  pids="$pids $dp"
  until win=$(xdotool search --onlyvisible --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; do
    (( $(now_ms) - start < 1000 )) || fail "$row: no window after 1 s"
    sleep 0.02
  done
  shown_ms=$(( $(now_ms) - start ))
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# Waits for daypick to end within `ms` milliseconds of `since`; its code in $rc, the time in
# $end_ms.
ends_within() {  # ms since what
  while kill -0 "$dp" 2>/dev/null; do
    (( $(now_ms) - $2 < $1 )) || fail "$row: $3: still running after $1 ms"
    sleep 0.02
  done
  end_ms=$(( $(now_ms) - $2 ))
  rc=0
  wait "$dp" || rc=$?
}

run_row() {  # row session-bus
  row=$1 session=$2
  local t
  open_picker
  sleep 0.3  # the bridge, when a reader is on, starts after the first frame
  t=$(now_ms)
  xdotool key --delay 50 Right alt+o
  ends_within 2000 "$t" "Right, Alt+O"
  [[ $rc == 0 && $(cat "$work/out") == 12/26/1994 && ! -s $work/err.log ]] ||
    fail "$row: Alt+O: exit $rc, output '$(cat "$work/out")', stderr '$(cat "$work/err.log")'"
  echo "ok: $row: window after $shown_ms ms; Alt+O: 12/26/1994 after $end_ms ms"

  open_picker
  sleep 0.3
  xdotool key Right
  sleep 0.2
  t=$(now_ms)
  kill -TERM "$dp"
  ends_within 1000 "$t" SIGTERM
  [[ $rc == 143 && ! -s $work/out && ! -s $work/err.log ]] ||
    fail "$row: SIGTERM: exit $rc, output '$(cat "$work/out")', stderr '$(cat "$work/err.log")'"
  echo "ok: $row: SIGTERM: 143 after $end_ms ms"

  open_picker
  sleep 0.3
  xdotool key Right
  sleep 0.2
  t=$(now_ms)
  kill -INT "$dp"
  ends_within 1000 "$t" SIGINT
  [[ $rc == 130 && ! -s $work/out && ! -s $work/err.log ]] ||
    fail "$row: SIGINT: exit $rc, output '$(cat "$work/out")', stderr '$(cat "$work/err.log")'"
  echo "ok: $row: SIGINT: 130 after $end_ms ms"
}

# Serves org.a11y.Bus on the private bus as the row says, for the row's length.
with_a11y() {  # row fake-argument...
  local row=$1 fake
  shift
  rm -f "$work/fake.out"
  DBUS_SESSION_BUS_ADDRESS=$bus start_helper "$work/fake.out" "$py" "$here/access/fake_a11y_bus.py" "$@"
  fake=${pids##* }
  run_row "$row" "$bus"
  kill "$fake" 2>/dev/null || true
  wait "$fake" 2>/dev/null || true
}

run_row session-deaf "$deaf"
if [[ -n $caller ]]; then
  t=$(now_ms)
  DBUS_SESSION_BUS_ADDRESS=$deaf "$caller" "$forms" stalled-bus >"$work/caller.log" 2>&1 &
  dp=$!
  pids="$pids $dp"
  row=library-session-deaf
  ends_within 10000 "$t" "the pick"
  [[ $rc == 0 ]] || fail "$row: $(cat "$work/caller.log")"
  echo "ok: $row: after $end_ms ms: $(cat "$work/caller.log")"
fi
with_a11y a11y-deaf "$deaf"
with_a11y a11y-unanswered --silent
echo "e2e_stalled_bus passed"
