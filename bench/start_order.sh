#!/usr/bin/env bash
# Writes cmake/start_order.txt: the functions of our own programs, libraries and modules that
# the picker runs to its first frame in a window (under Xvfb) and to its first screen on a
# pseudo-terminal, as callgrind sees them (mangled names, one a line). The link puts these first
# in each file's code (lld's --symbol-ordering-file, see cmake/DaypickStartOrder.cmake), so that
# a start touches few of the code's pages. A stale list costs pages, never correctness: rerun
# after large changes of the start path.
#   bench/start_order.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
build=${1:-build/release}
daypick=$build/apps/daypick
ff=$build/bench/first_frame
out=$(dirname "$0")/../cmake/start_order.txt
for tool in Xvfb valgrind python3 "$daypick" "$ff"; do
  command -v "$tool" >/dev/null || { echo "start_order.sh: $tool is missing" >&2; exit 2; }
done
me=start_order.sh
source "$(dirname "$0")/xvfb.sh"

"$ff" --quiet 10000 --timeout 240000 -- valgrind --tool=callgrind --demangle=no \
  --callgrind-out-file="$work/cg.window.%p" "$daypick" --date 12/25/1994 >/dev/null 2>>"$work/log" || true
python3 - "$daypick" "$work" "$(realpath "$build")" "$out" <<'PY'
import fcntl, glob, os, pty, re, select, signal, struct, sys, termios, time

daypick, work, build, out = sys.argv[1:]
env = dict(os.environ, TERM="xterm-256color")
env.pop("DISPLAY", None)
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    os.execvpe("valgrind", ["valgrind", "--tool=callgrind", "--demangle=no",
                            f"--callgrind-out-file={work}/cg.terminal.%p", daypick, "--ui", "terminal",
                            "--date", "12/25/1994"], env)
seen, end = False, time.monotonic() + 120
while time.monotonic() < end:
    r, _, _ = select.select([fd], [], [], 3)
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
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)

# Callgrind names objects and functions once, "ob=(n) path" / "fn=(n) name", then "(n)" alone.
names = set()
for path in glob.glob(f"{work}/cg.*"):
    objects, functions, ours = {}, {}, False
    for line in open(path):
        m = re.match(r"(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.strip())
        if not m:
            continue
        kind, n, name = m.groups()
        table = objects if kind.endswith("ob") else functions
        if name:
            table[n] = name
        if kind == "ob":
            ours = objects[n].startswith(build + "/")
        elif kind == "fn" and ours and not functions[n].startswith("0x"):
            names.add(functions[n])
with open(out, "w") as f:
    f.writelines(n + "\n" for n in sorted(names))
print(f"start_order.sh: {len(names)} functions in {out}")
PY
