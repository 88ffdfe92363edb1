#!/usr/bin/env bash
# The library found through a relative LD_LIBRARY_PATH by a caller that changes folder before
# it picks (caller_chdir): into a folder holding planted modules at the library's relative
# module paths (lib/daypick/libdaypick-window.so, libdaypick-terminal.so, forms/DAYPICK.so).
# The planted code must never run: the library looks for its modules in its own folder,
# resolved when it was loaded.
#   e2e_embed_chdir.sh CALLER LIBDAYPICK LIBDAYPICK_HOST PLANTED_MODULE
set -euo pipefail
caller=$1 embed=$2 host=$3 planted=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The caller's libraries, by the names it needs them under, in lib/ of its starting folder.
mkdir -p "$tmp/start/lib"
for so in "$embed" "$host"; do
  ln -s "$so" "$tmp/start/lib/$(basename "$so")"
done
# The folder it goes into: the planted modules where lib/ would lead from there.
mkdir -p "$tmp/there/lib/daypick/forms"
for f in daypick/libdaypick-window.so daypick/libdaypick-terminal.so daypick/forms/DAYPICK.so; do
  cp "$planted" "$tmp/there/lib/$f"
done
rc=0
(cd "$tmp/start" && env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH=lib "$caller" "$tmp/there") \
  || rc=$?
[[ ! -e $tmp/there/planted-code-ran ]] || fail "the planted code ran (exit $rc)"
((rc == 0)) || fail "caller_chdir exit $rc"
echo "embed chdir test passed"
