#!/usr/bin/env bash
# End to end: the display services dying under the picker, each at its moment, and the end
# that must follow within a bound (never a hang, never the user's Cancel). One table, one loop.
#   e2e_display_deaths.sh DAYPICK DAYPICK_DEMO CALLER_STARTS FORM_DIR
# Wayland rows run headless sway (as root: as the user DAYPICK_WAYLAND_USER, nobody when unset)
# and are skipped when it cannot run; exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
daypick=$1
demo=$2
caller=$3
forms=$4
source "$(dirname "$0")/xvfb.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Wayland: can sway run here, and as whom.
as=()
wayland_skip=""
if ! command -v sway >/dev/null || ! command -v swaymsg >/dev/null; then
  wayland_skip="sway is not installed"
elif ((EUID == 0)); then
  user=${DAYPICK_WAYLAND_USER:-nobody}
  if [[ -z $user ]] || ! id "$user" >/dev/null 2>&1; then
    wayland_skip="running as root without an unprivileged user"
  else
    # Without the suite's clock library: preloaded (the faketime legs), it cannot open its
    # root's semaphore as the other user, and the compositor keeps the real clock in any case.
    as=(env -u LD_PRELOAD runuser -u "$user" --)
    "${as[@]}" test -x "$daypick" || wayland_skip="the user $user cannot run $daypick"
  fi
fi

# Starts headless sway; its pid in $sway (the compositor itself), its display in $wayland.
start_sway() {
  run=$(mktemp -d)
  ((EUID == 0)) && chown "$user" "$run"
  chmod 700 "$run"
  wenv=(env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run")
  [[ -n ${ASAN_OPTIONS:-} ]] && wenv+=(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0")
  "${as[@]}" "${wenv[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c /dev/null >"$run/sway.log" 2>&1 &
  local launcher=$!
  pids="$pids $launcher"
  local sock="" ipc=""
  for _ in $(seq 100); do
    sock=$(ls "$run"/wayland-* 2>/dev/null | grep -v lock | head -n1 || true)
    ipc=$(ls "$run"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
    [[ -n $sock && -n $ipc ]] && break
    sleep 0.1
  done
  [[ -n $sock && -n $ipc ]] || fail "sway did not start: $(cat "$run/sway.log")"
  wayland=$(basename "$sock")
  sway_ipc=$ipc
  # runuser stays as sway's parent: the compositor is its child.
  sway=$( ((EUID == 0)) && pgrep -P "$launcher" -x sway || echo "$launcher")
  pids="$pids $sway"
}
shown_on_sway() {
  "${as[@]}" swaymsg -s "$sway_ipc" -t get_tree 2>/dev/null |
    grep -A12 '"name": "Daypick' | grep -q '"visible": true'
}

# Starts Xvfb of its own for a row that kills it; its display in $xdisplay, its pid in $xpid.
start_own_xvfb() {
  rm -f "$work/own-display"
  Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/own-display" 2>>"$work/own-xvfb.log" &
  xpid=$!
  pids="$pids $xpid"
  wait_for 10 "the second Xvfb" test -s "$work/own-display"
  xdisplay=":$(head -n1 "$work/own-display")"
}
x_window() { DISPLAY=$xdisplay xdotool search --onlyvisible --name '^Daypick' >/dev/null 2>&1; }

# Runs one row: starts the program, brings the death about, and waits at most `bound` seconds
# for its end (counted from the death). Leaves the code in $rc (hung: it did not end), the time
# in $ms, standard error in $work/err.log.
run_row() {
  local kind=$1 act=$2 bound=$3 p
  : >"$work/err.log"
  case $kind in
    wayland)
      start_sway
      "${as[@]}" "${wenv[@]}" WAYLAND_DISPLAY="$wayland" "$daypick" --date 1/31/2001 \
        >"$work/out" 2>"$work/err.log" &
      p=$! ;;
    x11:*)
      start_own_xvfb
      local prog=$daypick args=(--date 1/31/2001)
      [[ $kind == x11:demo ]] && { prog=$demo; args=(); }
      DISPLAY=$xdisplay "$prog" "${args[@]}" >"$work/out" 2>"$work/err.log" &
      p=$! ;;
    library:*)
      local shown_on=${kind#library:}
      [[ $shown_on == DISPLAY ]] && shown_on=$DISPLAY
      "$caller" "$forms" "$shown_on" >"$work/out" 2>"$work/err.log" &
      p=$! ;;
  esac
  pids="$pids $p"
  case $act in
    kill-compositor-shown)
      wait_for 20 "the picker on Wayland" shown_on_sway
      kill -KILL "$sway" ;;
    kill-compositor-after:*)
      sleep "${act#kill-compositor-after:}"
      kill -KILL "$sway" ;;
    segv-compositor-gone | segv-compositor-there)
      # A crash (sent, so that it comes at a known moment) while the picker is shown, with
      # the compositor killed under it first or still there. Stopped meanwhile, the picker
      # finds both when it goes on.
      wait_for 20 "the picker on Wayland" shown_on_sway
      local t=$p
      ((EUID == 0)) && t=$(pgrep -P "$p" -x daypick)
      kill -STOP "$t"
      if [[ $act == segv-compositor-gone ]]; then
        kill -KILL "$sway"
        for _ in $(seq 100); do kill -0 "$sway" 2>/dev/null || break; sleep 0.02; done
      fi
      kill -SEGV "$t"
      kill -CONT "$t"
      # runuser stops itself when its child stops.
      [[ $t == "$p" ]] || kill -CONT "$p" ;;
    sigterm-then-server-gone)
      # The signal and the server's exit reach the picker together, the signal first: a
      # logout. Stopped meanwhile, it finds both when it goes on.
      wait_for 10 "the picker's window" x_window
      kill -STOP "$p"
      kill -TERM "$p"
      kill -TERM "$xpid"
      wait "$xpid" 2>/dev/null || true
      kill -CONT "$p" ;;
    none) ;;
  esac
  local t0 end
  t0=$(date +%s%N)
  end=$((t0 + bound * 1000000000))
  while kill -0 "$p" 2>/dev/null && (($(date +%s%N) < end)); do sleep 0.02; done
  ms=$((($(date +%s%N) - t0) / 1000000))
  rc=0
  if kill -0 "$p" 2>/dev/null; then
    kill -KILL "$p" 2>/dev/null || true
    ((EUID == 0)) && [[ $kind == wayland ]] && pkill -KILL -P "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    rc=hung
  else
    wait "$p" || rc=$?
  fi
  [[ $kind == wayland ]] && { kill "$sway" 2>/dev/null || true; rm -rf "$run"; }
  [[ $kind == x11:* ]] && { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; }
  return 0
}

failures=0
# name | program | death | bound (s) | exit | stderr lines (- : any) | a fragment of stderr
# A compositor killed 40 to 60 ms into the start dies inside SDL's own Wayland set-up: each of
# those moments runs several times, for the start lost at every step of it.
while IFS='|' read -r name kind act bound code lines fragment; do
  [[ -z $name || $name == \#* ]] && continue
  for f in name kind act bound code lines fragment; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  if [[ $kind == wayland && -n $wayland_skip ]]; then
    echo "skipped: $name: $wayland_skip"
    continue
  fi
  run_row "$kind" "$act" "$bound" </dev/null
  got_lines=$(wc -l <"$work/err.log")
  ok=1
  [[ $rc == "$code" ]] || ok=0
  [[ $lines == - || $got_lines == "$lines" ]] || ok=0
  [[ -z $fragment ]] || grep -q -- "$fragment" "$work/err.log" || ok=0
  seen="exit $rc in ${ms} ms, stderr $got_lines line(s): $(head -c 300 "$work/err.log" | tr '\n' ' ')"
  if ((ok)); then
    echo "ok: $name: $seen"
  else
    echo "FAIL: $name: $seen; expected exit $code within ${bound}s, $lines line(s) '$fragment'"
    cat "$work/out"
    failures=$((failures + 1))
  fi
done <<'TABLE'
compositor-killed-shown    |wayland  |kill-compositor-shown      |3 |3  |1|Wayland display
compositor-killed-40ms-1  |wayland  |kill-compositor-after:0.040|3 |3  |1|Wayland display
compositor-killed-40ms-2  |wayland  |kill-compositor-after:0.040|3 |3  |1|Wayland display
compositor-killed-40ms-3  |wayland  |kill-compositor-after:0.040|3 |3  |1|Wayland display
compositor-killed-45ms-1  |wayland  |kill-compositor-after:0.045|3 |3  |1|Wayland display
compositor-killed-45ms-2  |wayland  |kill-compositor-after:0.045|3 |3  |1|Wayland display
compositor-killed-45ms-3  |wayland  |kill-compositor-after:0.045|3 |3  |1|Wayland display
compositor-killed-50ms-1  |wayland  |kill-compositor-after:0.050|3 |3  |1|Wayland display
compositor-killed-50ms-2  |wayland  |kill-compositor-after:0.050|3 |3  |1|Wayland display
compositor-killed-50ms-3  |wayland  |kill-compositor-after:0.050|3 |3  |1|Wayland display
compositor-killed-55ms-1  |wayland  |kill-compositor-after:0.055|3 |3  |1|Wayland display
compositor-killed-55ms-2  |wayland  |kill-compositor-after:0.055|3 |3  |1|Wayland display
compositor-killed-55ms-3  |wayland  |kill-compositor-after:0.055|3 |3  |1|Wayland display
compositor-killed-60ms-1  |wayland  |kill-compositor-after:0.060|3 |3  |1|Wayland display
compositor-killed-60ms-2  |wayland  |kill-compositor-after:0.060|3 |3  |1|Wayland display
compositor-killed-60ms-3  |wayland  |kill-compositor-after:0.060|3 |3  |1|Wayland display
compositor-killed-150ms    |wayland  |kill-compositor-after:0.15 |3 |3  |1|
segv-compositor-gone       |wayland  |segv-compositor-gone       |3 |3  |1|Wayland display
segv-compositor-there      |wayland  |segv-compositor-there      |3 |139|-|
sigterm-then-x-gone        |x11:picker|sigterm-then-server-gone  |2 |143|0|
sigterm-then-x-gone-demo   |x11:demo |sigterm-then-server-gone   |2 |143|0|
library-starts-given-up    |library:DISPLAY|none                |20|0  |0|
library-exit-while-starting|library:-|none                       |10|0  |0|
TABLE
((failures == 0)) || fail "$failures row(s) failed"
echo "e2e_display_deaths passed"
