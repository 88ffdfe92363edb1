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
  # shellcheck disable=SC2086
  ${launch:-} "$daypick" --trace "$work/trace" "$@" >"$work/out" 2>"$work/err.log" &
  local pid=$!
  pids="$pids $pid"
  wait_for 10 "the picker's banner" grep -qs "^status: Daypick 1.03" "$work/trace"
  win=""
  find_window() { win=$(xdotool search --name "${winname:-^Daypick}" 2>/dev/null | head -n1) && [[ -n $win ]]; }
  wait_for 10 "the picker's window" find_window
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  [[ -z ${on_window:-} ]] || $on_window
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

# Today pinned in the environment: the picker opens on it, and PgDn clamps its day.
launch="env DAYPICK_TODAY=2030-01-31" run_picker Next alt+o --
expect "today pinned to 2030-01-31, PgDn, Alt+O" 0 "2/28/2030"
# A pinned day that is no day is bad input (2), told on one line before anything is shown.
for bad in 2030-02-30 30-01-31 yesterday; do
  rc=0
  DAYPICK_TODAY=$bad "$daypick" --year 2030 >"$work/out" 2>"$work/err.log" || rc=$?
  [[ $rc == 2 && ! -s $work/out && $(cat "$work/err.log") == "daypick: DAYPICK_TODAY is no date: \"$bad\""* ]] ||
    fail "DAYPICK_TODAY=$bad: exit $rc, stderr '$(cat "$work/err.log")'"
  echo "ok: DAYPICK_TODAY=$bad: exit 2, $(cat "$work/err.log")"
done

# The window path maps no curses library (the terminal backend is a module of its own), and
# no fontconfig while the forms' fonts are found by their installed files.
check_maps() {
  local maps
  maps=$(cat "/proc/$pid/maps")
  grep -q libSDL2 <<<"$maps" || fail "the picker in a window maps no libSDL2 (wrong process?)"
  if grep -Eq 'libncurses|libtinfo|libdaypick-terminal|libfontconfig' <<<"$maps"; then
    fail "the picker in a window maps $(grep -Eo 'lib(ncurses|tinfo|daypick-terminal|fontconfig)[^ ]*' <<<"$maps" | sort -u | tr '\n' ' ')"
  fi
  echo "ok: the picker in a window maps no ncursesw, tinfo, terminal module or fontconfig"
}
on_window=check_maps run_picker alt+o -- --date 1/31/2001
expect "Alt+O in a window whose maps were read" 0 "1/31/2001"

# zenity's calendar options, each taken with its meaning here.
check_title() {
  local name
  name=$(xdotool getwindowname "$win")
  [[ $name == "Ship date" ]] || fail "--title: the window is named '$name'"
  echo "ok: --title: xdotool getwindowname says '$name'"
}
winname='^Ship date$' on_window=check_title run_picker alt+o -- --title "Ship date" --date 3/8/2027
expect "--title 'Ship date', Alt+O" 0 "3/8/2027"

check_size() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$win")"
  w=$WIDTH h=$HEIGHT
  ((w >= 640 && h >= 480)) || fail "--width 640 --height 480: the window is ${w}x${h}"
  echo "ok: --width 640 --height 480: the window is ${w}x${h}"
}
on_window=check_size run_picker alt+o -- --width 640 --height=480 --date 3/8/2027
expect "--width 640 --height=480, Alt+O" 0 "3/8/2027"

run_picker alt+y -- --ok-label _Yes --date 3/8/2027
expect "--ok-label _Yes, Alt+Y" 0 "3/8/2027"

run_picker alt+n -- --cancel-label=_No --date 3/8/2027
expect "--cancel-label=_No, Alt+N" 1 ""

run_picker alt+o -- --modal --attach 0x200007 --window-icon=info --date 3/8/2027
expect "--modal --attach --window-icon, ignored" 0 "3/8/2027"

# --timeout 0 is no timeout: the picker waits for the user's key.
run_picker alt+c -- --timeout 0 --date 3/8/2027
expect "--timeout 0, Alt+C" 1 ""

# --display names the display; none in the environment.
launch="env -u DISPLAY" run_picker alt+o -- --display "$DISPLAY" --date 2027-03-08
expect "--display $DISPLAY, no DISPLAY, --date 2027-03-08" 0 "3/8/2027"

# The names of --date-format follow LC_TIME, in a locale made for this test only.
if localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" 2>"$work/localedef.log"; then
  export LOCPATH=$work
  launch="env LC_ALL=de_DE.UTF-8" run_picker alt+o -- --date 3/8/2027 --date-format "%A %d %B"
  expect "de_DE: --date-format '%A %d %B'" 0 "Montag 08 März"
  # The locale's short date, as the field shows it; month/day/year is still read there, '/'
  # being no German separator, and so is the German form.
  launch="env LC_ALL=de_DE.UTF-8" run_picker alt+o -- --date 3/8/2027
  expect "de_DE: the default output" 0 "08.03.2027"
  launch="env LC_ALL=de_DE.UTF-8" run_picker alt+o -- --date 8.3.2027
  expect "de_DE: --date in the German form" 0 "08.03.2027"
  launch="env LC_ALL=de_DE.UTF-8" run_picker alt+o -- --date 2027-03-08 --date-format %Y-%m-%d
  expect "de_DE: year-month-day in and out" 0 "2027-03-08"
  launch="env LC_ALL=de_DE.UTF-8" run_picker Escape -- --date 3/8/2027
  expect "de_DE: Escape" 1 ""
  # de_DE has no AM/PM: a pattern that prints nothing is refused before the window opens, in
  # the user's language.
  rc=0
  LC_ALL=de_DE.UTF-8 "$daypick" --date-format %p >"$work/out" 2>"$work/err.log" || rc=$?
  if [[ $rc != 2 ]] || ! grep -q -F "daypick: --date-format '%p': ergibt ein leeres Datum" "$work/err.log"; then
    fail "de_DE --date-format %p: exit $rc, $(cat "$work/err.log")"
  fi
  echo "ok: de_DE --date-format %p: exit 2, $(cat "$work/err.log")"
  # The library's and the host's lines for the user are German too.
  while IFS='|' read -r what want args; do
    rc=0
    # shellcheck disable=SC2086  # the arguments are words
    # setsid: no controlling terminal, so none to fall back on.
    setsid -w env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=de_DE.UTF-8 "$daypick" $args </dev/null \
      >"$work/out" 2>"$work/err.log" || rc=$?
    if [[ $rc != 3 && $rc != 4 ]] || ! grep -q -F "$want" "$work/err.log"; then
      fail "de_DE $what: exit $rc, $(cat "$work/err.log")"
    fi
    echo "ok: de_DE $what: exit $rc, $(cat "$work/err.log")"
  done <<LINES
no display|weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt|--ui window
no display, no terminal|kein Bildschirm, auf dem sich ein Fenster öffnen ließe (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt), und kein Terminal (|--date 3/8/2027
unwritable picture|/nonexistent/x.png kann nicht geschrieben werden: |--screenshot /nonexistent/x.png
missing form|Das Formular DAYPICK wurde im Formularpfad nicht gefunden ($work)|--form-path $work --screenshot $work/x.png
LINES
  unset LOCPATH
else
  fail "localedef could not make de_DE.UTF-8 (package locales)"
fi

# Days that the zone skipped print as themselves.
TZ=Pacific/Apia run_picker alt+o -- --date 12/30/2011 --date-format %Y-%m-%d
expect "TZ=Pacific/Apia 12/30/2011" 0 "2011-12-30"
TZ=Asia/Manila run_picker alt+o -- --date 12/31/1844
expect "TZ=Asia/Manila 12/31/1844" 0 "12/31/1844"
TZ=Asia/Manila run_picker alt+o -- --date 12/31/1844 --date-format "%F %a"
expect "TZ=Asia/Manila 12/31/1844 %F %a" 0 "1844-12-31 Tue"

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
# Values that cannot be put in the table above: empty, with control characters, very long.
bad() {  # fragment args...
  local fragment=$1
  shift
  rc=0
  "$daypick" "$@" >"$work/out" 2>"$work/err.log" || rc=$?
  [[ $rc == 2 && $(wc -l <"$work/err.log") == 1 && -z $(cat "$work/out") ]] ||
    fail "daypick $*: exit $rc, $(wc -l <"$work/err.log") error lines"
  LC_ALL=C grep -q '[[:cntrl:]]' "$work/err.log" && fail "daypick: a control character reached the terminal"
  (($(wc -c <"$work/err.log") < 300)) || fail "daypick: the value was echoed whole"
  grep -q -F -- "$fragment" "$work/err.log" || fail "daypick: '$(cat "$work/err.log")' lacks '$fragment'"
  echo "ok: exit 2, $(cat "$work/err.log")"
}
bad "--day '' is empty" --day ''
bad "--date '' is empty" --date ''
bad "--screenshot '' is empty" --screenshot ''
bad "--trace '' is empty" --trace ''
bad "--timeout '86401'" --timeout 86401
bad "--extra-button is not supported" --extra-button Later
bad "or year-month-day (1994-12-25)" --date 08-03-2027
bad "--date 'x\\e[2J\\a\\r\\ny'" --date $'x\e[2J\a\r\ny'
bad "--day '$(printf '9%.0s' {1..60})...'" --day "$(printf '9%.0s' {1..100000})"

# The captions reach a rendered picture too.
"$daypick" --date 3/8/2027 --screenshot "$work/plain.png"
"$daypick" --date 3/8/2027 --ok-label _Yes --screenshot "$work/yes.png"
cmp -s "$work/plain.png" "$work/yes.png" && fail "--ok-label _Yes: the picture is the same"
echo "ok: --ok-label _Yes changes the rendered picture"
echo "e2e_cli passed"
