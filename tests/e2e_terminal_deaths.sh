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
# program | TERM | how | signal | exit
# how: kill (the signal while it shows); after-stop (kill -TSTP, kill -CONT, the terminal taken
# again, then the signal); while-stopped (kill -TSTP, the signal, kill -CONT); refused (the
# start, no signal).
while IFS='|' read -r prog term how sig code; do
  [[ -z $prog || $prog == \#* ]] && continue
  for f in prog term how sig code; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  case $prog in
    daypick) cmd=("$daypick" --ui terminal --date 12/25/1994) shows="December 1994" ;;
    demo) cmd=("$demo" --ui terminal) shows="Daypick Demonstration Form" ;;
  esac
  name="$prog, TERM=$term, $how${sig:+, SIG$sig}"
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
  if [[ $how != refused ]]; then
    wait_for 10 "$prog on the screen" eval 'screen | grep -q "$shows"'
    taken() { [[ $(flags) == 1??110 ]]; }
    taken || fail "$name: the modes are not on ($(flags))"
    pid=$(cat "$work/pid")
    if [[ $how != kill ]]; then
      kill -TSTP "$pid"
      wait_for 5 "$prog to stop" eval '[[ $(ps -o stat= -p "$pid") == T* ]]'
      [[ $how == while-stopped ]] && kill -s "$sig" "$pid"
      kill -CONT "$pid"
    fi
    if [[ $how != while-stopped ]]; then
      wait_for 5 "the terminal taken ($name)" taken
      kill -s "$sig" "$pid"
    fi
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
daypick | xterm-256color | kill          | SEGV | 139
daypick | xterm-256color | kill          | ABRT | 134
daypick | xterm-256color | kill          | BUS  | 135
daypick | xterm-256color | kill          | FPE  | 136
daypick | xterm-256color | kill          | ILL  | 132
daypick | xterm-256color | kill          | USR1 | 138
daypick | xterm-256color | kill          | USR2 | 140
daypick | xterm-256color | kill          | ALRM | 142
daypick | screen         | kill          | SEGV | 139
daypick | xterm-256color | after-stop    | USR1 | 138
daypick | xterm-256color | while-stopped | USR1 | 138
daypick | dumb           | refused       |      | 3
demo    | xterm-256color | kill          | SEGV | 139
demo    | xterm-256color | kill          | USR1 | 138
demo    | dumb           | refused       |      | 3
TABLE
((failures == 0)) || { echo "$failures row(s) failed"; exit 1; }
echo "terminal deaths test passed"
