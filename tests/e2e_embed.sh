#!/usr/bin/env bash
# The library inside a caller's process, under Xvfb: what a pick leaves of the caller's
# environment, locale and X error handlers, and a second pick() from another thread while the
# first is open; a pick's deadline gone with that pick.
set -euo pipefail
caller=$1
forms=$2
source "$(dirname "$0")/xvfb.sh"
for mode in env threads deadline; do
  echo "--- $mode"
  "$caller" "$forms" "$mode" || fail "caller_env $mode"
done
echo "embed test passed"
