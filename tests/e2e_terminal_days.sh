#!/usr/bin/env bash
# End to end: the days of the picker on a terminal (tmux, 80 x 24): a range's dimmed days and
# the marked days read back from the pane with their attributes, a marked day's note on the
# status line, and the keys that reach them.
#   e2e_terminal_days.sh DAYPICK
# Exits 77 (skipped) when tmux is missing.
set -euo pipefail
daypick=$1
source "$(dirname "$0")/tmux.sh"

start_picker() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  rm -f "$work"/{out,err,rc,trace}
  local args
  args=$(printf '%q ' "$@")
  cat >"$work/run.sh" <<RUN
"$daypick" --ui terminal --trace "$work/trace" $args >"$work/out" 2>"$work/err"
echo \$? >"$work/rc"
RUN
  tmux -S "$sock" new-session -d -x 80 -y 24 "bash $work/run.sh; sleep 600"
  wait_for 10 "the picker on the screen" eval 'screen | grep -q "Daypick 1.03 (dp)"'
  wait_for 10 "the picker's first status" test -s "$work/trace"
}
keys() { for k in "$@"; do tmux -S "$sock" send-keys "$k"; sleep 0.05; done; }
finish() {
  keys "$@"
  wait_for 10 "daypick to exit" test -s "$work/rc"
  rc=$(cat "$work/rc")
}
expect() {  # what code output
  [[ $rc == "$2" && $(cat "$work/out") == "$3" ]] ||
    fail "$1: exit $rc, output '$(cat "$work/out")' ($(cat "$work/err")); expected exit $2, output '$3'"
  echo "ok: $1: exit $rc, output '$3'"
}

# The numbers in the grid's rows with the attributes they are drawn in: "9 d", "18 bu", "12 ".
# The pane is read with its escape sequences and the attributes followed through them.
grid_attrs() {
  local from to
  from=$(screen | awk '/ S +M +T +W +T +F +S / { print NR; exit }')
  to=$(screen | awk '/[A-Z][a-z]+ [0-9][0-9][0-9][0-9] / { print NR; exit }')
  tmux -S "$sock" capture-pane -p -e | awk -v from="$from" -v to="$to" '
    NR <= from || NR >= to { next }
    {
      line = $0; out = ""; b = 0; d = 0; u = 0; tok = ""; fl = ""
      while (length(line) > 0) {
        c = substr(line, 1, 1)
        if (c == "\033" && match(line, /^\033\[[0-9;]*m/)) {
          n = split(substr(line, 3, RLENGTH - 3), ps, ";")
          if (n == 0) { b = d = u = 0 }
          for (i = 1; i <= n; i++) {
            p = ps[i] + 0
            if (p == 0) { b = d = u = 0 } else if (p == 1) b = 1; else if (p == 2) d = 1
            else if (p == 4) u = 1; else if (p == 22) b = d = 0; else if (p == 24) u = 0
          }
          line = substr(line, RLENGTH + 1); continue
        }
        if (c ~ /[0-9]/) {
          tok = tok c
          if (b && index(fl, "b") == 0) fl = fl "b"
          if (d && index(fl, "d") == 0) fl = fl "d"
          if (u && index(fl, "u") == 0) fl = fl "u"
        } else if (tok != "") { print tok " " fl; tok = ""; fl = "" }
        line = substr(line, 2)
      }
      if (tok != "") print tok " " fl
    }'
}
attrs_of() { grid_attrs | awk -v day="$1" '$1 == day "" { print $2; exit }'; }
status_line() { screen | tail -n 1; }

# A range inside January 2027 and two marked days, one of them outside the range.
start_picker --min-date 1/10/2027 --max-date 2027-01-20 --date 1/15/2027 \
  --mark "1/18/2027=Martin Luther King Jr. Day" --mark 1/5/2027=Epiphany
for day in 3 5 9 21 31; do
  [[ $(attrs_of "$day") == *d* ]] || fail "January $day is not dim: '$(attrs_of "$day")'"
done
for day in 10 14 17 20; do
  [[ $(attrs_of "$day") != *d* ]] || fail "January $day is dim"
done
[[ $(attrs_of 18) == *b*u* || $(attrs_of 18) == *u*b* ]] || fail "the marked 18th is not bold and underlined: '$(attrs_of 18)'"
[[ $(attrs_of 19) != *u* ]] || fail "the unmarked 19th is underlined"
[[ $(attrs_of 5) == *d* && $(attrs_of 5) == *u* ]] || fail "the marked, dimmed 5th: '$(attrs_of 5)'"
echo "ok: dimmed days outside the range, the marked days bold and underlined"

keys Tab Tab Tab
wait_for 5 "the note of the 18th" eval 'status_line | grep -q "Martin Luther King Jr. Day"'
echo "ok: the focused 18th shows its note on the status line"
# PgUp: December 2026 has no allowed day; nothing moves. Alt+O gives the focused day.
finish PPage M-o
expect "Tab to the 18th, PgUp refused, Alt+O" 0 "1/18/2027"
grep -qx beep "$work/trace" || fail "PgUp to a month with no allowed day did not beep"
echo "ok: PgUp to a month with no allowed day beeps"

# --keys common: each key from a day at a month's edge, then Enter or Space chooses. The last
# row is the picker's own keys: Enter moves on, Alt+O chooses.
while read -r keyset date want keys; do
  start_picker --keys "$keyset" --date "$date"
  # shellcheck disable=SC2086
  finish $keys
  expect "--keys $keyset from $date: $keys" 0 "$want"
done <<'TABLE'
common 1/31/2027 2/1/2027 Right Enter
common 1/1/2027 12/31/2026 Left Space
common 1/3/2027 12/27/2026 Up Enter
common 1/29/2027 2/5/2027 Down Enter
common 1/15/2027 1/10/2027 Home Enter
common 1/15/2027 1/16/2027 End Space
common 1/15/2027 2/15/2027 NPage Enter
default 1/15/2027 1/16/2027 Enter M-o
TABLE
