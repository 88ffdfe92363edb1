#!/usr/bin/env bash
# End to end in a real window: daypick-demo under Xvfb, driven by xdotool's keys, checked
# through its trace file and the screen itself.
#   e2e_window.sh DAYPICK_DEMO XWD_PNG OUT_DIR
# 1. Alt+C, PgDn, Alt+O: "You selected" the date a month after today (day clamped); the picker
#    after PgDn is saved as OUT_DIR/e2e_window_picker.png.
# 2. Alt+D, typing 12/25/1994, Alt+C, Alt+O: "You selected 12/25/1994" (the text of an Alt+letter
#    types nothing into the field, the typed characters do).
# 3. Alt+Q closes the form and the program ends with 0.
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail

demo=$1 xwdpng=$2 out=$3
demo_pid=""
source "$(dirname "$0")/xvfb.sh"

# The form opens on a pinned today, the last of January of a leap year: a month on is the
# last of February, 2/29/2028.
export DAYPICK_TODAY=2028-01-31
expected=2/29/2028
"$demo" --trace "$work/trace" >"$work/demo.log" 2>&1 &
demo_pid=$!
pids="$pids $demo_pid"
find_window() { win=$(xdotool search --name '^Daypick Demonstration' 2>/dev/null | head -n1) && [[ -n $win ]]; }
wait_for 10 "the demonstration window" find_window
xdotool windowfocus --sync "$win"

# The window as it is on the screen, as a PNG file.
shot() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  "$xwdpng" "$work/fb/Xvfb_screen0" "$1" "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# Waits until the window's picture differs from the file $1 and then holds still.
screen_changed() { shot "$work/now.png" && ! cmp -s "$work/now.png" "$1"; }
screen_still() {
  cp "$work/now.png" "$work/prev.png"
  sleep 0.15
  shot "$work/now.png" && cmp -s "$work/now.png" "$work/prev.png"
}
lines() { grep -c -F -- "$1" "$work/trace" 2>/dev/null || true; }
trace_has() { (($(lines "$1") >= $2)); }
banner="status: Daypick 1.03"

# 1. The picker, a month on, OK.
wait_for 10 "the first frame" shot "$work/now.png"
wait_for 10 "the demonstration form to be drawn" screen_still
cp "$work/now.png" "$work/demo.png"
xdotool key alt+c
wait_for 10 "the picker's banner in the status line" trace_has "$banner" 1
wait_for 10 "the picker on the screen" screen_changed "$work/demo.png"
wait_for 10 "the picker to be drawn" screen_still
cp "$work/now.png" "$work/picker.png"
xdotool key Next
wait_for 10 "the next month on the screen" screen_changed "$work/picker.png"
wait_for 10 "the next month to be drawn" screen_still
cp "$work/now.png" "$out/e2e_window_picker.png"
xdotool key alt+o
wait_for 10 "the selection message" trace_has "msgInfo: Selection / " 1
got=$(grep -m1 -F "msgInfo: Selection / " "$work/trace")
if [[ $got != "msgInfo: Selection / You selected $expected" ]]; then
  fail "after Alt+C, PgDn, Alt+O: '$got', expected 'You selected $expected'"
fi
echo "ok: Alt+C, PgDn, Alt+O gives '${got#msgInfo: Selection / }'"
xdotool key Return

# 2. A typed default date reaches the picker and comes back.
xdotool key alt+d
xdotool type --delay 20 "12/25/1994"
xdotool key alt+c
wait_for 10 "the second picker" trace_has "$banner" 2
xdotool key alt+o
wait_for 10 "the second selection message" trace_has "msgInfo: Selection / " 2
got=$(grep -F "msgInfo: " "$work/trace" | tail -n1)
[[ $got == "msgInfo: Selection / You selected 12/25/1994" ]] ||
  fail "after typing 12/25/1994: '$got'"
echo "ok: a typed default date gives '${got#msgInfo: Selection / }'"
xdotool key Return

# 3. Alt+Q ends the program.
xdotool key alt+q
demo_gone() { ! kill -0 "$demo_pid" 2>/dev/null; }
wait_for 10 "daypick-demo to exit after Alt+Q" demo_gone
rc=0
wait "$demo_pid" || rc=$?
demo_pid=""
((rc == 0)) || fail "daypick-demo exited with $rc"
if grep -q -E "msgStop|beep" "$work/trace"; then fail "unexpected error box or beep"; fi
echo "ok: Alt+Q closes the form; the picker's picture is in $out/e2e_window_picker.png"
