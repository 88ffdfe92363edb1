#!/usr/bin/env bash
# End to end: daypick on a terminal (tmux, 80 x 24), driven by tmux's keys and raw SGR mouse
# reports; the date goes to a file, the screen is read back from the pane.
#   e2e_terminal.sh DAYPICK SOURCE_DIR DAYPICK_DEMO FORM_DIR
# Exits 77 (skipped) when tmux is missing.
set -euo pipefail
daypick=$1
src=$2
demo=$3
forms=$4
# A UTF-8 terminal, as most are; tmux and the picker both read it from here.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/tmux.sh"
flags() { tmux -S "$sock" display -p '#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}'; }

# A new tmux server with one pane of COLSxROWS running the command; the last one gone first.
new_pane() {  # cols rows command
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x "$1" -y "$2" "$3"
}

# Starts daypick in a new pane with the arguments given; waits for the picker's banner. With
# in_shell set it is started from an interactive shell (job control: Ctrl+Z, fg); with launch
# set, by that command (env and its options).
start_picker() {
  rm -f "$work"/{out,err,rc,pid,trace,stty.before,stty.after}
  local args
  args=$(printf '%q ' "$@")
  cat >"$work/run.sh" <<RUN
trap : HUP  # outlives the pane, to tell daypick's exit code
stty -a >"$work/stty.before"
sh -c 'echo \$\$ >"$work/pid"; exec "\$@"' sh ${launch:-} "$daypick" --ui terminal --trace "$work/trace" $args >"$work/out" 2>"$work/err"
echo \$? >"$work/rc"
stty -a >"$work/stty.after"
RUN
  if [[ -n ${in_shell:-} ]]; then
    new_pane 80 24 "env PS1='$ ' bash --norc -i"
    wait_for 5 "the shell" eval 'screen | grep -q "^\$"'
    tmux -S "$sock" send-keys "bash $work/run.sh" Enter
  else
    new_pane 80 24 "bash $work/run.sh; sleep 600"
  fi
  wait_for 10 "the picker's banner" eval 'grep -qs "^status: Daypick 1.03" "$work/trace"'
  wait_for 10 "the picker on the screen" eval 'screen | grep -q "Daypick 1.03 - pick a day"'
}

# Sends tmux key names one by one, then waits for daypick to end; $rc is its exit code.
finish() {
  for k in "$@"; do tmux -S "$sock" send-keys "$k"; sleep 0.05; done
  wait_for 10 "daypick to exit" test -s "$work/rc"
  wait_for 5 "the shell after daypick" test -e "$work/stty.after"
  rc=$(cat "$work/rc")
}

expect() {  # what code output
  [[ $rc == "$2" && $(cat "$work/out") == "$3" ]] ||
    fail "$1: exit $rc, output '$(cat "$work/out")' ($(cat "$work/err")); expected exit $2, output '$3'"
  # The terminal as it was found: the same modes, no mouse reporting, the main screen.
  diff "$work/stty.before" "$work/stty.after" >/dev/null || fail "$1: stty modes changed"
  [[ $(flags) == 000 ]] || fail "$1: mouse or alternate screen left on ($(flags))"
  echo "ok: $1: exit $rc, output '$3', terminal restored"
}

# Where a text shows on the screen: "col row", 1-based, for SGR reports.
cell_of() {
  screen | awk -v pat="$1" '{ i = index($0, pat); if (i) { print i, NR; exit } }'
}
click() {  # col row
  tmux -S "$sock" send-keys -l $'\e[<0;'"$1;$2M"
  tmux -S "$sock" send-keys -l $'\e[<0;'"$1;$2m"
}

# The command-line cases, as under a window.
start_picker --date 1/31/2001
finish NPage NPage M-o
expect "PgDn, PgDn, Alt+O from 1/31/2001" 0 "3/28/2001"

start_picker --date 1/31/2001
finish M-c
expect "Alt+C" 1 ""

start_picker --date 1/31/2001 --date-format %Y-%m-%d
finish M-o
expect "--date-format %Y-%m-%d" 0 "2001-01-31"

start_picker --calendar --text "Pick a day" --day 08 --month 3 --year 2027
finish NPage M-o
expect "--day 08 --month 3 --year 2027, PgDn" 0 "4/8/2027"

start_picker --date 1/31/2001
finish S-NPage C-NPage Left S-Tab Tab Up Down Right M-o
expect "Shift+PgDn, Ctrl+PgDn, arrows, Tab, Shift+Tab" 0 "1/31/2003"

start_picker --date 1/31/2001 --timeout 1
finish
expect "--timeout 1" 5 ""

# The picker's screen on 12/25/1994.
start_picker --date 12/25/1994
expected="$src/tests/terminal/picker-1994-12-25.txt"
if ! screen | diff -u "$expected" - >/dev/null; then
  screen >"${expected%.txt}_err.txt"
  fail "the screen differs from $expected (the actual one is in ${expected%.txt}_err.txt)"
fi
echo "ok: the screen of 12/25/1994"

# The terminal path maps no window-system library, no font library and no window module.
maps=$(cat "/proc/$(cat "$work/pid")/maps")
if grep -Eq 'libSDL2|libX11|libxcb|libwayland|libfreetype|libfontconfig|libdaypick-(window|paint)' <<<"$maps"; then
  fail "the picker on a terminal maps $(grep -Eo 'lib(SDL2|X11|xcb|wayland|freetype|fontconfig|daypick-window|daypick-paint)[^ ]*' <<<"$maps" | sort -u | tr '\n' ' ')"
fi
grep -q libncursesw <<<"$maps" || fail "the picker on a terminal maps no libncursesw (wrong process?)"
grep -q libdaypick-terminal <<<"$maps" || fail "the picker on a terminal maps no terminal module"
echo "ok: no SDL, X11, Wayland, font library or window module mapped"

# A click on a day moves there; Alt+O chooses it. A double click chooses at once.
read -r col row < <(cell_of " 27 ")
click $((col + 1)) "$row"
finish M-o
expect "a click on 27, Alt+O" 0 "12/27/1994"

start_picker --date 12/25/1994
read -r col row < <(cell_of " 14 ")
click $((col + 1)) "$row"
click $((col + 1)) "$row"
finish
expect "a double click on 14" 0 "12/14/1994"

# A message box: a date that is no date, committed with Enter; Enter dismisses the box.
start_picker --date 12/25/1994
for k in M-a 2 / 3 0 / 9 3 Enter; do tmux -S "$sock" send-keys "$k"; done
wait_for 5 "the message box" eval 'screen | grep -q "Problem With Date Field"'
screen | grep -q "You must enter a valid date." || fail "the message box lacks its text"
tmux -S "$sock" send-keys Enter
wait_for 5 "the box to go" eval '! screen | grep -q "Problem With Date Field"'
finish M-c
expect "a bad date's message box, then Alt+C" 1 ""

# Text past ASCII drawn in its cells, a prompt too long for its row wrapped whole onto a second
# at a word, --title on the frame; a typed é reaches the field.
start_picker --date 12/25/1994 --prompt 'Wählen Sie das Datum für die Lieferung' \
  --ok-label _Über --title 'Liefertermin wählen'
screen | grep -q "│    Wählen Sie das Datum für die    │" || fail "the prompt's first row is not whole words"
screen | grep -q "│             Lieferung              │" || fail "the prompt's last word is not on a second row"
screen | grep -q "Liefertermin wählen" || fail "--title is not on the frame"
screen | grep -q "\[ Über  \]" || fail "the OK label is not drawn"
for k in M-a F2 End; do tmux -S "$sock" send-keys "$k"; done
tmux -S "$sock" send-keys -H c3 a9
wait_for 5 "the typed é" eval 'screen | grep -q "12/25/1994é"'
finish M-c
expect "UTF-8 drawn and typed, the prompt's ellipsis, --title" 1 ""

# A hot key past ASCII: "_Étape" underlines the whole É in its cell, and ESC with the UTF-8
# É (Alt+É, as terminals send it) pushes OK.
start_picker --date 12/25/1994 --ok-label _Étape
screen | grep -q "\[ Étape \]" || fail "the OK label _Étape is not drawn"
tmux -S "$sock" capture-pane -e -p | grep -q $'\e\\[4mÉ\e\\[0m' ||
  fail "the É of _Étape is not underlined alone"
tmux -S "$sock" send-keys -H 1b c3 89
wait_for 10 "daypick to exit" test -s "$work/rc"
finish
expect "Alt+É pushes the OK labelled _Étape" 0 "12/25/1994"

# In field view a text longer than its box scrolls: the caret stays in view, after the last
# word typed.
start_picker --date 12/25/1994
for k in M-a F2 End; do tmux -S "$sock" send-keys "$k"; done
tmux -S "$sock" send-keys -l " and then some more words"
wait_for 5 "the typed words" eval 'screen | grep -q "Date: .*more words"'
read -r x y < <(tmux -S "$sock" display -p '#{cursor_x} #{cursor_y}')
line=$(screen | sed -n "$((y + 1))p")
[[ ${line:0:x} == *"more words" ]] || fail "the caret is not after the typed text: '${line:0:x}|${line:x}'"
finish Home Escape M-c
expect "field view scrolls to keep the caret in view" 1 ""

# The status line wider than the terminal goes on over a second row, broken at a word; a step
# button held down shows pressed (reverse video) until it is let go.
start_picker --date 12/25/1994
tmux -S "$sock" resize-window -x 40 -y 24
wait_for 5 "the status line on two rows" eval '[[ $(screen | tail -2) == " Daypick 1.03 - pick a day with the"$'"'"'\n'"'"'" mouse or the keys" ]]'
row=$(screen | grep -n "December 1994" | cut -d: -f1)
line=$(screen | sed -n "${row}p")
prefix=${line%%▶*}
held() { tmux -S "$sock" capture-pane -e -p | grep -q $'\e\\[1;7m▶'; }
tmux -S "$sock" send-keys -l $'\e[<0;'"$((${#prefix} + 1));${row}M"
wait_for 5 "the held step" held
tmux -S "$sock" send-keys -l $'\e[<0;'"$((${#prefix} + 1));${row}m"
wait_for 5 "the step let go" eval '! held'
# The pointer off the button gives the banner back. tmux may pass a new size on to the pane a
# moment later: the banner drawn whole says the picker has it, so that the terminal is 80 wide
# again when the picker ends and its size is compared.
tmux -S "$sock" send-keys -l $'\e[<35;1;22M'
wait_for 5 "the banner on two rows" eval 'screen | tail -1 | grep -q "^ mouse or the keys$"'
tmux -S "$sock" resize-window -x 80 -y 24
wait_for 5 "the banner whole" eval 'screen | tail -1 | grep -q "with the mouse or the keys"'
finish M-o
expect "the status line on two rows, a held step shown pressed" 0 "1/25/1995"

# A message box longer than the terminal is wide wraps at the blanks: the path stays readable.
mkdir -p "$work/forms"
cp "$forms"/DaypickDemo.* "$work/forms/"
new_pane 66 24 "$demo --ui terminal --form-path $work/forms; sleep 600"
wait_for 10 "the demonstration form" eval 'screen | grep -q "Daypick Demonstration Form"'
tmux -S "$sock" send-keys M-c
wait_for 5 "the box" eval 'screen | grep -q "Cannot Open Window"'
box=$(screen | tr -d '│' | tr '\n' ' ' | tr -s ' ')
grep -q "was not found on the form path ( *$work/forms *)" <<<"$box" ||
  fail "the box's text is cut: $(screen)"
echo "ok: a long message box wraps at blanks"

# A signal to the demonstration form (also with the picker open over it): the terminal is
# given back, and the program ends by that signal.
# signal | keys before it | exit
while IFS='|' read -r sig keys code; do
  rm -f "$work"/{out,err,rc,pid,stty.before,stty.after}
  cat >"$work/run.sh" <<RUN
trap : HUP  # outlives the pane, to tell the demo's exit code
stty -a >"$work/stty.before"
sh -c 'echo \$\$ >"$work/pid"; exec "\$@"' sh "$demo" --ui terminal --form-path "$forms" >"$work/out" 2>"$work/err"
echo \$? >"$work/rc"
stty -a >"$work/stty.after"
RUN
  new_pane 80 24 "bash $work/run.sh; sleep 600"
  wait_for 10 "the demonstration form" eval 'screen | grep -q "Daypick Demonstration Form"'
  for k in $keys; do tmux -S "$sock" send-keys "$k"; done
  [[ -z $keys ]] || wait_for 10 "the picker over the form" eval 'screen | grep -q "Select a date"'
  [[ $(flags) == 111 ]] || fail "demo: the modes are not on ($(flags))"
  kill "-$sig" "$(cat "$work/pid")"
  wait_for 10 "the demo to exit" test -s "$work/rc"
  wait_for 5 "the shell after the demo" test -e "$work/stty.after"
  rc=$(cat "$work/rc")
  expect "the demo${keys:+ with the picker open} and SIG$sig" "$code" ""
done <<'TABLE'
TERM||143
INT||130
HUP||129
QUIT||131
TERM|M-c|143
TABLE

# While the terminal is too small to show the picker, keys do nothing.
start_picker --date 12/25/1994
tmux -S "$sock" resize-window -x 30 -y 10
wait_for 5 "the size notice" eval 'screen | grep -q "needs at least"'
for k in Right Right M-o; do tmux -S "$sock" send-keys "$k"; sleep 0.05; done
sleep 0.2
tmux -S "$sock" resize-window -x 80 -y 24
wait_for 5 "the picker again" eval 'screen | grep -q "Select a date"'
finish M-c
expect "Right Right Alt+O while too small, then Alt+C" 1 ""

# The idle picker never looks at the terminal's size by itself: the SIGWINCH of each resize
# wakes it, and the new size is drawn then, well within a second (a SIGWINCH missed shows
# nothing until the next key). Each line: the size, and what the screen shows at it.
start_picker --date 12/25/1994
while IFS='|' read -r cols rows shows; do
  tmux -S "$sock" resize-window -x "$cols" -y "$rows"
  wait_for 2 "the picker drawn at $cols x $rows" eval 'screen | grep -q "$shows"'
done <<'TABLE'
30|10|needs at least
80|24|Select a date
40|24|^ mouse or the keys$
80|24|with the mouse or the keys
TABLE
finish M-c
expect "resizes drawn at once" 1 ""

start_picker --date 12/25/1994
finish 'C-\'
expect "Ctrl+\\" 131 ""

# Stopped, the picker gives the terminal back; going on, it takes it again and draws it whole.
# Each row: how it is started, how it is stopped, how it goes on.
#   script  in run.sh, the job of an interactive shell (run.sh stops with it)
#   job     the interactive shell's job itself, as a user types it
#   plain   in run.sh with no job control around it
#   C-z     Ctrl+Z typed, to the job
#   TSTP    kill -TSTP from outside, to the picker alone
#   fg      the shell's fg
#   CONT    kill -CONT
# A job's shell reads the terminal while the job is stopped, so the modes are read through it.
start_job() {  # the picker as the interactive shell's job, the shell's own modes before it
  new_pane 80 24 "env PS1='$ ' bash --norc -i"
  wait_for 5 "the shell" eval 'screen | grep -q "^\$"'
  rm -f "$work"/{out,err,rc,pid,trace,stty.before,stty.after}
  tmux -S "$sock" send-keys "stty -a >$work/stty.before" Enter
  wait_for 5 "stty" test -s "$work/stty.before"
  tmux -S "$sock" send-keys "sh -c 'echo \$\$ >$work/pid; exec \"\$@\"' sh $(printf '%q' "$daypick") --ui terminal --trace $work/trace --date 12/25/1994 >$work/out 2>$work/err" Enter
  wait_for 10 "the picker on the screen" eval 'screen | grep -q "Daypick 1.03 - pick a day"'
  [[ $(flags) == 111 ]] || fail "the picker's modes are not on ($(flags))"
}
while read -r how stop resume what; do
  rm -f "$work/stty.stopped"
  case $how in
    script) in_shell=1 start_picker --date 12/25/1994 ;;
    job) start_job ;;
    plain) start_picker --date 12/25/1994 ;;
  esac
  pid=$(cat "$work/pid")
  case $stop in
    C-z) tmux -S "$sock" send-keys C-z ;;
    TSTP) kill -TSTP "$pid" ;;
  esac
  if [[ $how == plain ]]; then
    wait_for 5 "the picker to stop" eval '[[ $(ps -o stat= -p "$pid") == T* ]]'
  else
    wait_for 5 "the job to stop" eval 'screen | grep -q "Stopped"'
  fi
  [[ $(flags) == 000 ]] || fail "$what: mouse or alternate screen left on while stopped ($(flags))"
  if [[ $how == plain ]]; then
    stty -a -F "$(tmux -S "$sock" display -p '#{pane_tty}')" >"$work/stty.stopped"
  else
    tmux -S "$sock" send-keys "stty -a >$work/stty.stopped" Enter
    wait_for 5 "stty" test -s "$work/stty.stopped"
  fi
  diff "$work/stty.before" "$work/stty.stopped" >/dev/null || fail "$what: stty modes left changed while stopped"
  case $resume in
    fg) tmux -S "$sock" send-keys clear Enter fg Enter ;;
    CONT) kill -CONT "$pid" ;;
  esac
  wait_for 5 "the picker drawn again" eval 'screen | grep -q "December 1994"'
  [[ $(flags) == 111 ]] || fail "$what: mouse and alternate screen not taken again ($(flags))"
  if [[ $how == job ]]; then
    for k in Right M-o; do tmux -S "$sock" send-keys "$k"; sleep 0.05; done
    wait_for 10 "daypick to exit" eval '! kill -0 "$pid" 2>/dev/null'
    tmux -S "$sock" send-keys "echo \$? >$work/rc; stty -a >$work/stty.after" Enter
    wait_for 5 "the shell after daypick" test -s "$work/stty.after"
    rc=$(cat "$work/rc")
  else
    finish Right M-o
  fi
  expect "$what, Right, Alt+O" 0 "12/26/1994"
done <<'ROWS'
script C-z fg Ctrl+Z, fg
job TSTP fg kill -TSTP, fg
plain TSTP CONT kill -TSTP, kill -CONT
ROWS

# The terminal closed under the picker: it ends by SIGHUP, quietly, and is gone. With SIGHUP
# ignored (nohup) no signal tells it: the lost terminal does, and the end is the same.
for launch in "" "env --ignore-signal=HUP"; do
  start_picker --date 12/25/1994
  pid=$(cat "$work/pid")
  tmux -S "$sock" kill-pane
  wait_for 10 "daypick to exit" test -s "$work/rc"
  [[ $(cat "$work/rc") == 129 && ! -s $work/err ]] ||
    fail "kill-pane ${launch:-}: exit $(cat "$work/rc"), stderr '$(cat "$work/err")'; expected 129 and nothing"
  wait_for 5 "no daypick left" eval '! kill -0 "$pid" 2>/dev/null'
  echo "ok: kill-pane ${launch:-}: exit 129, no process left"
done
launch=

# A terminal without cursor addressing is refused with one line.
rm -f "$work/rc"  # before the pane starts: daypick may be done before the next line runs
new_pane 80 24 "TERM=dumb $daypick --ui terminal 2>$work/err; echo \$? >$work/rc; sleep 600"
wait_for 10 "daypick to exit" test -s "$work/rc"
[[ $(cat "$work/rc") == 3 && $(wc -l <"$work/err") == 1 ]] ||
  fail "TERM=dumb: exit $(cat "$work/rc"), stderr '$(cat "$work/err")'"
grep -q "cannot move the cursor" "$work/err" || fail "TERM=dumb: $(cat "$work/err")"
echo "ok: TERM=dumb: exit 3, one line"

# A signal to the idle picker, which sleeps until the signal wakes it: it ends the normal way,
# by that signal's code with no line on standard error, and gives the terminal back.
while read -r sig code; do
  start_picker --date 12/25/1994
  kill "-$sig" "$(cat "$work/pid")"
  finish
  expect "SIG$sig" "$code" ""
  [[ ! -s $work/err ]] || fail "SIG$sig: standard error '$(cat "$work/err")'"
done <<'TABLE'
TERM 143
INT 130
HUP 129
TABLE
echo "e2e_terminal passed"
