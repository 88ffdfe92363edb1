#!/usr/bin/env bash
# End to end: how the daypick command's window ends when the system, not the user, ends it,
# and the scale it takes from the display.
#   e2e_window_ends.sh DAYPICK X_DESTROY_WINDOW
# Each row checks the exit code and that standard error holds exactly one line with the cause.
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
daypick=$1
x_destroy=$2
source "$(dirname "$0")/xvfb.sh"
# Under the leak checker its list of suppressions would be a second line on standard error.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Starts another Xvfb with the given screen options; its display in $xdisplay, its pid in $xpid.
start_xvfb() {
  rm -f "$work/display2"
  Xvfb -displayfd 3 -noreset "$@" -nolisten tcp 3>"$work/display2" 2>>"$work/xvfb2.log" &
  xpid=$!
  pids="$pids $xpid"
  wait_for 10 "Xvfb $*" test -s "$work/display2"
  xdisplay=":$(head -n1 "$work/display2")"
}

# Runs daypick on $xdisplay in the background; its pid in $dp, once its window shows (in $win).
open_picker() {
  DISPLAY=$xdisplay "$daypick" "$@" >"$work/out" 2>"$work/err.log" &
  dp=$!
  pids="$pids $dp"
  find_window() { win=$(DISPLAY=$xdisplay xdotool search --onlyvisible --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; }
  wait_for 10 "the picker's window" find_window
}

finish() {  # waits for daypick to end; its code in $rc
  gone() { ! kill -0 "$dp" 2>/dev/null; }
  wait_for 15 "daypick to end" gone
  rc=0
  wait "$dp" || rc=$?
}

expect_end() {  # what code fragment-of-the-one-line
  local lines
  lines=$(wc -l <"$work/err.log")
  [[ $rc == "$2" && -z $(cat "$work/out") ]] ||
    fail "$1: exit $rc, output '$(cat "$work/out")'; expected exit $2 and no output"
  if [[ -n $3 ]]; then
    [[ $lines == 1 ]] && grep -q -- "$3" "$work/err.log" ||
      fail "$1: stderr '$(cat "$work/err.log")'; expected one line with '$3'"
  else
    [[ $lines == 0 ]] || fail "$1: stderr '$(cat "$work/err.log")'; expected nothing"
  fi
  echo "ok: $1: exit $rc, $(cat "$work/err.log")"
}

# The X server killed while the picker is open.
start_xvfb -screen 0 800x600x24
open_picker --date 1/31/2001
kill "$xpid"
finish
expect_end "the X server killed" 3 "connection to the display $xdisplay was lost"

# The X server killed while the window starts: at whichever step of the start the connection
# breaks, the end is 3 with one line (never Xlib's own exit 1, a crash or a hang).
for delay in 0.005 0.01 0.015 0.02 0.025 0.03 0.04 0.06; do
  start_xvfb -screen 0 800x600x24
  DISPLAY=$xdisplay "$daypick" --date 1/31/2001 >"$work/out" 2>"$work/err.log" &
  dp=$!
  pids="$pids $dp"
  sleep "$delay"
  kill -KILL "$xpid"
  finish
  expect_end "the X server killed ${delay}s into the start" 3 "display $xdisplay"
done

# Our client's connection killed by another program (xdotool windowkill).
start_xvfb -screen 0 800x600x24
open_picker --date 1/31/2001
DISPLAY=$xdisplay xdotool windowkill "$win"
finish
expect_end "xdotool windowkill" 3 "was lost"

# The window destroyed by another program.
open_picker --date 1/31/2001
DISPLAY=$xdisplay "$x_destroy" "$win"
finish
expect_end "the window destroyed by another program" 3 "destroyed by another program"

# An 8-bit server: nothing can be drawn there.
start_xvfb -screen 0 800x600x8
rc=0
DISPLAY=$xdisplay timeout 20 "$daypick" >"$work/out" 2>"$work/err.log" || rc=$?
expect_end "an 8-bit X server" 3 "cannot be drawn on this display"

# No fonts: an empty fontconfig configuration.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/empty-fonts.conf"
rc=0
FONTCONFIG_FILE=$work/empty-fonts.conf timeout 20 "$daypick" >"$work/out" 2>"$work/err.log" || rc=$?
expect_end "no fonts" 3 "install the Debian package fonts-liberation2"

# No display named at all: our line only (no Wayland probe speaking first).
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$daypick" >"$work/out" 2>"$work/err.log" || rc=$?
expect_end "no display" 3 "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set), and no terminal"

# A display that accepts the connection and never answers: a bounded wait, and a signal ends it
# at once.
if command -v python3 >/dev/null; then
  # The server takes the first free display number itself and names it once it listens, so
  # that runs side by side never share one.
  mkdir -p /tmp/.X11-unix
  python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
n = 300
while True:
    try:
        s.bind("/tmp/.X11-unix/X%d" % n)
        break
    except OSError:
        n += 1
s.listen(8)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(n))
os.rename(sys.argv[1] + ".part", sys.argv[1])
held = []
while True:
    held.append(s.accept()[0])
' "$work/silent.display" &
  pids="$pids $!"
  wait_for 5 "the silent server" test -s "$work/silent.display"
  silent=$(cat "$work/silent.display")
  trap 'rm -f /tmp/.X11-unix/X$silent; xvfb_cleanup' EXIT
  rc=0
  DISPLAY=:$silent timeout 30 "$daypick" >"$work/out" 2>"$work/err.log" || rc=$?
  expect_end "a display that never answers" 3 "the display :$silent does not answer"
  DISPLAY=:$silent "$daypick" >"$work/out" 2>"$work/err.log" &
  dp=$!
  sleep 0.5
  kill -TERM "$dp"
  finish
  expect_end "SIGTERM while connecting" 143 ""
fi

# The scale: from the display's resolution unless DAYPICK_SCALE, GDK_SCALE or --scale says.
# The picker's window is 320 pixels wide at scale 1.
xrdb_ok=$(command -v xrdb || true)
while IFS='|' read -r dpi xft env_ args width; do
  start_xvfb -screen 0 2000x1600x24 -dpi "$dpi"
  if [[ -n $xft ]]; then
    [[ -n $xrdb_ok ]] || { echo "skipped: Xft.dpi row (xrdb is missing)"; continue; }
    echo "Xft.dpi: $xft" | DISPLAY=$xdisplay xrdb -nocpp -merge
  fi
  # shellcheck disable=SC2086
  env $env_ DISPLAY=$xdisplay "$daypick" $args >"$work/out" 2>"$work/err.log" &
  dp=$!
  pids="$pids $dp"
  find_window() { win=$(DISPLAY=$xdisplay xdotool search --onlyvisible --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; }
  wait_for 10 "the picker's window" find_window
  geo=$(DISPLAY=$xdisplay xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  kill "$dp"
  wait "$dp" 2>/dev/null || true
  kill "$xpid"
  [[ $geo == "$width" ]] ||
    fail "scale at $dpi dpi, Xft.dpi '$xft', '$env_', '$args': width $geo, expected $width"
  echo "ok: scale at $dpi dpi, Xft.dpi '$xft', env '$env_', args '$args': width $geo"
done <<'ROWS'
96|||--date 1/31/2001|320
192|||--date 1/31/2001|640
96|192||--date 1/31/2001|640
96||DAYPICK_SCALE=3|--date 1/31/2001|960
192||DAYPICK_SCALE=3|--date 1/31/2001|960
96||GDK_SCALE=2|--date 1/31/2001|640
192||DAYPICK_SCALE=3|--scale 1 --date 1/31/2001|320
ROWS
echo "all window ends ok"
