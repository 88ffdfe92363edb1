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
# Days of one digit and of two: the cursor on the first digit of the number, which a reader
# then reads whole.
start_picker --date 12/9/1994
step "" "9   10" 0
step "Right" "10 " 0                # the end of a row
step "Right" "11  12" 0
step "Left Left" "9   10" 0
step "Down" "16  17" 0

# The bytes the program writes, from the pane's output stream.
record() {
  : >"$work/out"
  tmux -S "$sock" pipe-pane -o "cat >> $work/out"
}
record
# sent KEYS WANT SHOWN: step, then the bytes written for it in $work/sent.
# The stream is copied by a process of tmux's own, which may lag behind under load: a step's
# bytes are counted from a quiet stream to a quiet stream (no growth for 0.3 s, 10 s at most).
settled() {
  local size last=-1 n=0
  while size=$(stat -c %s "$work/out") && [[ $size != "$last" ]] && ((n++ < 33)); do
    last=$size
    sleep 0.3
  done
}
sent() {
  local before
  settled
  before=$(stat -c %s "$work/out")
  step "$@"
  settled
  tail -c +$((before + 1)) "$work/out" >"$work/sent"
}
esc=$'\e'
# A caret keeps showing while it moves in field view: never hidden, shown (if at all) only
# after the cells it stands on are drawn, so that a reader reads the line as it now is.
sent "M-a F2" "   " 1
sent "Left" "4" 1
grep -q "$esc\[?25l" "$work/sent" && fail "Left in field view: the cursor hidden on the way: $(cat -v "$work/sent")"
tail=$(sed "s/.*$esc\[?25h//" "$work/sent" | tr -d '\n')
[[ $tail == *[0-9/]* ]] && fail "Left in field view: cells drawn after the cursor was shown: $(cat -v "$work/sent")"
echo "ok: the caret in field view is shown only after the cells are drawn"
# A part selected in field view shows as the focus does (on a dark blue ground), only its
# characters, with the caret at its moving end.
selected() { tmux -S "$sock" capture-pane -e -p | grep -o $'\e\\[44m[^\e]*' | cut -c6- | tr -d '\n'; }
sent "Home Right Right S-End" "   " 1
[[ $(selected) == "/16/1994" ]] || fail "Shift+End: selected '$(selected)', expected '/16/1994'"
sent "S-Left S-Left" "94" 1
[[ $(selected) == "/16/19" ]] || fail "Shift+Left twice: selected '$(selected)', expected '/16/19'"
sent "Left" "/16/1994" 1
[[ -z $(selected) ]] || fail "Left: '$(selected)' still selected"
echo "ok: a part selected in field view is drawn over its characters only"
# A date typed and Enter: the cursor's move onto the new day is the last thing written, after
# every cell, and the line it lands on then holds the new month's days.
start_picker --date 12/25/1994
record
sent "M-a 1 2 / 3 1 / 1 9 9 3 Enter" "31 " 0
# (Colours and the character set switched back may follow it: they draw nothing.)
written=$(sed "s/$esc\[[0-9;]*m//g" "$work/sent" | tr -d '\016\017\n')
read -r x y _ < <(cursor)
[[ $written == *"$esc[$((y + 1));$((x + 1))H" ]] ||
  fail "after Enter: the bytes do not end with the cursor's move to $x,$y: $(cat -v "$work/sent")"
line=$(screen | sed -n "$((y + 1))p")
[[ $line == *"26  27  28  29  30  31"* ]] || fail "after Enter: the cursor's line is '$line'"
echo "ok: a typed date's Enter: the cells first, then the cursor onto the 31st"
echo "e2e_terminal_cursor passed"
