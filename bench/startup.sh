#!/usr/bin/env bash
# The whole program's start, on a private X server with a window manager: the program with
# a small library and with a generated 50 MB one, against a minimal Qt window
# (minimal_qt_window), interleaved, $ZUBRIK_BENCH_RUNS runs each (at least 9). Each run is
# timed by startrun from just before the start to the mapped window and to the end of the
# first paint, from the programs' own start-up trace (ZUBRIK_TRACE); the window is then
# closed from outside as a user closes it. Prints each run, the median phases and
#     ratio <name> <median> [<min>-<max>]
# for start_vs_minimal_qt, first_frame_vs_minimal_qt, start_50mb_vs_small and
# memory_vs_minimal_qt (peak resident memory), each over the runs' pairwise ratios; and,
# unless ZUBRIK_BENCH_2GB=0, start_2gb_vs_small: a start on a 2 GB library less the small
# start right before it, to the first paint, over one read of the 2 GB file in 256 KiB
# reads timed in the same round (the target is at most 1.1).
# Usage: bench/startup.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZUBRIK_BUILD_DIR:-$root/build}}" && pwd)
runs=${ZUBRIK_BENCH_RUNS:-11}
[ "$runs" -ge 9 ] || runs=9
program=$build/app/zubrik
minimal=$build/bench/minimal_qt_window
startrun=$build/bench/startrun
counter=$build/bench/libfontconfig_count.so
for f in "$program" "$minimal" "$startrun" "$counter"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "startup.sh: $f is not built" >&2; exit 1; }
done

work=$(mktemp -d)
# A private runtime folder, as a desktop session gives one (Qt warns without it).
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
source "$root/scripts/xsession.sh"
xsession_start
trap 'xsession_stop; rm -rf "$work"' EXIT

# Two copies of the program, each with its library beside it: the same first twelve AAs
# (AA 0 with three anchors), the large one then grows to 50 MB of Shift-JIS art lines.
mkdir -p "$work/small" "$work/big"
cp "$program" "$work/small/zubrik"
cp "$program" "$work/big/zubrik"
python3 - "$work" <<'EOF'
import random, sys
work = sys.argv[1]
sep = b"-" * 38 + b"\r\n"
pieces = [b"\x81\x40", b"\x81\x5e", b"\x81\x52", b"\x81\x69", b"\x81\x6a", b"\x81\x50",
          b"\x81\x51", b"\x82\xd2", b"\x82\xaf", b"\x82\xe7", b"\x83\x4e", b" ", b"  ",
          b"|", b"/", b"\\", b"_", b"(", b")", b"'", b"`", b"\xb1", b"\xdf", b"i", b"l"]
rng = random.Random(932)
def aa(anchors):
    lines = [b">>\x81\x40" * anchors]
    for _ in range(6 + rng.randrange(8)):
        width = 20 + rng.randrange(60)
        line = b""
        while len(line) < width:
            line += rng.choice(pieces)
        lines.append(line)
    return b"\r\n".join(lines) + b"\r\n"
head = sep.join(aa(3 if i == 0 else 1 + i % 4) for i in range(12)) + sep
with open(f"{work}/small/zubrik.txt", "wb") as f:
    f.write(head + aa(2))
with open(f"{work}/big/zubrik.txt", "wb") as f:
    f.write(head)
    size = len(head)
    while size < 50 * 1024 * 1024:
        block = aa(rng.randrange(5)) + sep
        f.write(block)
        size += len(block)
    f.write(aa(2))
for d in ("small", "big"):
    with open(f"{work}/{d}/search.txt", "wb") as f:
        f.write("ぴけら\r\n".encode("cp932"))
EOF
huge=${ZUBRIK_BENCH_2GB:-1}
if [ "$huge" != 0 ]; then
  # The 50 MB library forty times over: about 2 GB.
  mkdir -p "$work/huge"
  cp "$program" "$work/huge/zubrik"
  cp "$work/small/search.txt" "$work/huge/"
  python3 - "$work" <<'EOF'
import sys
work = sys.argv[1]
body = open(f"{work}/big/zubrik.txt", "rb").read()
with open(f"{work}/huge/zubrik.txt", "wb") as f:
    for k in range(40):
        f.write(body + b"-" * 38 + b"\r\n")
    f.write(b"last\r\n")
EOF
fi

out=$work/runs.txt
: >"$out"
run() { # run <label> <program>: one timed start, its line appended to the results
  (cd / && "$startrun" "$1" "$2") >>"$out"
}
# One read of the 2 GB file in 256 KiB reads, appended to the results as `read ms=<ms>`.
read_once() {
  python3 - "$work/huge/zubrik.txt" >>"$out" <<'EOF'
import os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY)
t = time.perf_counter()
while os.read(fd, 256 * 1024):
    pass
print("read ms=%.2f" % ((time.perf_counter() - t) * 1000))
EOF
}
# One start of each first, untimed: the files come into the page cache, the settings file
# is written once.
(cd / && "$startrun" warm "$minimal" && "$startrun" warm "$work/small/zubrik" &&
  "$startrun" warm "$work/big/zubrik") >/dev/null
if [ "$huge" != 0 ]; then
  (cd / && "$startrun" warm "$work/huge/zubrik") >/dev/null
fi
for i in $(seq "$runs"); do
  # The order turns each round, so that no program always follows the same one.
  case $((i % 3)) in
    0) run minimal "$minimal"; run small "$work/small/zubrik"; run big "$work/big/zubrik" ;;
    1) run small "$work/small/zubrik"; run big "$work/big/zubrik"; run minimal "$minimal" ;;
    2) run big "$work/big/zubrik"; run minimal "$minimal"; run small "$work/small/zubrik" ;;
  esac
  if [ "$huge" != 0 ]; then
    # The small start right before the 2 GB one is the one it is measured against.
    run small-before-huge "$work/small/zubrik"
    run huge "$work/huge/zubrik"
    read_once
  fi
done
grep '^run ' "$out"
if grep '^stderr ' "$out"; then
  echo "startup.sh: the program printed more than its trace on standard error" >&2
fi

# How often fontconfig sorts all installed fonts during one start (a family it does not
# have makes it sort once per script).
for p in minimal:"$minimal" small:"$work/small/zubrik"; do
  (cd / && LD_PRELOAD=$counter "$startrun" "${p%%:*}" "${p#*:}" 2>/dev/null) |
    sed -n "s/^stderr \([a-z]*\) fontconfig-calls /fontconfig \1 /p"
done

python3 - "$out" <<'EOF'
import statistics, sys
runs = {}
reads = []
for line in open(sys.argv[1]):
    words = line.split()
    if words and words[0] == "read":
        reads.append(float(words[1].split("=", 1)[1]))
        continue
    if not words or words[0] != "run":
        continue
    fields = dict(w.split("=", 1) for w in words[2:] if "=" in w)
    runs.setdefault(words[1], []).append(fields)

def spread(values):
    return "%.3f [%.3f-%.3f]" % (statistics.median(values), min(values), max(values))

def column(label, key):
    return [float(r[key]) for r in runs[label]]

for label in [l for l in ("minimal", "small", "big", "huge") if l in runs]:
    phases = [k for k in runs[label][0] if k not in ("window",)]
    print(f"phases {label} (median ms from the launch):",
          " ".join(f"{k}={statistics.median(column(label, k)):.1f}" for k in phases))

def ratio(name, a, b, key):
    values = [x / y for x, y in zip(column(a, key), column(b, key))]
    print(f"ratio {name} {spread(values)}")

ratio("start_vs_minimal_qt", "small", "minimal", "mapped")
ratio("first_frame_vs_minimal_qt", "small", "minimal", "first_frame")
ratio("start_50mb_vs_small", "big", "small", "mapped")
ratio("memory_vs_minimal_qt", "small", "minimal", "maxrss_kib")
if "huge" in runs:
    values = [(h - s) / r for h, s, r in zip(column("huge", "first_frame"),
                                             column("small-before-huge", "first_frame"), reads)]
    print(f"time read_2gb_ms {spread(reads)}")
    print(f"ratio start_2gb_vs_small {spread(values)}")
EOF
