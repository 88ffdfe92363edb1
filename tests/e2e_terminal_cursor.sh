#!/usr/bin/env bash
# End to end: the terminal's cursor follows the focus (tmux, 80 x 24), so that screen readers
# and braille displays that track the cursor know where the user is. Each row sends keys and
# names the text that must start under the cursor and whether the cursor is shown (only as a
# field's caret).
#   e2e_terminal_cursor.sh DAYPICK
# Exits 77 (skipped) when tmux is missing.
set -euo pipefail
daypick=$1
# One byte a cell (the terminal's own line drawing), so that cut -c finds the cursor's column.
export LC_ALL=C
source "$(dirname "$0")/tmux.sh"
cursor() { tmux -S "$sock" display -p '#{cursor_x} #{cursor_y} #{cursor_flag}'; }
# The screen's text from the cursor to the end of its line.
under_cursor() {
  local x y flag
  read -r x y flag < <(cursor)
  screen | sed -n "$((y + 1))p" | cut -c "$((x + 1))-"
}

start_picker() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  rm -f "$work/trace"
  local args
  args=$(printf '%q ' "$@")
  tmux -S "$sock" new-session -d -x 80 -y 24 "$daypick --ui terminal --trace $work/trace $args; sleep 600"
  wait_for 10 "the picker on the screen" eval 'screen | grep -q "Daypick 1.03 (dp)"'
}

# step KEYS EXPECTED_START SHOWN: sends the keys, then waits until the text under the cursor
# starts with EXPECTED_START and the cursor's visibility is SHOWN (1 or 0).
step() {
  local keys=$1 want=$2 shown=$3 k
  for k in $keys; do tmux -S "$sock" send-keys "$k"; done
  for ((i = 0; i < 100; i++)); do
    [[ $(under_cursor) == "$want"* && $(cursor | cut -d' ' -f3) == "$shown" ]] && {
      echo "ok: ${keys:-open}: the cursor on '$want' (shown $shown)"
      return 0
    }
    sleep 0.05
  done
  fail "${keys:-open}: under the cursor '$(under_cursor)' (at $(cursor)); expected '$want' (shown $shown)"
}

start_picker --date 12/25/1994
step "" "25  26" 0                  # the focused day's number
step "Right" "26  27" 0
step "NPage" "26  27  28" 0         # January 1995: the 26th
step "M-a" "1/26/1995" 0            # the date field: the start of its value
step "F2" "   " 1                   # field view: the caret, after the last character
step "Left" "5" 1
step "Home" "1/26/1995" 1
step "M-f" "Exit" 0                 # the File menu's highlighted item
step "Escape" "1/26/1995" 1         # back to the field, still in field view
step "Escape" "1/26/1995" 0
step "M-e" "Cut" 0
step "Right" "Exit" 0
step "Escape" "1/26/1995" 0
# A bad date committed: the message box's button; then back on the field.
start_picker --date 12/25/1994
step "M-a 2 / 3 0 / 9 3 Enter" "OK ]" 0
step "Enter" "2/30/93" 0
echo "e2e_terminal_cursor passed"
