#!/usr/bin/env bash
# End to end: the terminal's output stops being read (an ssh connection that stalls: here a
# pty whose master nobody reads), the picker goes on drawing (each new size draws the screen
# whole) until its writes block, and then a SIGTERM or the --timeout still ends it, by its exit
# code and within its bound. One table, one loop.
#   e2e_stalled_output.sh DAYPICK
# Exits 77 (skipped) where a write blocked in the kernel cannot be seen (/proc/PID/task/*/syscall).
set -euo pipefail
daypick=$1
export LC_ALL=C.UTF-8
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
case $(uname -m) in
  x86_64) write_nr=1 ;;
  aarch64) write_nr=64 ;;
  *) echo "skipped: the number of write(2) is not known here"; exit 77 ;;
esac
[[ -r /proc/self/syscall ]] || { echo "skipped: /proc/PID/syscall cannot be read"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the picker on a pty of its own, draws it whole at new sizes until one of its threads
# sits in write(2) on a full terminal for half a second, then does `act`; prints
# "blocked=yes|no exit=CODE|hung modes=same|changed ms=MS": the terminal's modes after the end
# against those before the start, MS counted from the act.
run_stalled() {
  python3 - "$daypick" "$work/err" "$write_nr" "$@" <<'PY'
import fcntl, os, pty, signal, struct, sys, termios, time
daypick, err, write_nr, act, bound = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])
args = sys.argv[6:]
master, slave = pty.openpty()
def size(rows, cols):
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
size(60, 200)
found = termios.tcgetattr(master)
pid = os.fork()
if pid == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    os.dup2(slave, 0)
    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
    os.dup2(os.open(err, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), 2)
    os.closerange(3, 256)
    env = dict(os.environ, TERM="xterm-256color", DAYPICK_TODAY="2001-01-31")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    os.execve(daypick, [daypick, "--ui", "terminal", "--date", "1/31/2001"] + args, env)
os.close(slave)
started = time.monotonic()
def in_write():
    try:
        for t in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{t}/syscall") as f:
                if f.read().split(" ")[0] == write_nr:
                    return True
    except OSError:
        pass
    return False
blocked, since = False, None
for i in range(600):
    if os.waitpid(pid, os.WNOHANG)[0]:
        print("blocked=no exit=early ms=0")
        sys.exit(0)
    if in_write():
        since = since or time.monotonic()
        if time.monotonic() - since >= 0.5:
            blocked = True
            break
    else:
        since = None
        size(60 - i % 2, 200 - i % 2)
    time.sleep(0.05)
t0 = time.monotonic()
if act == "term":
    os.kill(pid, signal.SIGTERM)
elif act.startswith("timeout:"):
    t0 = started + float(act.split(":")[1])
code = "hung"
while time.monotonic() < t0 + bound:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        code = os.waitstatus_to_exitcode(status)
        code = 128 - code if code < 0 else code
        break
    time.sleep(0.02)
ms = int((time.monotonic() - t0) * 1000)
if code == "hung":
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
modes = "same" if termios.tcgetattr(master) == found else "changed"
print(f"blocked={'yes' if blocked else 'no'} exit={code} modes={modes} ms={ms}")
PY
}

failures=0
# name | act (term: SIGTERM once blocked; timeout:S, the --timeout's own) | arguments | bound (s) | exit
while IFS='|' read -r name act args bound code; do
  [[ -z $name || $name == \#* ]] && continue
  for f in name act args bound code; do
    v=${!f}
    v=${v#"${v%%[![:space:]]*}"}
    printf -v "$f" '%s' "${v%"${v##*[![:space:]]}"}"
  done
  # shellcheck disable=SC2086
  got=$(run_stalled "$act" "$bound" $args)
  if [[ $got == "blocked=yes exit=$code modes=same "* ]]; then
    echo "ok: $name: $got"
  else
    echo "FAIL: $name: $got; expected a blocked write, then exit $code within ${bound}s, the modes as found"
    cat "$work/err"
    failures=$((failures + 1))
  fi
done <<'TABLE'
sigterm-while-blocked |term      |              |2|143
timeout-while-blocked |timeout:6 |--timeout 6   |2|5
TABLE
((failures == 0)) || { echo "FAIL: $failures row(s) failed"; exit 1; }
echo "e2e_stalled_output passed"
