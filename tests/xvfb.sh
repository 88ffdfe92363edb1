# Shared by the end-to-end tests: sourced, it checks for Xvfb and xdotool (exit 77, skipped,
# when one is missing), starts Xvfb on a free display with its screen kept in $work/fb, exports
# DISPLAY, and offers fail and wait_for. Kill what you start by adding its pid to $pids.
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages xvfb and xdotool; see scripts/deps)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=""
xvfb_cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

# Prints what went wrong, with the logs in $work that explain it, and fails the test.
fail() {
  echo "FAIL: $*"
  for f in "$work"/trace "$work"/*.log; do
    [[ -f $f ]] && { echo "--- $(basename "$f")"; cat "$f"; }
  done
  exit 1
}

# Polls a command every 50 ms until it succeeds, for at most `secs` seconds.
wait_for() {
  local secs=$1 what=$2
  shift 2
  local end=$((SECONDS + secs))
  until "$@"; do
    ((SECONDS < end)) || fail "timed out after ${secs}s waiting for $what"
    sleep 0.05
  done
}

mkdir "$work/fb"
# -noreset: without it the server resets each time its last client leaves, and a client that
# connects in that moment (the next picker, while an xdotool poll leaves) is dropped during its
# set-up, so XOpenDisplay fails for it. A desktop always has clients (its window manager).
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp -fbdir "$work/fb" \
  3>"$work/display" 2>"$work/xvfb.log" &
pids="$pids $!"
wait_for 10 "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
# No session bus here: D-Bus would otherwise fork a helper to start one at each window's start
# (SDL asks for the bus while it connects), and under AddressSanitizer a child forked while
# the painter's thread allocates can hang for good in the sanitizer's allocator. An address
# that does not exist makes the bus simply absent, as on a machine without one.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
