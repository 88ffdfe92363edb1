#!/usr/bin/env bash
# What of the start-up memory is ours and steady: read from /proc/PID/smaps one second after the
# picker's first frame is on an X screen (against bench/bare_sdl's) and after its first screen
# on a pseudo-terminal of 80 x 24 (against `dialog --calendar`'s). Peak RSS and USS move with
# what else the machine runs (a shared library counts as private when no other process maps
# it); these do not:
#   own files   resident pages of the mappings of our own files: those under the build folder
#               (or under PREFIX, an installed tree): the program, libdaypick-host, the backend
#               and form modules, the form files. For dialog, its program file.
#   anonymous   the heap, the stacks and the anonymous mappings (Rss).
#   dirty       Private_Dirty of every mapping, and ours against the floor's.
# On the terminal, after that, also the milliseconds from a key (Right) written to the terminal
# to the first byte of the program's answer.
# Medians of RUNS interleaved runs, KiB. The build's files are synced first, so that pages
# freshly written by the linker do not count as dirty, and their cached pages dropped, so that
# they are read back the way an installed program's files are.
#   bench/own_pages.sh [BUILD_DIR] [RUNS] [PREFIX]     (defaults: build/release, 5)
# OWN_PAGES_DETAIL=1 also lists our own mappings of one run, file by file.
set -euo pipefail

build=${1:-build/release}
runs=${2:-5}
prefix=${3:-}
daypick=$build/apps/daypick
bare=$build/bench/bare_sdl
[[ -n $prefix ]] && daypick=$prefix/bin/daypick
for tool in Xvfb xdotool dialog python3 "$daypick" "$bare"; do
  command -v "$tool" >/dev/null || { echo "own_pages.sh: $tool is missing (build $build first)" >&2; exit 2; }
done
sync

me=own_pages.sh
source "$(dirname "$0")/xvfb.sh"

python3 - "$daypick" "$bare" "$runs" "$(realpath "$build")" "${prefix:+$(realpath "$prefix")}" <<'PY'
import fcntl, os, pty, re, select, signal, statistics, struct, subprocess, sys, termios, time

daypick, bare, runs, build, prefix = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
trees = [t + "/" for t in (build, prefix) if t]

def evict(tree):
    """Drops our files' cached pages, so that the start reads them back as an installed
    program's are read (by read-ahead, in its large runs), not as the linker left them."""
    for top, _, names in os.walk(tree):
        for name in names:
            path = os.path.join(top, name)
            if re.search(r"\.so(\.[0-9.]+)?$|\.json$|\.bmp$", name) or os.access(path, os.X_OK):
                try:
                    fd = os.open(path, os.O_RDONLY)
                except OSError:
                    continue
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                os.close(fd)
for tree in trees:
    evict(tree)
QUIET_MS = 300
SETTLE_S = 1.0
detail = os.environ.get("OWN_PAGES_DETAIL") == "1"

def smaps(pid, own_exe):
    """KiB: own files' Rss, anonymous Rss, Private_Dirty of all; and our files one by one."""
    own = anon = dirty = 0
    files = {}
    kind = None
    exe = os.path.realpath(f"/proc/{pid}/exe")
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = re.match(r"[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
            if m:
                path = m.group(1).strip()
                if any(path.startswith(t) for t in trees) or (own_exe and path == exe):
                    kind = ("own", path)
                elif path == "" or path.startswith("[heap]") or path.startswith("[stack")\
                        or path.startswith("[anon"):
                    kind = ("anon", path)
                else:
                    kind = ("other", path)
            elif line.startswith("Rss:"):
                kib = int(line.split()[1])
                if kind[0] == "own":
                    own += kib
                    files[kind[1]] = files.get(kind[1], 0) + kib
                elif kind[0] == "anon":
                    anon += kib
            elif line.startswith("Private_Dirty:"):
                dirty += int(line.split()[1])
    return {"own": own, "anon": anon, "dirty": dirty}, files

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
        time.sleep(SETTLE_S)
        return smaps(p.pid, True)
    finally:
        p.terminate()
        p.wait()

def terminal(argv, own_exe):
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
        time.sleep(SETTLE_S)
        got = smaps(pid, own_exe)
        got[0]["key"] = key_latency(fd)
        return got
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)

def key_latency(fd):
    """Milliseconds from writing a Right arrow to the first byte of the answer."""
    t0 = time.monotonic()
    os.write(fd, b"\x1b[C")
    r, _, _ = select.select([fd], [], [], 2)
    took = (time.monotonic() - t0) * 1000 if r else float("nan")
    while select.select([fd], [], [], QUIET_MS / 1000)[0]:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    return took

programs = {
    "daypick (window)": lambda: window([daypick, "--ui", "window", "--date", "12/25/1994"]),
    "bare_sdl": lambda: window([bare, "--wait"]),
    "daypick (terminal)": lambda: terminal([daypick, "--ui", "terminal", "--date", "12/25/1994"], False),
    "dialog --calendar": lambda: terminal(["dialog", "--calendar", "Pick a day", "0", "0", "25", "12", "1994"], True),
}
first = {name: run() for name, run in programs.items()}  # warm-up
got = {name: [] for name in programs}
for _ in range(runs):
    for name, run in programs.items():
        got[name].append(run()[0])
med = {name: {k: statistics.median(r[k] for r in rows) for k in rows[0]} for name, rows in got.items()}

names = list(programs)
rows = {"own": "own files' pages", "anon": "anonymous", "dirty": "private dirty"}
print(f"Our own pages {SETTLE_S:.0f} s after the first frame / first screen, KiB, medians of {runs} interleaved runs")
print(f"{'':<18}" + "".join(f"{n:>20}" for n in names))
for k, label in rows.items():
    print(f"{label:<18}" + "".join(f"{med[n][k]:>20.0f}" for n in names))
for ours, floor in (("daypick (window)", "bare_sdl"), ("daypick (terminal)", "dialog --calendar")):
    a, b = med[ours], med[floor]
    print(f"{ours}: own files {a['own'] / 1024:.2f} MiB (floor {b['own'] / 1024:.2f}); anonymous "
          f"{a['anon'] / 1024:.2f} MiB, floor + {(a['anon'] - b['anon']) / 1024:.2f}; "
          f"private dirty {a['dirty'] / b['dirty']:.2f} x")
a, b = med["daypick (terminal)"], med["dialog --calendar"]
print(f"first byte on the terminal after a key (Right): {a['key']:.2f} ms, dialog {b['key']:.2f} ms")
if detail:
    for name in ("daypick (window)", "daypick (terminal)"):
        print(f"{name}, one run, our mappings (KiB resident):")
        for path, kib in sorted(first[name][1].items(), key=lambda i: -i[1]):
            print(f"  {kib:>6}  {os.path.relpath(path, build) if path.startswith(build) else path}")
PY
