#!/usr/bin/env bash
# The picker on a terminal against `dialog --calendar`: milliseconds from the start of the
# process to its first complete screen on a pseudo-terminal (80 x 24), its peak resident
# memory (VmHWM, read once the screen is complete), and the bytes a month change (PgDn) writes.
#   bench/terminal_startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 21)
# The screen counts as complete at the last byte written before a quiet spell of QUIET_MS.
# One untimed round warms the caches, then RUNS rounds run round-robin; medians.
set -euo pipefail

build=${1:-build/release}
runs=${2:-21}
daypick=$build/apps/daypick
for tool in dialog python3 "$daypick"; do
  command -v "$tool" >/dev/null || { echo "terminal_startup.sh: $tool is missing" >&2; exit 2; }
done

exec python3 - "$daypick" "$runs" <<'PY'
import os, pty, select, signal, statistics, struct, sys, time, fcntl, termios

daypick, runs = sys.argv[1], int(sys.argv[2])
QUIET_MS = 250
programs = {
    "daypick": [daypick, "--ui", "terminal", "--date", "12/25/1994"],
    "dialog --calendar": ["dialog", "--calendar", "Pick a day", "0", "0", "25", "12", "1994"],
}

def drain(fd, quiet_ms, limit_s=5.0):
    """Reads until nothing comes for quiet_ms; returns (bytes, time of the last byte)."""
    got, last = 0, None
    end = time.monotonic() + limit_s
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], quiet_ms / 1000)
        if not r:
            if last is not None:
                break
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        got += len(data)
        last = time.monotonic()
    return got, last

def run(argv, pgdn):
    env = dict(os.environ, TERM="xterm-256color", LINES="24", COLUMNS="80")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    t0 = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execvpe(argv[0], argv, env)
    first, last = drain(fd, QUIET_MS)
    with open(f"/proc/{pid}/status") as f:
        hwm = next(int(l.split()[1]) for l in f if l.startswith("VmHWM"))
    month = 0
    if pgdn:
        os.write(fd, b"\x1b[6~")
        month, _ = drain(fd, QUIET_MS)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    return (last - t0) * 1000, hwm / 1024, first, month

for name, argv in programs.items():  # warm-up
    run(argv, False)
res = {n: [] for n in programs}
for _ in range(runs):
    for name, argv in programs.items():
        res[name].append(run(argv, name == "daypick"))

print(f"{'program':<20} {'first screen ms':>16} {'peak MiB':>9} {'screen bytes':>13} {'PgDn bytes':>11}")
med = {}
for name, rows in res.items():
    ms = statistics.median(r[0] for r in rows)
    mib = statistics.median(r[1] for r in rows)
    first = statistics.median(r[2] for r in rows)
    month = statistics.median(r[3] for r in rows) if name == "daypick" else float("nan")
    med[name] = (ms, mib)
    print(f"{name:<20} {ms:>16.1f} {mib:>9.2f} {first:>13.0f} {month:>11.0f}")
d, g = med["daypick"], med["dialog --calendar"]
print(f"ratio daypick/dialog: time {d[0] / g[0]:.2f}x, memory {d[1] / g[1]:.2f}x  ({runs} rounds, medians)")
t, m = d[0] / g[0], d[1] / g[1]
print(f"goal: time <= 1.25 x dialog: {'met' if t <= 1.25 else 'missed'} ({t:.2f}); "
      f"peak memory <= 1.25 x dialog: {'met' if m <= 1.25 else 'missed'} ({m:.2f})")
if os.environ.get("STARTUP_SUMMARY"):
    with open(os.environ["STARTUP_SUMMARY"], "w") as f:
        for name, (ms, mib) in med.items():
            f.write(f"{name.split()[0]} {ms:.2f} {mib * 1024:.0f}\n")
PY
