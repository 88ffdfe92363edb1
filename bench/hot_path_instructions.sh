#!/usr/bin/env bash
# The hot paths of bench/run as instructions per call under callgrind: repeatable where wall
# time on a busy machine is not. For each build folder (Release, DAYPICK_BENCH=ON, with the
# benchmarks, the soak and the picker's form built), one row: the routed key, the focus move,
# PgDn with the redraw, the month change painted (the PgDn and the desktop's paint), and the
# soak's instructions per generated event.
#   bench/hot_path_instructions.sh BUILD [BUILD...]
# Each figure is the difference of two runs of different lengths, divided by the difference
# of their calls, so that the set-up before the timed loop does not count.
set -euo pipefail
(($#)) || { echo "usage: $0 BUILD [BUILD...]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The calls of FUNC in a callgrind file and the instructions spent inside them: "IR CALLS".
cost() {  # file func
  callgrind_annotate --tree=caller --inclusive=yes "$1" 2>/dev/null | python3 -c '
import re, sys
func, calls = sys.argv[1], 0
for line in sys.stdin:
    if "< " in line:
        m = re.search(r"\(([0-9,]+)x\)", line)
        if m: calls += int(m.group(1).replace(",", ""))
    elif "*  " in line:
        if func in line:
            print(line.split()[0].replace(",", ""), calls); break
        calls = 0
    elif not line.strip():
        calls = 0' "$2"
}

# Instructions per call of FUNC (collected only inside it) in a benchmark's timed loop.
per_call() {  # build program filter func
  local name=$2-$3-$4 t
  for t in 0.05 0.5; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$name-$t" "--toggle-collect=$4(*" \
      "$1/bench/$2" --benchmark_filter="^$3(/|\$)" --benchmark_min_time=$t \
      --benchmark_repetitions=1 >/dev/null 2>&1
  done
  read -r ir1 c1 < <(cost "$out/$name-0.05" "$4")
  read -r ir2 c2 < <(cost "$out/$name-0.5" "$4")
  echo $(((ir2 - ir1) / (c2 - c1)))
}

# The soak's instructions per event: two counts of events, the whole program.
soak_per_event() {  # build
  local n total=()
  for n in 20000 40000; do
    valgrind --tool=callgrind --callgrind-out-file="$out/soak-$n" \
      "$1/tests/soak/daypick-soak" --events $n --seconds 300 >/dev/null 2>&1
    total+=("$(grep -m1 -E '^(summary|totals):' "$out/soak-$n" | awk '{print $2}')")
  done
  echo $(((total[1] - total[0]) / 20000))
}

printf '%-28s %10s %10s %10s %12s %12s\n' build "key" "move" "PgDn" "month paint" "soak/event"
for b in "$@"; do
  key=$(per_call "$b" bench_host BM_RoutedKeyTypesIntoAField daypick::host::Host::process)
  move=$(per_call "$b" bench_host BM_MoveToBetweenTwoFields daypick::host::Form::moveTo)
  pgdn=$(per_call "$b" bench_picker BM_PgDnInADayCell daypick::host::Host::process)
  step=$(per_call "$b" bench_paint BM_MonthChangePaint daypick::host::Host::process)
  paint=$(per_call "$b" bench_paint BM_MonthChangePaint daypick::host::Painter::paintDesktop)
  printf '%-28s %10s %10s %10s %12s %12s\n' "$b" "$key" "$move" "$pgdn" "$((step + paint))" \
    "$(soak_per_event "$b")"
done
echo "(instructions per call; valgrind --tool=callgrind)"
