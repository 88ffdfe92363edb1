# Shared by the terminal's end-to-end tests: sourced, it checks for tmux (exit 77, skipped, when
# it is missing), makes $work with the tmux server's socket $sock in it (the server and the
# folder go at exit), and offers fail, wait_for and screen.
command -v tmux >/dev/null || { echo "SKIPPED: tmux is not installed (see scripts/deps)"; exit 77; }
work=$(mktemp -d)
sock="$work/sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
screen() { tmux -S "$sock" capture-pane -p; }
# Says what went wrong, with the pane as it was then, and fails the test.
fail() { echo "FAIL: $*" >&2; screen >&2 2>/dev/null || true; exit 1; }
# Polls a command every 50 ms until it succeeds, for at most `secs` seconds.
wait_for() {  # secs what command...
  local n=$(($1 * 20)) what=$2
  shift 2
  for ((i = 0; i < n; i++)); do "$@" && return 0; sleep 0.05; done
  fail "timed out waiting for $what"
}
