#!/usr/bin/env bash
# The picker's colours on the terminal (tmux, 80 x 24), read from the pane with its escapes:
#   light     the terminal's own background; the focused day white on blue
#   dark      light text on black over the whole pane; the focused day black on cyan, the
#             weekday headers black on white
#   no-color  NO_COLOR=1 (with --theme dark): no colour at all, the focused day in reverse
#   empty     NO_COLOR set but empty counts as unset: the dark colours
# Each picker then ends with Alt+C (exit 1).
#   e2e_terminal_theme.sh DAYPICK
set -euo pipefail
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
daypick=$1
export LC_ALL=C.UTF-8 DAYPICK_TODAY=2026-12-25
source "$(dirname "$0")/tmux.sh"
shows() { screen | grep -q -F "$1"; }
escaped() { tmux -S "$sock" capture-pane -e -p; }
# The line of the pane that holds `text`, with its escapes.
line_of() { escaped | grep -F "$1" | head -n 1; }
# Any foreground or background colour: 30-37, 40-47, 90-97, 100-107, 38;... and 48;...
colour='\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m'

for row in "light light" "dark dark" "no-color dark 1" "empty dark ''"; do
  read -r name theme nocolor <<<"$row"
  rm -f "$work/rc"
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  setting=""
  [[ -n ${nocolor:-} ]] && setting="NO_COLOR=$nocolor"
  tmux -S "$sock" new-session -d -x 80 -y 24 \
    "env $setting TERM=tmux-256color DISPLAY= $daypick --date 12/25/1994 --theme $theme \
       >$work/out 2>$work/err; echo \$? >$work/rc; sleep 30"
  wait_for 10 "the picker ($name)" shows "December 1994"
  day=$(line_of " 25 ")
  headers=$(line_of " S   M   T ")
  prompt=$(line_of "Select a date")
  case $name in
    light)
      [[ $day == *'[44m'* ]] ||
        fail "light: the focused day is not on blue: $(printf %q "$day")"
      [[ $prompt != *'[40m'* ]] || fail "light: the form is on black"
      ;;
    dark | empty)
      [[ $day == *'[46m'* ]] || fail "$name: the focused day is not on cyan: $(printf %q "$day")"
      [[ $headers == *'[47m'* ]] || fail "$name: the headers are not on white"
      [[ $prompt == *'[40m'* && $prompt == *'[37m'* ]] ||
        fail "$name: the prompt is not light on black: $(printf %q "$prompt")"
      ;;
    no-color)
      if escaped | grep -E -q "$colour"; then
        fail "no-color: colours in the pane: $(escaped | grep -E -o "$colour" | sort -u | tr '\n' ' ')"
      fi
      [[ $day == *'[7m'* ]] || fail "no-color: the focused day is not in reverse: $(printf %q "$day")"
      ;;
  esac
  tmux -S "$sock" send-keys M-c
  wait_for 5 "the picker to end ($name)" test -s "$work/rc"
  [[ $(cat "$work/rc") == 1 ]] || fail "$name: Alt+C gave $(cat "$work/rc")"
  echo "ok: $name"
done
echo "terminal theme test passed"
