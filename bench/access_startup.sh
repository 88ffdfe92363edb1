#!/usr/bin/env bash
# What the accessibility bridge costs at start-up, under one Xvfb (-noreset) and a private
# session bus with the accessibility bus up, RUNS interleaved rounds, medians (min..max):
#   base    NO_AT_BRIDGE=1: the bridge never considered
#   none    no assistive technology running (IsEnabled false): the bridge is not loaded
#   reader  a reader running (IsEnabled true): the bridge starts after the first frame
# Each: milliseconds to the first complete frame (bench/first_frame) and peak RSS
# (/usr/bin/time); for the reader also the milliseconds from the start until an AT-SPI client
# hears the window (bench/access_seen.py).
#   bench/access_startup.sh [BUILD_DIR] [RUNS]   (defaults: build/release, 21)
set -euo pipefail
build=${1:-build/release}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
picker=$build/apps/daypick
ff=$build/bench/first_frame
py=/usr/bin/python3
for tool in Xvfb dbus-run-session /usr/bin/time "$ff" "$picker"; do
  command -v "$tool" >/dev/null || { echo "access_startup.sh: $tool is missing" >&2; exit 2; }
done

if [[ -z ${ACCESS_STARTUP_INNER:-} ]]; then
  work=$(mktemp -d)
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")" ACCESS_STARTUP_INNER=$work
  dbus-run-session -- "$0" "$build" "$runs" 2>"$work/session.log"
  exit
fi
work=$ACCESS_STARTUP_INNER

measure() {  # mode: "frame_ms peak_kib" appended to $work/<mode>
  local mode=$1 keep=$2 env=() out
  case $mode in
    base) env=(NO_AT_BRIDGE=1) ;;
    none) "$py" "$here/access_seen.py" --disable ;;
    reader) "$py" "$here/access_seen.py" --enable ;;
  esac
  out=$(env "${env[@]}" "$ff" --quiet 400 --timeout 15000 -- /usr/bin/time -f %M -o "$work/mem" \
    "$picker" --date 12/25/1994 2>>"$work/stderr.log")
  ((keep)) || return 0
  echo "$(tail -n1 <<<"$out" | cut -d' ' -f1) $(tail -n1 "$work/mem")" >>"$work/$mode"
  if [[ $mode == reader ]]; then
    "$py" "$here/access_seen.py" -- "$picker" --date 12/25/1994 >>"$work/seen" 2>>"$work/stderr.log"
  fi
}
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR]=$c} END{m=int((NR+1)/2); print (NR%2 ? v[m] : (v[m]+v[m+1])/2)}'; }
lowest() { sort -n -k"$2" "$1" | head -n1 | awk -v c="$2" '{print $c}'; }
highest() { sort -n -k"$2" "$1" | tail -n1 | awk -v c="$2" '{print $c}'; }

for m in base none reader; do measure "$m" 0; done
for ((i = 1; i <= runs; i++)); do for m in base none reader; do measure "$m" 1; done; done
"$py" "$here/access_seen.py" --disable
echo "The accessibility bridge at start-up: $runs interleaved runs each, medians (min..max)"
printf '%-7s %24s %22s\n' mode "first frame ms" "peak RSS MiB"
for m in base none reader; do
  printf '%-7s %8.1f (%5.1f..%5.1f) %8.2f (%5.2f..%5.2f)\n' "$m" "$(median "$work/$m" 1)" \
    "$(lowest "$work/$m" 1)" "$(highest "$work/$m" 1)" \
    "$(awk -v k="$(median "$work/$m" 2)" 'BEGIN{print k/1024}')" \
    "$(awk -v k="$(lowest "$work/$m" 2)" 'BEGIN{print k/1024}')" \
    "$(awk -v k="$(highest "$work/$m" 2)" 'BEGIN{print k/1024}')"
done
printf 'reader: an AT-SPI client hears the window %.1f ms after the start (%.1f..%.1f)\n' \
  "$(median "$work/seen" 1)" "$(lowest "$work/seen" 1)" "$(highest "$work/seen" 1)"
