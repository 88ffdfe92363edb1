#!/usr/bin/env bash
# Start-up against zenity, yad and a bare SDL program: milliseconds from process start to the
# first complete frame of a calendar in a window, and peak resident memory, under one Xvfb.
#   bench/startup.sh [BUILD_DIR] [RUNS] [PROGRAM...]   (defaults: build/release, 21, all)
# PROGRAM: demo, daypick, bare, zenity, yad. Ours are daypick-demo --first-frame-exit ("demo":
# the picker over the demonstration form; it ends after its first frame is on the screen) and
# the command-line picker alone ("daypick"); "bare" is bench/bare_sdl, a plain SDL2 + SDL_ttf
# program drawing a month, the floor. zenity, yad, daypick and bare are ended by SIGTERM once
# their window has been still for the quiet spell. All of them are timed the same
# way by first_frame (the last screen update before a quiet spell, seen through X's Damage
# events) and measured by /usr/bin/time -f %M. One untimed round warms the caches, then RUNS
# rounds run round-robin. Xvfb runs with -noreset, so that GTK's cached GL probe survives
# between clients, as it does on a desktop. With valgrind installed (and STARTUP_NO_VALGRIND
# unset), each program also runs once under callgrind for the instructions it executes to its
# first frame, a figure that a busy machine does not disturb. STARTUP_SUMMARY=FILE also writes
# "program frame_ms peak_kib" (the medians) to FILE, for bench/run.
set -euo pipefail

build=${1:-build/release}
runs=${2:-21}
shift $(($# < 2 ? $# : 2))
programs=("$@")
((${#programs[@]})) || programs=(demo daypick bare zenity yad)
demo=$build/apps/daypick-demo
picker=$build/apps/daypick
bare=$build/bench/bare_sdl
ff=$build/bench/first_frame
quiet_ms=400

needed=(Xvfb /usr/bin/time "$ff")
for p in "${programs[@]}"; do
  case $p in
    demo) needed+=("$demo") ;;
    daypick) needed+=("$picker") ;;
    bare) needed+=("$bare") ;;
    zenity | yad) needed+=("$p") ;;
    *) echo "startup.sh: unknown program $p (demo, daypick, bare, zenity, yad)" >&2; exit 2 ;;
  esac
done
for tool in "${needed[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "startup.sh: $tool is missing (apt-get install xvfb zenity yad time; build $build first)" >&2
    exit 2
  fi
done

me=startup.sh
source "$(dirname "$0")/xvfb.sh"

command_of() {
  case $1 in
    demo) echo "$demo --first-frame-exit" ;;
    daypick) echo "$picker --date 12/25/1994" ;;
    bare) echo "$bare --wait" ;;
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
  if [[ $name == demo ]]; then grep -m1 '^first frame' <<<"$out" | cut -d' ' -f3 >>"$work/own"; fi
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

has() { [[ " ${programs[*]} " == *" $1 "* ]]; }
# The ratio of program $1's median in column $3 to program $2's.
ratio() { awk -v a="$(median "$work/$1" "$3")" -v b="$(median "$work/$2" "$3")" 'BEGIN{printf "%.2f", a/b}'; }
echo "Start-up under Xvfb -noreset, $runs interleaved runs each, medians (min..max)"
cols=()
for r in zenity bare; do has $r && cols+=("$r"); done
printf '%-9s %22s %14s' program "first frame ms" "peak RSS MiB"
for r in "${cols[@]}"; do printf ' %12s %12s' "time/$r" "mem/$r"; done
echo
for p in "${programs[@]}"; do
  f=$(median "$work/$p" 1)
  m=$(median "$work/$p" 2)
  printf '%-9s %8.1f (%5.1f..%5.1f) %14.2f' "$p" "$f" "$(lowest "$work/$p" 1)" \
    "$(highest "$work/$p" 1)" "$(awk -v m="$m" 'BEGIN{print m/1024}')"
  for r in "${cols[@]}"; do printf ' %12s %12s' "$(ratio "$p" "$r" 1)" "$(ratio "$p" "$r" 2)"; done
  echo
done
if has demo; then
  echo "daypick-demo's own count, from main() to its first frame presented: $(median "$work/own" 1) ms"
fi
if [[ -n ${STARTUP_SUMMARY:-} ]]; then
  for p in "${programs[@]}"; do echo "$p $(median "$work/$p" 1) $(median "$work/$p" 2)"; done >"$STARTUP_SUMMARY"
fi
if command -v valgrind >/dev/null && [[ -z ${STARTUP_NO_VALGRIND:-} ]]; then
  for p in "${programs[@]}"; do
    n=$(instructions "$p")
    [[ -n $n ]] && printf '%-9s %6.1f M instructions to the first frame\n' "$p" \
      "$(awk -v n="$n" 'BEGIN{print n/1e6}')"
  done
fi
if has daypick && has bare; then
  awk -v t="$(ratio daypick bare 1)" -v m="$(ratio daypick bare 2)" 'BEGIN{
    printf "goal: the picker against the bare program: first frame <= 1.0 x: %s (%.2f); peak memory <= 1.10 x: %s (%.2f)\n",
      (t <= 1.0 ? "met" : "missed"), t, (m <= 1.10 ? "met" : "missed"), m }'
fi
if has demo && has zenity; then
  awk -v t="$(ratio demo zenity 1)" -v m="$(ratio demo zenity 2)" 'BEGIN{
    printf "goal: the demonstration against zenity: first frame <= 0.25 x: %s (%.2f); memory <= 0.25 x: %s (%.2f)\n",
      (t <= 0.25 ? "met" : "missed"), t, (m <= 0.25 ? "met" : "missed"), m }'
fi
