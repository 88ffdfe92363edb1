#!/usr/bin/env bash
# --theme auto follows the desktop: the picker rendered with --screenshot is the dark picture
# or the light one (the stored reference) as GTK_THEME and the desktop portal's colour scheme
# say, and a session bus that is missing, silent or without a portal gives the light picture
# at once (each run is bounded by `timeout`, far above the fifth of a second it may ask).
#   e2e_theme_auto.sh DAYPICK
# Rows:
#   gtk-dark        GTK_THEME=Adwaita:dark, no bus                 dark
#   gtk-light       GTK_THEME=Adwaita, no bus                      light
#   no-bus          DBUS_SESSION_BUS_ADDRESS names nothing         light
#   silent-bus      a socket that accepts and never answers        light
#   bus-no-portal   a bus without a portal (none is started)       light
#   portal-dark     the portal's color-scheme 1 (ReadOne)          dark
#   portal-light    the portal's color-scheme 2                    light
#   portal-default  the portal's color-scheme 0 (no preference)    light
#   portal-read     1, from a portal that has only the older Read  dark
# Exits 77 (skipped) when dbus-daemon or python3's gi is missing.
set -euo pipefail
daypick=$1
here=$(dirname "$0")
py=/usr/bin/python3
command -v dbus-daemon >/dev/null || { echo "SKIPPED: dbus-daemon is missing (Debian package dbus)"; exit 77; }
"$py" -c 'import gi; from gi.repository import Gio' 2>/dev/null ||
  { echo "SKIPPED: python3-gi is missing"; exit 77; }
work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/helpers.log" >&2 2>/dev/null || true; exit 1; }
export LC_ALL=C TZ=UTC DAYPICK_TODAY=2026-12-25
unset GTK_THEME XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
light=$here/screenshots/picker_12-25-1994_x1.png
shot() {  # file, then env assignments
  local out=$1
  shift
  env "$@" timeout -k 1 5 "$daypick" --date 12/25/1994 --scale 1 --theme auto --screenshot "$out" ||
    fail "daypick --theme auto ($*) ended with $?"
}
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/none timeout 5 "$daypick" --date 12/25/1994 --scale 1 \
  --theme dark --screenshot "$work/dark.png"
cmp -s "$work/dark.png" "$light" && fail "the dark picture is the light one"

# Starts a helper that prints "ready" once it serves; its pid joins $pids.
start_helper() {  # fifo command...
  local fifo=$1 ready=""
  shift
  mkfifo "$fifo"
  "$@" >"$fifo" 2>>"$work/helpers.log" &
  pids="$pids $!"
  read -r -t 10 ready <"$fifo" || true
  [[ $ready == ready ]] || fail "helper $* did not start"
}
start_helper "$work/deaf.out" "$py" "$here/access/deaf_socket.py" "$work/deaf.sock"
# A bus of our own, and a portal on it per row.
dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
  3>"$work/bus.addr" 2>>"$work/helpers.log" &
pids="$pids $!"
for _ in $(seq 100); do [[ -s $work/bus.addr ]] && break; sleep 0.05; done
[[ -s $work/bus.addr ]] || fail "dbus-daemon did not start"
bus=$(head -n 1 "$work/bus.addr")

expect() {  # row, dark|light, env assignments
  local row=$1 want=$2
  shift 2
  shot "$work/$row.png" "$@"
  local ref=$light
  [[ $want == dark ]] && ref=$work/dark.png
  cmp -s "$work/$row.png" "$ref" || fail "$row: not the $want picture"
  echo "ok: $row gives $want"
}
none=DBUS_SESSION_BUS_ADDRESS=unix:path=$work/none
expect gtk-dark dark GTK_THEME=Adwaita:dark "$none"
expect gtk-light light GTK_THEME=Adwaita "$none"
expect no-bus light "$none"
expect silent-bus light "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/deaf.sock"
expect bus-no-portal light "DBUS_SESSION_BUS_ADDRESS=$bus"
for row in "portal-dark 1 dark" "portal-light 2 light" "portal-default 0 light" \
  "portal-read 1 dark read-only"; do
  read -r name scheme want how <<<"$row"
  DBUS_SESSION_BUS_ADDRESS=$bus start_helper "$work/$name.out" "$py" "$here/theme/fake_portal.py" \
    "$scheme" ${how:+"$how"}
  expect "$name" "$want" "DBUS_SESSION_BUS_ADDRESS=$bus"
  kill "${pids##* }"
  wait "${pids##* }" 2>/dev/null || true
  pids=${pids% *}
  # The name is free again before the next portal takes it.
  for _ in $(seq 100); do
    DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest org.freedesktop.DBus \
      --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
      org.freedesktop.portal.Desktop 2>/dev/null | grep -q false && break
    sleep 0.05
  done
done
echo "automatic theme test passed"
