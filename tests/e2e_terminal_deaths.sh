#!/usr/bin/env bash
# End to end: a picker on the terminal (tmux) killed by a signal that nothing in it catches,
# or refused by a terminal that cannot show it, leaves the terminal as it found it: the same
# modes (stty -g), the main screen, no mouse reporting, the cursor shown; the exit status is
# the death by that signal (128 + N) or 3 for the refusal. One table, one loop.
#   e2e_terminal_deaths.sh DAYPICK DAYPICK_DEMO
# Exits 77 (skipped) when tmux is missing.
#
# Under AddressSanitizer its own SIGSEGV, SIGBUS and SIGFPE handlers are installed before the
# program starts; the program's handler takes their place (keeping them for a fault of the
# program's own), so the rows expect the same under the sanitizers.
set -euo pipefail
daypick=$1
demo=$2
export LC_ALL=C.UTF-8
# Under the sanitizers standard error is the program's own: no report of suppressions used.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
source "$(dirname "$0")/tmux.sh"
# Mouse reporting of any kind, SGR reports, the alternate screen, the cursor shown.
flags() {
  tmux -S "$sock" display -p \
    '#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}#{alternate_on}#{cursor_flag}'
}

failures=0
# program | signal (none: no signal, the start is refused) | TERM | exit
while IFS='|' read -r prog sig term code; do
  [[ -z $prog || $prog == \#* ]] && continue
  for f in prog sig term code; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  case $prog in
    daypick) cmd=("$daypick" --ui terminal --date 12/25/1994) shows="December 1994" ;;
    demo) cmd=("$demo" --ui terminal) shows="Daypick Demonstration Form" ;;
  esac
  name="$prog, TERM=$term, no signal"
  [[ $sig == none ]] || name="$prog, TERM=$term, SIG$sig"
  rm -f "$work"/{out,err,rc,pid,stty.before,stty.after}
  # The pane's shell keeps no core file; it outlives the pane to tell the exit status.
  cat >"$work/run.sh" <<RUN
trap : HUP
ulimit -c 0
stty -g >"$work/stty.before"
TERM=$term sh -c 'echo \$\$ >"$work/pid"; exec "\$@"' sh $(printf '%q ' "${cmd[@]}") >"$work/out" 2>"$work/err"
echo \$? >"$work/rc"
stty -g >"$work/stty.after"
RUN
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x 80 -y 24 "bash $work/run.sh; sleep 600"
  if [[ $sig != none ]]; then
    wait_for 10 "$prog on the screen" eval 'screen | grep -q "$shows"'
    [[ $(flags) == 1??110 ]] || fail "$name: the modes are not on before the signal ($(flags))"
    kill -s "$sig" "$(cat "$work/pid")"
  fi
  wait_for 10 "$prog to end ($name)" test -s "$work/rc"
  wait_for 5 "the shell after $prog" test -e "$work/stty.after"
  rc=$(cat "$work/rc") before=$(cat "$work/stty.before") after=$(cat "$work/stty.after")
  seen="exit $rc, stty -g before $before, after $after, flags $(flags)"
  if [[ $rc == "$code" && $before == "$after" && $(flags) == 000001 ]]; then
    echo "ok: $name: $seen"
  else
    echo "FAIL: $name: $seen; expected exit $code, the same modes, flags 000001 ($(head -c 300 "$work/err" | tr '\n' ' '))"
    screen
    failures=$((failures + 1))
  fi
done <<'TABLE'
daypick | SEGV  | xterm-256color | 139
daypick | ABRT  | xterm-256color | 134
daypick | BUS   | xterm-256color | 135
daypick | FPE   | xterm-256color | 136
daypick | ILL   | xterm-256color | 132
daypick | USR1  | xterm-256color | 138
daypick | USR2  | xterm-256color | 140
daypick | ALRM  | xterm-256color | 142
daypick | SEGV  | screen         | 139
daypick | none  | dumb           | 3
demo    | SEGV  | xterm-256color | 139
demo    | USR1  | xterm-256color | 138
demo    | none  | dumb           | 3
TABLE
((failures == 0)) || { echo "$failures row(s) failed"; exit 1; }
echo "terminal deaths test passed"
