#!/usr/bin/env bash
# End to end: every exit code of the daypick command, each end provoked the way a user or the
# system provokes it, under Xvfb. One table, one loop; each row checks the exit code, standard
# output and the number of lines on standard error.
#   e2e_exits.sh DAYPICK
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
daypick=$1
source "$(dirname "$0")/xvfb.sh"
# Under LeakSanitizer its table of used suppressions is no line of ours; a leak still is.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Rows known to fail, each name between blanks: such a row is reported and does not fail the
# test, and a listed row that passes fails it, so that the list is emptied as soon as each
# passes. Empty: every row must pass.
known_failures=" "

printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/empty-fonts.conf"

# A display that accepts connections and never says a word. The server takes the first free
# display number itself and names it once it listens, so that runs side by side never share one.
start_mute_server() {
  rm -f "$work/mute.display"
  python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
n = os.getpid() % 200 + 600
while True:
    try:
        s.bind("/tmp/.X11-unix/X%d" % n)
        break
    except OSError:
        n += 1
s.listen(8)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(":%d" % n)
os.rename(sys.argv[1] + ".part", sys.argv[1])
held = []
while True:
    c, _ = s.accept(); held.append(c)
' "$work/mute.display" 2>"$work/mute.log" &
  pids="$pids $!"
  mute_pid=$!
  wait_for 5 "the mute server" test -s "$work/mute.display"
  mute_display=$(cat "$work/mute.display")
}

# A second Xvfb of its own for the row that kills the server.
start_own_xvfb() {
  rm -f "$work/own-display"
  Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/own-display" 2>"$work/own-xvfb.log" &
  own_xvfb=$!
  pids="$pids $own_xvfb"
  wait_for 10 "the second Xvfb" test -s "$work/own-display"
  own_display=":$(head -n1 "$work/own-display")"
}

banner() { grep -q "^status: Daypick 1.03" "$work/trace" 2>/dev/null; }
# The picker's window once it is shown. The window backend first makes a hidden 1 x 1 window
# of the same title to read the display's properties, and destroys it a moment later: a key
# sent to it is lost and a kill of it fails, so only a mapped window counts.
window_of() { win=$(xdotool search --onlyvisible --pid "$1" --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; }

# Runs one row: starts daypick with its display, environment and standard output, provokes
# the end, and leaves the code in $rc, standard output in $work/out, standard error in
# $work/err.log.
run_row() {
  local display=$1 envset=$2 outto=$3 act=$4
  shift 4
  # A script's background job starts with SIGINT ignored, and daypick leaves an ignored signal
  # ignored (as nohup wants): the rows start it with the defaults, as a terminal would.
  # shellcheck disable=SC2054
  local args=("$@") envargs=(env --default-signal=INT,HUP)
  [[ $envset == nohup ]] && envargs=(env --default-signal=INT --ignore-signal=HUP)
  case $display in
    main) envargs+=("DISPLAY=$DISPLAY") ;;
    none) envargs+=(-u DISPLAY -u WAYLAND_DISPLAY) ;;
    mute) start_mute_server; envargs+=("DISPLAY=$mute_display") ;;
    own) start_own_xvfb; envargs+=("DISPLAY=$own_display") ;;
  esac
  [[ $envset == nofonts ]] && envargs+=("FONTCONFIG_FILE=$work/empty-fonts.conf")
  rm -f "$work/trace" "$work/out"
  : >"$work/out"
  case $outto in
    file) "${envargs[@]}" "$daypick" "${args[@]}" >"$work/out" 2>"$work/err.log" & ;;
    full) "${envargs[@]}" "$daypick" "${args[@]}" >/dev/full 2>"$work/err.log" & ;;
    # A clock faked by preloading a library opens its shared memory on the lowest free
    # descriptor, which would be standard output here: this row runs on the real clock.
    closed) env -u LD_PRELOAD "${envargs[@]:1}" "$daypick" "${args[@]}" >&- 2>"$work/err.log" & ;;
    pipe) "${envargs[@]}" "$daypick" "${args[@]}" > >(true) 2>"$work/err.log" & ;;  # a reader gone at once
  esac
  local pid=$!
  pids="$pids $pid"
  case $act in
    none) ;;
    key:*)
      [[ " ${args[*]} " == *" --trace $work/trace "* ]] && wait_for 10 "the picker's banner" banner
      wait_for 10 "the picker's window" window_of "$pid"
      xdotool windowfocus --sync "$win" 2>/dev/null || true
      xdotool key --delay 30 "${act#key:}" ;;
    signal:*)
      wait_for 10 "the picker's banner" banner
      kill -s "${act#signal:}" "$pid" ;;
    signal-then-key:*)  # signal-then-key:SIG:KEY
      local sk=${act#signal-then-key:}
      wait_for 10 "the picker's banner" banner
      wait_for 10 "the picker's window" window_of "$pid"
      kill -s "${sk%%:*}" "$pid"
      sleep 0.3
      xdotool windowfocus --sync "$win" 2>/dev/null || true
      xdotool key --delay 30 "${sk#*:}" ;;
    delayed-signal:*)
      sleep 1
      kill -s "${act#delayed-signal:}" "$pid" ;;
    kill-server)
      wait_for 10 "the picker's banner" banner
      kill "$own_xvfb" ;;
    kill-window)
      wait_for 10 "the picker's window" window_of "$pid"
      xdotool windowkill "$win" ;;
  esac
  # One that has not ended after 15 s is killed and reported as hung.
  local end=$((SECONDS + 15))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
  rc=0
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    rc=hung
  else
    wait "$pid" || rc=$?
  fi
  [[ -n ${mute_pid:-} ]] && { kill "$mute_pid" 2>/dev/null || true; wait "$mute_pid" 2>/dev/null || true; mute_pid=""; rm -f "/tmp/.X11-unix/X${mute_display#:}"; }
  [[ -n ${own_xvfb:-} ]] && { kill "$own_xvfb" 2>/dev/null || true; wait "$own_xvfb" 2>/dev/null || true; own_xvfb=""; }
  return 0
}

failures=0
T="--trace $work/trace"
# name | display | environment | stdout | provoke | exit | stdout expected | stderr lines | arguments
while IFS='|' read -r name display envset outto act code want lines args; do
  [[ -z $name || $name == \#* ]] && continue
  for f in name display envset outto act code want lines; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  args=${args//\$T/$T}
  # shellcheck disable=SC2086
  run_row "$display" "$envset" "$outto" "$act" $args </dev/null
  got_out=$(cat "$work/out")
  got_lines=$(wc -l <"$work/err.log")
  ok=1
  [[ $rc == "$code" && $got_out == "$want" && $got_lines == "$lines" ]] || ok=0
  seen="exit $rc, stdout '$got_out', stderr $got_lines line(s): $(head -c 300 "$work/err.log" | tr '\n' ' ')"
  if [[ $known_failures == *" $name "* ]]; then
    if ((ok)); then
      echo "FAIL: $name passes now: take it off known_failures ($seen)"
      failures=$((failures + 1))
    else
      echo "known failure: $name: $seen; expected exit $code"
    fi
  elif ((ok)); then
    echo "ok: $name: $seen"
  else
    echo "FAIL: $name: $seen; expected exit $code, stdout '$want', $lines line(s)"
    failures=$((failures + 1))
  fi
done <<'TABLE'
chosen           |main|-      |file  |key:alt+o            |0  |1/31/2001|0|--date 1/31/2001 $T
alt-c            |main|-      |file  |key:alt+c            |1  |         |0|--date 1/31/2001 $T
escape           |main|-      |file  |key:Escape           |1  |         |0|--date 1/31/2001 --timeout 3 $T
usage            |main|-      |file  |none                 |2  |         |1|--day 32
bad-date         |main|-      |file  |none                 |2  |         |1|--date 2/30/93
no-display       |none|-      |file  |none                 |3  |         |1|--date 1/31/2001
module-missing   |main|-      |file  |none                 |3  |         |1|--date 1/31/2001 --form-path /nonexistent
full-stdout      |main|-      |full  |key:alt+o            |4  |         |1|--date 1/31/2001 $T
closed-stdout    |main|-      |closed|key:alt+o            |4  |         |1|--date 1/31/2001 $T
closed-8-bytes   |main|-      |closed|key:alt+o            |4  |         |1|--date 1/1/999 --date-format %Y%j. $T
broken-pipe      |main|-      |pipe  |key:alt+o            |4  |         |1|--date 1/31/2001 $T
help-full        |main|-      |full  |none                 |4  |         |1|--help
trace-full       |main|-      |file  |key:alt+o            |4  |         |1|--date 1/31/2001 --trace /dev/full
timeout          |main|-      |file  |none                 |5  |         |0|--date 1/31/2001 --timeout 1
sigterm          |main|-      |file  |signal:TERM          |143|         |0|--date 1/31/2001 $T
sigint           |main|-      |file  |signal:INT           |130|         |0|--date 1/31/2001 $T
sighup           |main|-      |file  |signal:HUP           |129|         |0|--date 1/31/2001 $T
hup-under-nohup  |main|nohup  |file  |signal-then-key:HUP:alt+c|1|       |0|--date 1/31/2001 $T
# The ends the window backend notices itself.
fonts-missing    |main|nofonts|file  |none                 |3  |         |1|--date 1/31/2001 --timeout 5
server-killed    |own |-      |file  |kill-server          |3  |         |1|--date 1/31/2001 $T
mute-server-timeout|mute|-    |file  |none                 |5  |         |0|--date 1/31/2001 --timeout 1
mute-server-sigterm|mute|-    |file  |delayed-signal:TERM  |143|         |0|--date 1/31/2001
window-killed    |main|-      |file  |kill-window          |3  |         |1|--date 1/31/2001 $T
TABLE
((failures == 0)) || fail "$failures row(s) failed"
echo "e2e_exits passed"
