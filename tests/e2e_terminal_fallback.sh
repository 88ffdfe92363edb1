#!/usr/bin/env bash
# A display the window cannot use, with a terminal there: the picker shows on the terminal
# (tmux), as it does where no display is named. One row each for an 8-bit X server (it
# answers, but nothing can be drawn on it) and a display that nobody serves.
#   e2e_terminal_fallback.sh DAYPICK
set -euo pipefail
# Under the sanitizers standard error is the program's own: no report of suppressions used.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
daypick=$1
for tool in tmux Xvfb; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (see scripts/deps)"; exit 77; }
done
export LC_ALL=C.UTF-8
source "$(dirname "$0")/tmux.sh"
xpid=""
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; [[ -n $xpid ]] && { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null || true; }; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -noreset -screen 0 800x600x8 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
wait_for 10 "Xvfb to start" test -s "$work/display"
eight=":$(head -n1 "$work/display")"

for row in "an 8-bit X server|$eight" "a display nobody serves|:$((9000 + RANDOM % 900))"; do
  what=${row%%|*} display=${row#*|}
  rm -f "$work"/{out,err,rc}
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x 80 -y 24 \
    "DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus $daypick --date 12/25/1994 >$work/out 2>$work/err; echo \$? >$work/rc; sleep 30"
  wait_for 20 "the picker on the terminal ($what)" eval 'screen | grep -q "December 1994"'
  tmux -S "$sock" send-keys Escape
  wait_for 5 "the picker to end ($what)" test -s "$work/rc"
  [[ $(cat "$work/rc") == 1 && ! -s $work/out && ! -s $work/err ]] ||
    fail "$what: exit $(cat "$work/rc"), stdout '$(cat "$work/out")', stderr '$(cat "$work/err")'"
  echo "ok: $what ($display): the picker on the terminal, Escape ends it with 1"
done
echo "terminal fallback test passed"
