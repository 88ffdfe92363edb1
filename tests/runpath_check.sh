#!/usr/bin/env bash
# Fails when a built program or library has an empty or relative entry in its RUNPATH or RPATH:
# the loader reads an empty entry as the current folder, so a library planted wherever the
# program is started would be loaded.
#   runpath_check.sh FILE...
set -euo pipefail
command -v readelf >/dev/null || { echo "SKIPPED: readelf is missing (binutils)"; exit 77; }
bad=0
for f in "$@"; do
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  if [[ -z $paths ]]; then
    echo "ok: $f: no RUNPATH"
    continue
  fi
  this=0 i=0 rest="$paths:"
  while [[ -n $rest ]]; do
    e=${rest%%:*}
    rest=${rest#*:}
    i=$((i + 1))
    if [[ -z $e || ($e != /* && $e != '$ORIGIN'*) ]]; then
      echo "FAIL: $f: RUNPATH [$paths] has entry $i '$e'"
      this=1
    fi
  done
  ((this)) && bad=1 || echo "ok: $f: [$paths]"
done
exit $bad
