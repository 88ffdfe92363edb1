#!/usr/bin/env bash
# The pictures --screenshot renders, byte for byte against the reference files beside this
# script: the picker at several dates and scales, and the demonstration form. A difference
# leaves NAME_err.png in OUT_DIR to look at. With UPDATE=1 (and CI unset) the references are
# written anew instead, for a change that is meant to alter the pictures.
#   screenshots_check.sh DAYPICK DAYPICK_DEMO OUT_DIR
set -euo pipefail
daypick=$1 demo=$2 out=$3
refs=$(dirname "$0")/screenshots
mkdir -p "$out"
# The demonstration form shows today: the pictures are of one pinned day.
export LC_ALL=C TZ=UTC DAYPICK_TODAY=2026-12-25

# name, then the program's arguments.
cases=(
  "picker_12-25-1994_x1 $daypick --date 12/25/1994 --scale 1"
  "picker_2-29-2000_x1 $daypick --date 2/29/2000 --scale 1"
  "picker_9-1-2026_x1 $daypick --date 9/1/2026 --scale 1"
  "picker_7-4-1776_x2 $daypick --date 7/4/1776 --scale 2"
  "picker_weeks_12-28-2026_x1 $daypick --date 12/28/2026 --first-weekday sunday --show-weeks --scale 1"
  "picker_weeks_monday_1-3-2027_x1 $daypick --date 1/3/2027 --first-weekday monday --show-weeks --scale 1"
  "demo_x1 $demo --scale 1"
)
failed=0
for c in "${cases[@]}"; do
  read -r name cmd <<<"$c"
  png=$out/$name.png
  # shellcheck disable=SC2086
  $cmd --screenshot "$png"
  if [[ ${UPDATE:-} == 1 && -z ${CI:-} ]]; then
    cp "$png" "$refs/$name.png"
    echo "updated: $refs/$name.png"
  elif [[ ! -f $refs/$name.png ]]; then
    echo "FAIL: no reference $refs/$name.png (UPDATE=1 writes it)" >&2
    failed=1
  elif ! cmp -s "$png" "$refs/$name.png"; then
    mv "$png" "$out/${name}_err.png"
    echo "FAIL: $name differs from $refs/$name.png; see $out/${name}_err.png" >&2
    failed=1
  else
    echo "ok: $name"
  fi
done
exit "$failed"
