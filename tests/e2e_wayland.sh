#!/usr/bin/env bash
# End to end: the daypick command on a Wayland compositor without XWayland (headless sway).
#   e2e_wayland.sh DAYPICK
# sway refuses to run as root: as root the test runs sway and daypick as the unprivileged user
# named by DAYPICK_WAYLAND_USER (nobody when unset), and is skipped (77) when there is no such
# user or it cannot run the program where it is; it is skipped too when sway is missing.
set -euo pipefail
daypick=$1
command -v sway >/dev/null && command -v swaymsg >/dev/null ||
  { echo "SKIPPED: sway is not installed"; exit 77; }
as=()
if ((EUID == 0)); then
  user=${DAYPICK_WAYLAND_USER:-nobody}
  [[ -n $user ]] && id "$user" >/dev/null 2>&1 ||
    { echo "SKIPPED: running as root; set DAYPICK_WAYLAND_USER to an unprivileged user"; exit 77; }
  # Without the suite's clock library: preloaded (the faketime legs), it cannot open its
  # root's semaphore as the other user, and the compositor keeps the real clock in any case.
  as=(env -u LD_PRELOAD runuser -u "$user" --)
  "${as[@]}" test -x "$daypick" ||
    { echo "SKIPPED: the user $user cannot run $daypick"; exit 77; }
fi
run=$(mktemp -d)
((EUID == 0)) && chown "$user" "$run"
chmod 700 "$run"
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$run"/*.log; do [[ -f $f ]] && { echo "--- $(basename "$f")"; tail -20 "$f"; }; done
  exit 1
}
# A clean environment: no X display, so nothing can fall back to XWayland or X11.
wenv=(env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run")
# Under the sanitizers: the GL and Wayland libraries that SDL loads and unloads on this path
# leave allocations that no suppression can name once they are unloaded; leaks are looked for
# everywhere else.
[[ -n ${ASAN_OPTIONS:-} ]] && wenv+=(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0")
"${as[@]}" "${wenv[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c /dev/null >"$run/sway.log" 2>&1 &
pids="$pids $!"
for _ in $(seq 100); do
  sock=$(ls "$run"/wayland-* 2>/dev/null | grep -v lock | head -n1 || true)
  ipc=$(ls "$run"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  [[ -n $sock && -n $ipc ]] && break
  sleep 0.1
done
[[ -n $sock && -n $ipc ]] || fail "sway did not start"
wayland=$(basename "$sock")

# The picker shows: its window is in sway's tree, visible.
"${as[@]}" "${wenv[@]}" WAYLAND_DISPLAY="$wayland" "$daypick" --date 1/31/2001 \
  >"$run/out.log" 2>"$run/err.log" &
dp=$!
pids="$pids $dp"
shown=""
for _ in $(seq 100); do
  if "${as[@]}" swaymsg -s "$ipc" -t get_tree 2>/dev/null |
    grep -A12 '"name": "Daypick' | grep -q '"visible": true'; then
    shown=1
    break
  fi
  kill -0 "$dp" 2>/dev/null || break
  sleep 0.1
done
[[ -n $shown ]] || fail "the picker's window never showed on Wayland"
[[ ! -s $run/err.log ]] || fail "standard error while shown: $(cat "$run/err.log")"
echo "ok: the picker shows on Wayland without XWayland"
kill "$dp"
wait "$dp" 2>/dev/null || true

# Where no window surface can be had (the software path forced), it says so and ends.
rc=0
"${as[@]}" "${wenv[@]}" WAYLAND_DISPLAY="$wayland" SDL_FRAMEBUFFER_ACCELERATION=0 \
  timeout 20 "$daypick" >"$run/out.log" 2>"$run/err.log" || rc=$?
[[ $rc == 3 && $(wc -l <"$run/err.log") == 1 && ! -s $run/out.log ]] &&
  grep -q "cannot be drawn" "$run/err.log" ||
  fail "no window surface: exit $rc, stderr '$(cat "$run/err.log")'; expected 3 and one line"
echo "ok: no window surface: exit 3, $(cat "$run/err.log")"
