#!/usr/bin/env bash
# A window module cut short (an interrupted copy or install) is refused with one line naming
# it and exit code 3, never a SIGBUS. The library and the module are copied, in the same
# places relative to each other, beside a copy of the module cut to a few sizes.
#   e2e_module_cut.sh DAYPICK LIBDAYPICK WINDOW_MODULE FORM_DIR
set -euo pipefail
# Under the sanitizers standard error is the program's own: no report of suppressions used.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
daypick=$1 lib=$2 module=$3 forms=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
libdir=$(dirname "$(readlink -f "$lib")")
rel=$(realpath --relative-to="$libdir" "$module")
cp -a "$libdir"/libdaypick.so* "$work/"
mkdir -p "$work/$(dirname "$rel")"
size=$(stat -c %s "$module")
failed=0
for cut in 20000 $((size / 2)) $((size - 1)); do
  head -c "$cut" "$module" >"$work/$rel"
  rc=0
  LD_LIBRARY_PATH=$work "$daypick" --form-path "$forms" --date 12/25/1994 \
    --screenshot "$work/s.png" >"$work/out" 2>"$work/err" || rc=$?
  lines=$(wc -l <"$work/err")
  echo "cut to $cut bytes: exit $rc: $(cat "$work/err")"
  if [[ $rc != 3 || $lines != 1 ]] || ! grep -q "cut short" "$work/err" || [[ -s $work/out ]]; then
    echo "FAIL: expected exit 3 and one line saying the module is cut short"
    failed=1
  fi
done
# The whole module, in the same place, still loads.
cp "$module" "$work/$rel"
LD_LIBRARY_PATH=$work "$daypick" --form-path "$forms" --date 12/25/1994 --screenshot "$work/s.png" ||
  { echo "FAIL: the whole module copied beside the library does not load"; failed=1; }
((failed == 0)) && echo "module cut test passed"
exit $failed
