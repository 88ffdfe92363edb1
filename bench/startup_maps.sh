#!/usr/bin/env bash
# Where the start-up memory goes: the resident memory of every mapping (smaps Rss) once the
# picker's first frame is on an X screen, against bench/bare_sdl's, and once its first screen is
# on a pseudo-terminal (80 x 24), against `dialog --calendar`'s, summed by what the mappings are:
# the program's own file, the C++ runtime (libstdc++, libgcc_s), daypick's libraries and modules,
# the C library with the loader and libm, the heap with the anonymous mappings, and the rest
# (SDL, X11, the font and sound libraries, curses, locale files). Medians of RUNS runs, KiB.
#   bench/startup_maps.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 5)
# A window counts as drawn once it is mapped and the process's peak memory has stayed the same
# for QUIET_MS; a terminal once nothing was written for QUIET_MS.
set -euo pipefail

build=${1:-build/release}
runs=${2:-5}
daypick=$build/apps/daypick
bare=$build/bench/bare_sdl
for tool in Xvfb xdotool dialog python3 "$daypick" "$bare"; do
  command -v "$tool" >/dev/null || { echo "startup_maps.sh: $tool is missing (build $build first)" >&2; exit 2; }
done

me=startup_maps.sh
source "$(dirname "$0")/xvfb.sh"

python3 - "$daypick" "$bare" "$runs" "$work" <<'PY'
import fcntl, os, pty, re, select, signal, statistics, struct, subprocess, sys, termios, time

daypick, bare, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
QUIET_MS = 300
GROUPS = ["the program file", "C++ runtime", "daypick's libraries", "libc, libm, loader",
          "heap and anonymous", "the rest"]

def group(path, exe):
    name = os.path.basename(path)
    if path == exe:
        return GROUPS[0]
    if re.match(r"lib(stdc\+\+|gcc_s)\.so", name):
        return GROUPS[1]
    if re.match(r"libdaypick|DAYPICK\.so|DaypickDemo\.so", name):
        return GROUPS[2]
    if re.match(r"(libc|libm|ld-linux-x86-64)\.so", name):
        return GROUPS[3]
    if path in ("", "[heap]"):
        return GROUPS[4]
    return GROUPS[5]

def smaps(pid):
    """KiB resident per group, the total and the peak (VmHWM)."""
    sums = dict.fromkeys(GROUPS, 0)
    exe = os.path.realpath(f"/proc/{pid}/exe")
    where = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = re.match(r"[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
            if m:
                where = group(m.group(1).strip(), exe)
            elif line.startswith("Rss:"):
                sums[where] += int(line.split()[1])
    sums["total"] = sum(sums[g] for g in GROUPS)
    sums["peak"] = hwm(pid)
    return sums

def hwm(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmHWM"))

def window(argv):
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(p.pid)],
                       stdout=subprocess.DEVNULL, timeout=15, check=True)
        last, since = hwm(p.pid), time.monotonic()
        while time.monotonic() - since < QUIET_MS / 1000:
            time.sleep(0.02)
            now = hwm(p.pid)
            if now != last:
                last, since = now, time.monotonic()
        return smaps(p.pid)
    finally:
        p.terminate()
        p.wait()

def terminal(argv):
    env = dict(os.environ, TERM="xterm-256color", LINES="24", COLUMNS="80")
    env.pop("DISPLAY", None)
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execvpe(argv[0], argv, env)
    seen, end = False, time.monotonic() + 10
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], QUIET_MS / 1000)
        if not r:
            if seen:
                break
            continue
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
        seen = True
    try:
        return smaps(pid)
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)

programs = {
    "daypick (window)": lambda: window([daypick, "--ui", "window", "--date", "12/25/1994"]),
    "bare_sdl": lambda: window([bare, "--wait"]),
    "daypick (terminal)": lambda: terminal([daypick, "--ui", "terminal", "--date", "12/25/1994"]),
    "dialog --calendar": lambda: terminal(["dialog", "--calendar", "Pick a day", "0", "0", "25", "12", "1994"]),
}
for run in programs.values():  # warm-up
    run()
got = {name: [] for name in programs}
for _ in range(runs):
    for name, run in programs.items():
        got[name].append(run())
med = {name: {k: statistics.median(r[k] for r in rows) for k in rows[0]} for name, rows in got.items()}

names = list(programs)
print(f"Resident memory at the first frame / first screen, KiB, medians of {runs} interleaved runs")
print(f"{'':<20}" + "".join(f"{n:>20}" for n in names))
for k in GROUPS + ["total", "peak"]:
    print(f"{k:<20}" + "".join(f"{med[n][k]:>20.0f}" for n in names))
for ours, floor in (("daypick (window)", "bare_sdl"), ("daypick (terminal)", "dialog --calendar")):
    a, b = med[ours], med[floor]
    print(f"{ours} against {floor}: peak {a['peak'] / b['peak']:.2f} x; less the C++ runtime, "
          f"{(a['peak'] - a['C++ runtime']) / b['peak']:.2f} x")
PY
