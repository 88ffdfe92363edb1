#!/usr/bin/env bash
# A message box on the terminal (tmux, 80 x 24) goes with each of Space, Enter, Escape and a
# click on its OK, and only the box goes: the picker stays open under it, and Alt+C then
# cancels (exit 1). The box is the one a date that does not exist brings up.
#   e2e_terminal_boxes.sh DAYPICK
set -euo pipefail
# Under the sanitizers standard error is the program's own: no report of suppressions used.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
daypick=$1
for tool in tmux python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (see scripts/deps)"; exit 77; }
done
export LC_ALL=C.UTF-8
source "$(dirname "$0")/tmux.sh"
shows() { screen | grep -q -F "$1"; }
# The cell (1-based column and row) where the box's "[ OK ]" starts, as a mouse report gives it.
ok_cell() {
  screen | python3 -c '
import sys
for row, line in enumerate(sys.stdin.read().split("\n"), 1):
    col = line.find("[ OK ]")
    if col >= 0 and "valid date" not in line:
        print(col + 3, row)
        break'
}
# A left click at a cell, as an SGR mouse report.
click_at() { tmux -S "$sock" send-keys -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; }

for how in Space Enter Escape click; do
  rm -f "$work/rc"
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x 80 -y 24 \
    "DISPLAY= $daypick --date 12/25/1994 >$work/out 2>$work/err; echo \$? >$work/rc; sleep 30"
  wait_for 10 "the picker" shows "December 1994"
  tmux -S "$sock" send-keys M-a
  tmux -S "$sock" send-keys -l "2/30/93"
  tmux -S "$sock" send-keys Enter
  wait_for 5 "the box ($how)" shows "You must enter a valid date."
  if [[ $how == click ]]; then
    read -r x y < <(ok_cell)
    [[ -n ${y:-} ]] || fail "no [ OK ] on the box"
    click_at "$x" "$y"
  else
    tmux -S "$sock" send-keys "$how"
  fi
  wait_for 5 "the box to go ($how)" eval '! shows "You must enter a valid date."'
  shows "December 1994" || fail "$how: the picker went with the box"
  [[ ! -e $work/rc ]] || fail "$how: the picker ended with $(cat "$work/rc")"
  tmux -S "$sock" send-keys M-c
  wait_for 5 "the picker to end ($how)" test -s "$work/rc"
  [[ $(cat "$work/rc") == 1 && ! -s $work/out ]] || fail "$how: then Alt+C gave $(cat "$work/rc")"
  echo "ok: $how dismisses the box; the picker stays until Alt+C"
done
echo "terminal box test passed"
