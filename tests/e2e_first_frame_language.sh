#!/usr/bin/env bash
# daypick-demo --first-frame-exit under Xvfb in each language: it opens the picker with the
# Calendar button's own hot key (Alt+C in English, Alt+K in German, Alt+ל in Hebrew: a letter no
# US key types, sent whole), prints the milliseconds to
# the picker's first frame and ends with 0 (a key the translated form lacks would leave it
# waiting, ended by the timeout here). The milliseconds are written as the locale writes numbers.
#   e2e_first_frame_language.sh DAYPICK_DEMO LOCPATH
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
demo=$1
export LOCPATH=$2
source "$(dirname "$0")/xvfb.sh"
for loc in C de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8 ja_JP.UTF-8 he_IL.UTF-8; do
  rc=0
  LC_ALL=$loc timeout 60 "$demo" --first-frame-exit >"$work/out" 2>"$work/err.log" || rc=$?
  [[ $rc == 0 ]] || fail "$loc: exit $rc, output '$(cat "$work/out")'"
  grep -qE '^first frame [0-9.,]+ ms$' "$work/out" || fail "$loc: printed '$(cat "$work/out")'"
  echo "ok: $loc: $(cat "$work/out")"
done
echo "first-frame test passed in every language"
