# Shared by the start-up benchmarks: sourced after `set -euo pipefail` with $me (the script's
# name, for its messages) set. Makes the work folder $work, starts Xvfb -noreset on a free
# display with the screen "${xvfb_screen:-1280x1024x24}", exports DISPLAY, and removes both on
# exit; kill what you start by adding its pid to $pids.
work=$(mktemp -d)
pids=""
bench_cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap bench_cleanup EXIT
Xvfb -displayfd 3 -noreset -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
pids="$pids $!"
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "$me: Xvfb did not start" >&2; exit 2; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
