#!/usr/bin/env bash
# End to end: the daypick command in a real window under Xvfb, driven by xdotool's keys.
#   e2e_cli.sh DAYPICK
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
daypick=$1
source "$(dirname "$0")/xvfb.sh"

# Runs daypick with the arguments after `--`, sends the keys before it once the picker shows
# its banner, and leaves its output in $work/out, its errors in $work/err.log, its code in $rc.
run_picker() {
  local keys=()
  while [[ $1 != -- ]]; do keys+=("$1"); shift; done
  shift
  rm -f "$work/trace" "$work/out"
  "$daypick" --trace "$work/trace" "$@" >"$work/out" 2>"$work/err.log" &
  local pid=$!
  pids="$pids $pid"
  wait_for 10 "the picker's banner" grep -q "^status: Daypick 1.03" "$work/trace"
  local win=""
  find_window() { win=$(xdotool search --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; }
  wait_for 10 "the picker's window" find_window
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  for k in "${keys[@]}"; do xdotool key --delay 30 "$k"; done
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 10 "daypick to exit" gone
  rc=0
  wait "$pid" || rc=$?
}

expect() {  # what code output
  [[ $rc == "$2" && $(cat "$work/out") == "$3" ]] ||
    fail "$1: exit $rc, output '$(cat "$work/out")'; expected exit $2, output '$3'"
  echo "ok: $1: exit $rc, output '$3'"
}

run_picker Next Next alt+o -- --date 1/31/2001
expect "PgDn, PgDn, Alt+O from 1/31/2001" 0 "3/28/2001"

run_picker alt+c -- --date 1/31/2001
expect "Alt+C" 1 ""

run_picker Escape -- --date 1/31/2001
expect "Escape" 1 ""

run_picker alt+a Escape -- --date 1/31/2001
expect "Alt+A, Escape" 1 ""

run_picker alt+o -- --date 1/31/2001 --date-format %Y-%m-%d
expect "--date-format %Y-%m-%d" 0 "2001-01-31"

run_picker Next alt+o -- --calendar --text "Pick a day" --day 08 --month 3 --year 2027
expect "--day 08 --month 3 --year 2027, PgDn" 0 "4/8/2027"

# The timeout: no keys at all.
rm -f "$work/out"
rc=0
"$daypick" --date 1/31/2001 --timeout 1 >"$work/out" 2>"$work/err.log" || rc=$?
expect "--timeout 1" 5 ""

# Bad arguments never open a window: exit 2 and one line naming the option and the value.
while IFS='|' read -r args fragment; do
  rc=0
  # shellcheck disable=SC2086
  "$daypick" $args >"$work/out" 2>"$work/err.log" || rc=$?
  [[ $rc == 2 && $(wc -l <"$work/err.log") == 1 && -z $(cat "$work/out") ]] ||
    fail "daypick $args: exit $rc, $(wc -l <"$work/err.log") error lines"
  grep -q -F -- "$fragment" "$work/err.log" || fail "daypick $args: '$(cat "$work/err.log")' lacks '$fragment'"
  echo "ok: daypick $args: exit 2, $(cat "$work/err.log")"
done <<'TABLE'
--date 2/30/93|--date '2/30/93'
--day 32|--day '32'
--month 0|--month '0'
--date-format %Q|unknown conversion %Q
--frobnicate|--frobnicate
TABLE
echo "e2e_cli passed"
