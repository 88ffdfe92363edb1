#!/usr/bin/env bash
# The message catalogs in step with the code: the template of each form module made afresh
# from its stored layout and its methods (scripts/po_extract), and those of the programs and
# of the desktop (the host library) from their sources, are the ones in po/, and every
# language's catalog translates each of its texts, with no untranslated or fuzzy entry.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
check() {
  local module=$1 layout=$2
  shift 2
  "$src/scripts/po_extract" "$layout" "$@" >"$work/$module.pot"
  diff -u "$src/po/$module/$module.pot" "$work/$module.pot" >"$work/diff" ||
    { cat "$work/diff"; fail "po/$module/$module.pot is not in step (run scripts/po_extract)"; }
  for po in "$src/po/$module"/*.po; do
    msgcmp "$po" "$work/$module.pot" 2>"$work/cmp" || { cat "$work/cmp"; fail "$po lacks texts"; }
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)
    [[ $stats != *untranslated* && $stats != *fuzzy* ]] || fail "$po: $stats"
    echo "ok: $po: $stats"
  done
}
check DAYPICK "$src/picker/DAYPICK.json" "$src"/picker/*.cpp "$src"/picker/*.h
check DaypickDemo "$src/demo/DaypickDemo.json" "$src"/demo/*.cpp "$src"/demo/*.h
check daypick - "$src"/apps/*.cpp "$src"/apps/*.h
check libdaypick-host - "$src"/host/*.cpp "$src"/host/*.h "$src"/host/parts/*.h "$src"/embed/*.cpp \
  "$src"/backends/*/*.cpp "$src"/paint/*.cpp
echo "catalogs in step and complete"
