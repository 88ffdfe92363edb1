#!/usr/bin/env bash
# How often an idle picker wakes: the context switches (voluntary and not, over all its
# threads, from /proc/PID/task/*/status) in SECONDS of doing nothing, for the window on Xvfb,
# on SDL's dummy and offscreen drivers, while connecting to an X display that accepts and
# never answers, and on a terminal (a pseudo-terminal of 80 x 24); then how long a SIGTERM
# sent while connecting to that display takes to end the program (RUNS runs, median).
#   bench/idle_wakeups.sh [BUILD_DIR] [SECONDS] [RUNS]     (defaults: build/release, 10, 5)
# Needs Xvfb and python3.
set -euo pipefail

build=${1:-build/release}
secs=${2:-10}
runs=${3:-5}
daypick=$build/apps/daypick
for tool in Xvfb python3 "$daypick"; do
  command -v "$tool" >/dev/null || { echo "idle_wakeups.sh: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids="$pids $!"
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
xdisplay=":$(head -n1 "$work/display")"

# A display that accepts the connection and never speaks.
n=$(( ($$ % 200) + 700 ))
while [[ -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
mute="/tmp/.X11-unix/X$n"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(8); held = []
while True:
    c, _ = s.accept(); held.append(c)
' "$mute" &
pids="$pids $!"
trap 'cleanup; rm -f "$mute"' EXIT
for _ in $(seq 100); do [[ -S $mute ]] && break; sleep 0.05; done

python3 - "$daypick" "$secs" "$runs" "$xdisplay" ":$n" <<'PY'
import glob, os, pty, select, signal, statistics, subprocess, sys, time

daypick, secs, runs, xdisplay, mute = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
base["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent"
args = [daypick, "--date", "12/25/1994"]

def switches(pid):
    total = 0
    for f in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            for line in open(f):
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
        except OSError:
            pass
    return total

def idle(name, env, ui, over=secs, pty_=False, start=2.0):
    """The switches of the picker over `over` seconds, once it has had `start` seconds to start."""
    e = dict(base, **env)
    if pty_:
        pid, master = pty.fork()
        if pid == 0:
            os.execve(daypick, args + ["--ui", ui], dict(e, TERM="xterm"))
        import fcntl, struct, termios
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        proc = None
    else:
        proc = subprocess.Popen(args + ["--ui", ui], env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pid = proc.pid
    end = time.monotonic() + start
    while time.monotonic() < end:
        if pty_:  # the screen is read, so that the picker's writes never block
            r, _, _ = select.select([master], [], [], 0.1)
            if r:
                os.read(master, 65536)
        else:
            time.sleep(0.1)
    a = switches(pid)
    time.sleep(over)
    b = switches(pid)
    threads = len(glob.glob(f"/proc/{pid}/task/*"))
    os.kill(pid, signal.SIGTERM)
    if proc:
        proc.wait()
    else:
        os.waitpid(pid, 0)
        os.close(master)
    print(f"| {name} | {b - a} | {(b - a) / over:.1f} | {threads} |")

print(f"| idle for {secs:g} s | context switches | per second | threads |")
print("|---|---|---|---|")
idle("window on Xvfb", {"DISPLAY": xdisplay}, "window")
idle("window, SDL_VIDEODRIVER=dummy", {"SDL_VIDEODRIVER": "dummy"}, "window")
idle("window, SDL_VIDEODRIVER=offscreen", {"SDL_VIDEODRIVER": "offscreen"}, "window")
# The connection is given up after 8 s: measured over at most 6 s of it.
idle("connecting to a display that never answers", {"DISPLAY": mute}, "window", over=min(secs, 6.0), start=1.0)
idle("terminal (a pseudo-terminal)", {}, "terminal", pty_=True)

times = []
for _ in range(runs):
    proc = subprocess.Popen(args + ["--ui", "window"], env=dict(base, DISPLAY=mute),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    t0 = time.monotonic()
    proc.send_signal(signal.SIGTERM)
    code = proc.wait()
    times.append((time.monotonic() - t0) * 1000)
print(f"\nSIGTERM while connecting: exit {128 - code if code < 0 else code}, "
      f"{statistics.median(times):.1f} ms median to the end ({min(times):.1f}-{max(times):.1f}, {runs} runs)")
PY
