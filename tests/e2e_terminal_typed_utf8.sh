#!/usr/bin/env bash
# Text typed in UTF-8 into translated forms on a terminal (tmux, 80 x 24), each character sent
# as its bytes (send-keys -H c3 a9 is é):
# - German picker: é typed into the date field is shown as é, one cell each, the window's
#   frame in place; Enter refuses it with the box in German ("gültiges" drawn whole); two
#   BackSpaces take one character each; a date typed after is chosen and printed.
# - French demonstration form: "Été" typed as the prompt is shown in the form and as the
#   picker's prompt; Cancel's box says "Vous n'avez choisi aucune date" with its accents.
# Every screen is valid UTF-8 with no character drawn as '?' or U+FFFD.
#   e2e_terminal_typed_utf8.sh DAYPICK DAYPICK_DEMO LOCPATH
set -euo pipefail
daypick=$1
demo=$2
export LOCPATH=$3
source "$(dirname "$0")/tmux.sh"
shows() { screen | grep -q -F -- "$1"; }
shows_re() { screen | grep -q -E -- "$1"; }
hides() { ! shows "$1"; }
keys() { tmux -S "$sock" send-keys "$@"; }
bytes() { tmux -S "$sock" send-keys -H "$@"; }
# The screen drawn soundly: valid UTF-8, and no character drawn as '?' or U+FFFD.
sound() {
  local s
  s=$(screen)
  iconv -f UTF-8 -t UTF-8 <<<"$s" >/dev/null || fail "$1: the screen is not valid UTF-8"
  [[ $s != *$'\xef\xbf\xbd'* && $s != *'?'* ]] || fail "$1: a character is drawn as ? or U+FFFD"
}
# The lines holding $2 and $3 are as many characters wide (the window's frame stays in place).
same_width() {
  local a b
  a=$(screen | grep -F -- "$2" | head -1 | LC_ALL=C.UTF-8 wc -m)
  b=$(screen | grep -F -- "$3" | head -1 | LC_ALL=C.UTF-8 wc -m)
  [[ $a == "$b" ]] || fail "$1: '$2' is $a characters wide, '$3' $b"
}
start() {
  rm -f "$work/rc" "$work/out"
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x 80 -y 24 \
    "env $* >$work/out 2>$work/err; echo \$? >$work/rc; sleep 600"
}

# The German picker's date field.
start LC_ALL=de_DE.UTF-8 LOCPATH="$LOCPATH" "$daypick" --ui terminal --date 12/25/1994
wait_for 10 "the German picker" shows "Dezember 1994"
keys M-d
bytes c3 a9
bytes c3 a9
wait_for 5 "éé in the date field" shows_re "Datum: +éé +│"
sound "typed éé"
same_width "typed éé" "Datum:" "Datum wählen"
keys Enter
wait_for 5 "the refusal" shows "Bitte geben Sie ein gültiges Datum ein."
shows "Problem im Datumsfeld" || fail "the box's German title is not shown"
sound "the refusal"
keys Enter
wait_for 5 "the box to close" hides "Problem im Datumsfeld"
keys F2 End BSpace
wait_for 5 "one é taken" shows_re "Datum: +é +│"
same_width "one é left" "Datum:" "Datum wählen"
keys BSpace
wait_for 5 "the field emptied" shows_re "Datum: +│"
keys 26.12.1994 Enter M-o
wait_for 10 "daypick to end" test -s "$work/rc"
[[ $(cat "$work/rc") == 0 && $(cat "$work/out") == 26.12.1994 ]] ||
  fail "the date after the é: exit $(cat "$work/rc"), output '$(cat "$work/out")'"
echo "ok: de_DE: é typed, refused in German, taken back, a date chosen"

# The French demonstration form's prompt, and the picker it opens.
start LC_ALL=fr_FR.UTF-8 LOCPATH="$LOCPATH" "$demo" --ui terminal
wait_for 10 "the French demonstration form" shows "Démonstration Daypick"
keys M-i
bytes c3 89
keys t
bytes c3 a9
wait_for 5 "Été as the prompt" shows_re "Invite par défaut.* Été +│"
sound "typed Été"
same_width "typed Été" "Invite par défaut" "Démonstration Daypick"
keys M-c
wait_for 10 "the picker" shows $'Date\xc2\xa0:'  # a no-break space before the colon
shows_re "│ +Été +│" || fail "the picker's prompt is not Été"
sound "the picker with Été"
keys M-a
wait_for 5 "Cancel's box" shows "Vous n'avez choisi aucune date"
shows "Sélection" || fail "the box's French title is not shown"
sound "Cancel's box"
keys Enter
wait_for 5 "the box to close" hides "Vous n'avez choisi aucune date"
keys M-q
wait_for 10 "daypick-demo to end" test -s "$work/rc"
[[ $(cat "$work/rc") == 0 ]] || fail "daypick-demo: exit $(cat "$work/rc"): $(cat "$work/err")"
echo "ok: fr_FR: Été typed, shown in the form and the picker, Cancel's box in French"
echo "typed UTF-8 test passed"
