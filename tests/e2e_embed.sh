#!/usr/bin/env bash
# The library inside a caller's process, under Xvfb: what a pick leaves of the caller's
# environment, locale and X error handlers, and a second pick() from another thread while the
# first is open; a pick's deadline gone with that pick; the caller's global and thread locales
# as they were after a pick in the window and on a terminal.
set -euo pipefail
caller=$1
forms=$2
export LOCPATH=$3  # the test build's locales
source "$(dirname "$0")/xvfb.sh"
for mode in env threads deadline locale-window; do
  echo "--- $mode"
  "$caller" "$forms" "$mode" || fail "caller_env $mode"
done
# The same caller's locales around a pick on a terminal (tmux), when tmux is there.
if command -v tmux >/dev/null; then
  echo "--- locale-terminal"
  sock=$work/tmux.sock
  tmux -S "$sock" new-session -d -x 80 -y 24 \
    "env LOCPATH=$LOCPATH $caller $forms locale-terminal >$work/terminal.log 2>&1; echo \$? >$work/terminal.rc"
  wait_for 20 "the terminal pick to end" test -s "$work/terminal.rc"
  tmux -S "$sock" kill-server 2>/dev/null || true
  cat "$work/terminal.log"
  [[ $(cat "$work/terminal.rc") == 0 ]] || fail "caller_env locale-terminal"
fi
echo "embed test passed"
