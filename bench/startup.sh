#!/usr/bin/env bash
# Start-up against zenity and yad: milliseconds from process start to the first complete frame
# of a calendar in a window, and peak resident memory, under one Xvfb.
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 21)
# Ours is daypick-demo --first-frame-exit (the picker over the demonstration form; it ends after
# its first frame is on the screen); theirs are `zenity --calendar` and `yad --calendar`, ended
# by SIGTERM once their window has been still for the quiet spell. All three are timed the same
# way by first_frame (the last screen update before a quiet spell, seen through X's Damage
# events) and measured by /usr/bin/time -f %M. One untimed round warms the caches, then RUNS
# rounds run round-robin. Xvfb runs with -noreset, so that GTK's cached GL probe survives
# between clients, as it does on a desktop. With valgrind installed, each program also runs
# once under callgrind for the instructions it executes to its first frame, a figure that a
# busy machine does not disturb.
set -euo pipefail

build=${1:-build/release}
runs=${2:-21}
demo=$build/apps/daypick-demo
ff=$build/bench/first_frame
quiet_ms=400

for tool in Xvfb zenity yad /usr/bin/time "$demo" "$ff"; do
  if ! command -v "$tool" >/dev/null; then
    echo "startup.sh: $tool is missing (apt-get install xvfb zenity yad time; build $build first)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

programs=(daypick zenity yad)
command_of() {
  case $1 in
    daypick) echo "$demo --first-frame-exit" ;;
    zenity) echo "zenity --calendar" ;;
    yad) echo "yad --calendar" ;;
  esac
}

# One run: "frame_ms peak_kib" appended to $work/<name> (and ours' own figure to $work/own).
measure() {
  local name=$1 keep=$2 out frame mem
  # shellcheck disable=SC2046
  out=$("$ff" --quiet "$quiet_ms" --timeout 15000 -- /usr/bin/time -f %M -o "$work/mem" \
    $(command_of "$name") 2>>"$work/stderr.log") || { echo "startup.sh: $name gave no frame" >&2; return 1; }
  frame=$(tail -n1 <<<"$out" | cut -d' ' -f1)
  mem=$(tail -n1 "$work/mem")
  ((keep)) || return 0
  echo "$frame $mem" >>"$work/$name"
  if [[ $name == daypick ]]; then grep -m1 '^first frame' <<<"$out" | cut -d' ' -f3 >>"$work/own"; fi
}

for p in "${programs[@]}"; do measure "$p" 0; done
for ((i = 1; i <= runs; i++)); do
  for p in "${programs[@]}"; do measure "$p" 1; done
done

# Instructions of the process that drew, to its first frame (a forked child writes a file of
# its own; the drawing process has the largest count).
instructions() {
  rm -f "$work"/cg.*
  # shellcheck disable=SC2046
  "$ff" --quiet 10000 --timeout 240000 -- valgrind --tool=callgrind \
    --callgrind-out-file="$work/cg.%p" $(command_of "$1") >/dev/null 2>>"$work/stderr.log" || true
  grep -h '^summary:' "$work"/cg.* 2>/dev/null | awk '{print $2}' | sort -n | tail -n1
}

# The median of column $2 of file $1 (the middle value; the mean of the two for an even count).
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR]=$c} END{m=int((NR+1)/2); print (NR%2 ? v[m] : (v[m]+v[m+1])/2)}'; }
lowest() { sort -n -k"$2" "$1" | head -n1 | awk -v c="$2" '{print $c}'; }
highest() { sort -n -k"$2" "$1" | tail -n1 | awk -v c="$2" '{print $c}'; }

zf=$(median "$work/zenity" 1)
zm=$(median "$work/zenity" 2)
echo "Start-up under Xvfb -noreset, $runs interleaved runs each, medians (min..max)"
printf '%-9s %22s %14s %12s %12s\n' program "first frame ms" "peak RSS MiB" "time/zenity" "mem/zenity"
for p in "${programs[@]}"; do
  f=$(median "$work/$p" 1)
  m=$(median "$work/$p" 2)
  printf '%-9s %8.1f (%5.1f..%5.1f) %14.1f %12.2f %12.2f\n' "$p" "$f" "$(lowest "$work/$p" 1)" \
    "$(highest "$work/$p" 1)" "$(awk -v m="$m" 'BEGIN{print m/1024}')" \
    "$(awk -v a="$f" -v b="$zf" 'BEGIN{print a/b}')" "$(awk -v a="$m" -v b="$zm" 'BEGIN{print a/b}')"
done
echo "daypick's own count, from main() to its first frame presented: $(median "$work/own" 1) ms"
if command -v valgrind >/dev/null; then
  zi=$(instructions zenity)
  for p in "${programs[@]}"; do
    if [[ $p == zenity ]]; then n=$zi; else n=$(instructions "$p"); fi
    [[ -n $n && -n $zi ]] && printf '%-9s %6.1f M instructions to the first frame, %.2f of zenity\n' "$p" \
      "$(awk -v n="$n" 'BEGIN{print n/1e6}')" "$(awk -v a="$n" -v b="$zi" 'BEGIN{print a/b}')"
  done
fi
awk -v f="$(median "$work/daypick" 1)" -v m="$(median "$work/daypick" 2)" -v zf="$zf" -v zm="$zm" 'BEGIN{
  printf "goal: first frame <= 0.25 x zenity: %s (%.2f); memory <= 0.25 x zenity: %s (%.2f)\n",
    (f / zf <= 0.25 ? "met" : "missed"), f / zf, (m / zm <= 0.25 ? "met" : "missed"), m / zm }'
