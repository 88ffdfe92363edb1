#!/usr/bin/env bash
# End to end: what daypick reads or writes stalls (the terminal's output stopped by Ctrl+S, a
# --marks FIFO with no writer, a fontconfig configuration that never ends or is missing), and
# the pick still ends as it should: by the timeout, by the signal, by the key, each within its
# bound from the program's start, with standard error as the row says. One table, one loop;
# every row runs in a tmux pane, so that the terminal rows have a terminal.
#   e2e_stalled_inputs.sh DAYPICK
# Exits 77 (skipped) when tmux is missing.
set -euo pipefail
daypick=$1
export LC_ALL=C.UTF-8
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
source "$(dirname "$0")/tmux.sh"

failures=0
# name | environment | arguments | steps | exit | within (s) | standard error
# Arguments: @work is this test's folder. Steps, one after another, separated by ';':
#   shown (the picker on the screen), keys K... (tmux send-keys), sleep S, kill SIG,
#   write TEXT (into the FIFO @work/fifo).
# Standard error: "empty", "any", or text it must hold.
while IFS='|' read -r name envs args steps code within err; do
  [[ -z $name || $name == \#* ]] && continue
  for f in name envs args steps code within err; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  rm -rf "$work"/{out,err,rc,pid,fifo,shot.png}
  mkfifo "$work/fifo"
  args=${args//@work/$work}
  envs=${envs//@work/$work}
  read -ra argv <<<"$args"
  cat >"$work/run.sh" <<RUN
trap : HUP
start=\$(date +%s%N)
env TERM=xterm-256color $envs sh -c 'echo \$\$ >"$work/pid"; exec "\$@"' sh $(printf '%q ' "$daypick" "${argv[@]}") >"$work/out" 2>"$work/err"
rc=\$?
echo "\$rc \$(( (\$(date +%s%N) - start) / 1000000 ))" >"$work/rc"
RUN
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x 80 -y 24 "bash $work/run.sh; sleep 600"
  wait_for 5 "daypick to start ($name)" test -s "$work/pid"
  IFS=';' read -ra todo <<<"$steps"
  for step in "${todo[@]}"; do
    read -r what rest <<<"$step"
    case $what in
      shown) wait_for 10 "the picker on the screen ($name)" eval 'screen | grep -q "December 1994"' ;;
      keys) read -ra keys <<<"$rest" && tmux -S "$sock" send-keys "${keys[@]}" ;;
      sleep) sleep "$rest" ;;
      kill) kill -s "$rest" "$(cat "$work/pid")" ;;
      write) printf '%s\n' "$rest" >"$work/fifo" ;;
      *) fail "$name: unknown step $step" ;;
    esac
  done
  # Past the bound the row has failed; what ends it then is waited for a little longer, so
  # that the report tells how late it came (or that it never came).
  limit=$((within + 5))
  for ((i = 0; i < limit * 20; i++)); do [[ -s $work/rc ]] && break; sleep 0.05; done
  if [[ ! -s $work/rc ]]; then
    echo "FAIL: $name: no end within ${limit} s; expected exit $code within $within s"
    screen
    kill -KILL "$(cat "$work/pid")" 2>/dev/null || true
    failures=$((failures + 1))
    continue
  fi
  read -r rc ms <"$work/rc"
  stderr=$(head -c 400 "$work/err" | tr '\n' ' ')
  case $err in
    empty) errOk=$([[ -z $stderr ]] && echo 1 || echo 0) ;;
    any) errOk=1 ;;
    *) errOk=$([[ $stderr == *"$err"* ]] && echo 1 || echo 0) ;;
  esac
  seen="exit $rc after $ms ms, stderr '${stderr% }'"
  if [[ $rc == "$code" && $ms -le $((within * 1000)) && $errOk == 1 ]]; then
    echo "ok: $name: $seen"
  else
    echo "FAIL: $name: $seen; expected exit $code within $within s, stderr $err"
    screen
    failures=$((failures + 1))
  fi
done <<'TABLE'
# The terminal's output stopped by Ctrl+S (XOFF): the timeout, a signal and a key still end it;
# a key that redraws (Right) does not hold the pick past its timeout, and Alt+O typed once the
# pick has timed out, then Ctrl+Q, is no choice.
xoff, timeout       | | --ui terminal --date 12/25/1994 --timeout 2 | shown; keys C-s | 5 | 3 | empty
xoff, SIGTERM       | | --ui terminal --date 12/25/1994 | shown; keys C-s; sleep 0.3; kill TERM | 143 | 3 | empty
xoff, Alt+O late    | | --ui terminal --date 12/25/1994 --timeout 2 | shown; keys C-s; keys Right; sleep 3; keys M-o; keys C-q | 5 | 3 | empty
xoff, Alt+O         | | --ui terminal --date 12/25/1994 | shown; keys C-s; sleep 0.3; keys M-o | 0 | 3 | empty
# The process stopped (SIGSTOP) past its timeout with Alt+O typed meanwhile: once continued,
# the pick has timed out, and the key read after that is no choice.
stopped, Alt+O late | | --ui terminal --date 12/25/1994 --timeout 2 | shown; kill STOP; keys M-o; sleep 2.5; kill CONT | 5 | 3 | empty
# A --marks FIFO: waited for until its writer ends it, and a signal ends the wait by itself.
fifo, SIGTERM       | | --ui terminal --date 12/25/1994 --marks @work/fifo | sleep 0.5; kill TERM | 143 | 2 | empty
fifo, SIGINT        | | --ui terminal --date 12/25/1994 --marks @work/fifo | sleep 0.5; kill INT | 130 | 2 | empty
fifo, written       | | --ui terminal --date 12/25/1994 --timeout 2 --marks @work/fifo | sleep 0.5; write 12/24/1994 Eve; shown | 5 | 4 | empty
fifo, bad line      | | --ui terminal --marks @work/fifo | sleep 0.3; write 12/32/1994 | 2 | 2 | '12/32/1994' is no date
# fontconfig's configuration: one that never ends, a FIFO, a missing one; the picker's fonts
# come from their files, and standard error stays clean.
fontconfig /dev/zero | FONTCONFIG_FILE=/dev/zero | --date 12/25/1994 --screenshot @work/shot.png | | 0 | 5 | empty
fontconfig FIFO      | FONTCONFIG_FILE=@work/fifo | --date 12/25/1994 --screenshot @work/shot.png | | 0 | 5 | empty
fontconfig missing   | FONTCONFIG_FILE=@work/none.conf | --date 12/25/1994 --screenshot @work/shot.png | | 0 | 5 | empty
TABLE
((failures == 0)) || { echo "$failures row(s) failed"; exit 1; }
echo "stalled inputs test passed"
