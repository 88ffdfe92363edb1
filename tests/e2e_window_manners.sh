#!/usr/bin/env bash
# End to end: what the daypick command's window tells the window manager, read back with
# xprop: a dialog's window type, and a position in its size hints only when --geometry gives
# one (then the window stands there, offsets from the right and bottom edges as well).
#   e2e_window_manners.sh DAYPICK
# Exits 77 (skipped) when Xvfb, xdotool or xprop is missing.
set -euo pipefail
daypick=$1
if ! command -v xprop >/dev/null; then
  echo "SKIPPED: xprop is not installed (Debian package x11-utils; see scripts/deps)"
  exit 77
fi
source "$(dirname "$0")/xvfb.sh"

# One row a run: the name | daypick's arguments | the location xprop shows ("none": no
# position in the hints) | the window's place on the 800x600 screen ("any": the server's).
rows=$(cat <<'ROWS'
no geometry         |                                 | none    | any
size only           | --geometry 500x400              | none    | any
a position          | --geometry +30+40               | 30, 40  | 30,40
size and position   | --geometry 500x400+0+0          | 0, 0    | 0,0
from right, bottom  | --geometry 500x400-10-20        | 290, 180 | 290,180
ROWS
)

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }
while IFS='|' read -r name args location place; do
  name=$(trim "$name") location=$(trim "$location") place=$(trim "$place")
  # shellcheck disable=SC2086  # the arguments are words
  "$daypick" --timeout 20 $args >"$work/out" 2>"$work/daypick.log" &
  dp=$!
  pids="$pids $dp"
  find_window() { win=$(xdotool search --onlyvisible --name '^Daypick' 2>/dev/null | head -n1) && [[ -n $win ]]; }
  wait_for 10 "the picker's window ($name)" find_window
  props=$(xprop -id "$win" _NET_WM_WINDOW_TYPE WM_NORMAL_HINTS)
  echo "$props" >"$work/xprop.log"
  grep -qxF "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" <<<"$props" ||
    fail "$name: the window is no dialog: $props"
  if [[ $location == none ]]; then
    ! grep -qE "(user|program) specified location" <<<"$props" ||
      fail "$name: the hints claim a position: $props"
  else
    grep -qF "user specified location: $location" <<<"$props" ||
      fail "$name: no user specified location $location: $props"
    got=$(xdotool getwindowgeometry "$win" | sed -n 's/^ *Position: \([0-9-]*,[0-9-]*\).*/\1/p')
    [[ $got == "$place" ]] || fail "$name: the window stands at $got, not $place"
  fi
  echo "ok: $name:$(grep -F location <<<"$props" | tr -s '\t' ' ' || echo ' no location')"
  kill "$dp"
  wait "$dp" 2>/dev/null || true
done <<<"$rows"
echo "the picker's window is a dialog, placed only when asked"
