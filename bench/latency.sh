#!/usr/bin/env bash
# Latency as the user sees it, measured from outside: the built program on a private X
# server with a window manager, keys sent through XTEST by bench/xlatency, which times each
# one from the press to the watched pixels changing and settling (polled every millisecond).
# On generated libraries of 50 MB, 500 MB and 2.42 GB (about 1.25 M AAs, one in ten and a
# half headed by a "【…】" line, about one numeric character reference each; one stream of
# AAs, the smaller ones its start), warm in the page cache, $ZUBRIK_LATENCY_RUNS times each
# (default 5):
#   read         one read of the file in 256 KiB reads
#   start        start to first paint (the main window's pixels as they stay)
#   pagedown     PageDown to the position panel repainted
#   pagedown2    two PageDowns back to back, to the panel's last state (the line also says
#                how often the middle AA's number was painted)
#   list_open    Ctrl+L to the list's rows filled, the first time in the process
#   list_memory  what the open list adds to the program's resident memory (VmRSS)
#   filter       one filter change, a paste of 2 to 5 characters (xclip, Ctrl+V), to the rows
#                settled; filter_done: to the count line settled, the filter's pass over
#   enter        Enter in the list to the main window showing the chosen AA
# Prints every measurement, then the table: median [min-max] for each row and size, and the
# machine's load before and after.
#
# A tool run by hand, not part of the tests:
#     cmake --build build -j3 && bash bench/latency.sh [build dir]
# It needs the program and bench/xlatency built (xlatency needs libxtst-dev, see
# scripts/deps.sh), and about 3 GB free where mktemp puts its folder ($TMPDIR, else /tmp);
# the libraries are generated there and removed at the end. $ZUBRIK_LATENCY_SIZES picks
# the sizes in MB (default "50 500 2420").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZUBRIK_BUILD_DIR:-$root/build}}" && pwd)
runs=${ZUBRIK_LATENCY_RUNS:-5}
sizes=${ZUBRIK_LATENCY_SIZES:-50 500 2420}
program=$build/app/zubrik
xlatency=$build/bench/xlatency
for f in "$program" "$xlatency"; do
  [ -x "$f" ] || { echo "latency.sh: $f is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zubrik-latency-XXXXXX")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
source "$root/scripts/xsession.sh"
cleanup() {
  [ -n "${ZPID:-}" ] && kill "$ZPID" 2>/dev/null || true
  [ -n "${CLIP_PID:-}" ] && kill "$CLIP_PID" 2>/dev/null || true
  xsession_stop
  rm -rf "$work"
}
xsession_start
trap cleanup EXIT
load_before=$(uptime)

# The libraries: code page 932, CR LF, our own strokes and words.
echo "latency: generating the libraries in $work"
bytes=()
for mb in $sizes; do
  bytes+=("$((mb * 1000000))")
  mkdir -p "$work/$((mb * 1000000))"
done
python3 - "$work" "${bytes[@]}" <<'EOF'
import random, sys
out = sys.argv[1]
sizes = sorted(int(s) for s in sys.argv[2:])
rng = random.Random(932)
sj = lambda s: s.encode("cp932")
sep = b"-" * 38 + b"\r\n"
strokes = [sj(c) for c in "　　　　／＼｜＿￣（）ヽノ∧∨⌒ー・゜´｀∀ωД"] + [
    b" ", b"  ", b"|", b"/", b"\\", b"_", b"(", b")", b"'", b"`", b"i", b"l", b":", b"."]
words = [sj(w) for w in [
    "とまと", "うどん", "ぴけら", "こたつ", "みかん", "ふとん", "さくら", "つくし", "だんご",
    "すずめ", "かえる", "ねこ舌", "朝ごはん", "雨上がり", "山登り", "月見", "大そうじ", "宿題",
    "お茶会", "夕焼け"]]
refs = [b"&#9829;", b"&#9825;", b"&#x2665;", b"&#10084;", b"&#9834;", b"&#12316;"]
def body():
    lines = []
    for _ in range(16 + rng.randrange(24)):
        width = 30 + rng.randrange(70)
        line = b""
        while len(line) < width:
            line += rng.choice(strokes)
        lines.append(line)
    for _ in range(rng.choice((0, 1, 1, 1, 2))):
        k = rng.randrange(len(lines))
        lines[k] += rng.choice(refs)
    if rng.random() < 0.5:
        lines.insert(rng.randrange(len(lines) + 1), b"  " + rng.choice(words) + sj("です"))
    return b"\r\n".join(lines) + b"\r\n"
# Bodies drawn from a pool, each AA its own heading and number when it has one.
pool = [body() for _ in range(3000)]
files = [open(f"{out}/{s}/zubrik.txt", "wb") for s in sizes]
written = n = headings = 0
buf, buffered = [], 0
while files:
    head = b""
    if rng.random() < 0.095:
        head = sj("【") + rng.choice(words) + b" " + str(n).encode() + sj("】") + b"\r\n"
        headings += 1
    chunk = (sep if n else b"") + head + pool[rng.randrange(len(pool))]
    buf.append(chunk)
    buffered += len(chunk)
    n += 1
    if buffered >= 8 << 20 or written + buffered >= sizes[0]:
        data = b"".join(buf)
        for f in files:
            f.write(data)
        written += len(data)
        buf, buffered = [], 0
        while files and written >= sizes[0]:
            files.pop(0).close()
            print(f"latency: library of {written} bytes, {n} AAs, {headings} headings")
            sizes.pop(0)
EOF

results=$work/results.txt
: >"$results"
record() { # record <row> <size> <value> [note]
  echo "$1|$2|$3" >>"$results"
  echo "  $1 $2: $3${4:+ ($4)}"
}
field() { # field <key> <text>: the number after "<key>=" in the text
  sed -n "s/.*\\b$1=\\([-0-9.]*\\).*/\\1/p" <<<"$2" | head -n 1
}
rect_field() { # rect_field <n> <key> <xlatency output>
  field "$2" "$(grep "^rect $1 " <<<"$3")"
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
focus_on() { # focus_on <window>: waits for it to hold the input focus, activating it once
  local i
  for i in $(seq 100); do focused "$1" && return 0; sleep 0.02; done
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  for i in $(seq 300); do focused "$1" && return 0; sleep 0.02; done
  echo "latency: window $1 never got the focus" >&2
  return 1
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
window_size() { # window_size <window>: "width height"
  xwininfo -id "$1" | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd' '
}
# start <dir> [label size]: starts the program of <dir>, timed to its first paint when a
# label is given; sets ZPID, ZWID, W and H (the main window's size).
start() {
  local out
  out=$("$xlatency" start --watch "name=Zubrik:0,0,$MAIN_W,$MAIN_H" --quiet 1000 \
    --timeout 120000 -- "$1/zubrik")
  ZPID=$(field pid "$out")
  if [ -n "${2:-}" ]; then
    record start "$3" "$(rect_field 0 settled "$out")" "mapped at $(field mapped "$out") ms"
  fi
  ZWID=$(xdotool search --onlyvisible --name '^Zubrik$' | head -n 1)
  read -r W H <<<"$(window_size "$ZWID")"
}
stop() {
  wmctrl -ic "$ZWID"
  timeout 60 tail --pid="$ZPID" -f /dev/null
  ZPID=
}
list_id() { xdotool search --onlyvisible --name '^AA一覧$' 2>/dev/null | head -n 1; }
clip() { # clip <text>: the clipboard holds the text, served by xclip
  [ -n "${CLIP_PID:-}" ] && kill "$CLIP_PID" 2>/dev/null || true
  printf '%s' "$1" | xclip -quiet -selection clipboard -loops 0 >/dev/null 2>&1 &
  CLIP_PID=$!
  sleep 0.2
}

# The watched rectangles, in the windows' own coordinates, for the layouts the program
# opens with: the main window's position panel (bottom left) and AA view (right), the
# list's rows (left, the scroll bar left out) and its count line (under them).
panel() { echo "$ZWID:2,$((H - 16)),170,14"; }
view() { echo "$ZWID:180,4,$((W - 220)),$((H - 90))"; }
rows() { echo "$1:6,34,190,$((LH - 100))"; }
count() { echo "$1:2,$((LH - 45)),200,14"; }

for mb in $sizes; do
  size=$((mb * 1000000))
  dir=$work/$size
  label="${mb}MB"
  cp "$program" "$dir/zubrik"
  cat "$dir/zubrik.txt" >/dev/null # into the page cache
  echo "latency: $label"
  for i in $(seq "$runs"); do
    ms=$(python3 - "$dir/zubrik.txt" <<'EOF'
import os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY)
t = time.perf_counter()
while os.read(fd, 256 * 1024):
    pass
print("%.1f" % ((time.perf_counter() - t) * 1000))
EOF
    )
    record read "$label" "$ms"
  done

  # One start untimed: the settings file is written, so every later start opens the
  # windows at the same sizes, which the rectangles are taken from.
  MAIN_W=400 MAIN_H=200
  start "$dir"
  focus_on "$ZWID"
  xdotool key ctrl+l
  for _ in $(seq 600); do [ -n "$(list_id)" ] && break; sleep 0.1; done
  read -r LW LH <<<"$(window_size "$(list_id)")"
  sleep 1
  stop
  MAIN_W=$W MAIN_H=$H

  # Starts, and the list opened for the first time in each.
  for i in $(seq "$runs"); do
    start "$dir" timed "$label"
    focus_on "$ZWID"
    before=$(rss_kib "$ZPID")
    out=$("$xlatency" key --watch "$(rows name=AA一覧)" --quiet 1500 --timeout 120000 ctrl+l) || true
    record list_open "$label" "$(rect_field 0 settled "$out")"
    after=$(rss_kib "$ZPID")
    echo "    VmRSS $before kB before, $after kB after"
    record list_memory "$label" "$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.1f", (a - b) / 1024 }')"
    stop
  done

  # Paging, the filter and Enter in one session.
  start "$dir"
  focus_on "$ZWID"
  for i in $(seq "$runs"); do
    out=$("$xlatency" key --watch "$(panel)" --quiet 1000 Next) || true
    record pagedown "$label" "$(rect_field 0 settled "$out")"
  done
  for i in $(seq "$runs"); do
    out=$("$xlatency" key --watch "$(panel)" --quiet 1000 Next Next) || true
    record pagedown2 "$label" "$(rect_field 0 settled "$out")" \
      "panel changed $(rect_field 0 changes "$out") times"
  done
  "$xlatency" key --watch "$(rows name=AA一覧)" --quiet 1000 --timeout 120000 ctrl+l >/dev/null
  lid=$(list_id)
  focus_on "$lid"
  filters=("とまと" "【うどん" "雨上がり" "ぴけらです" "月見")
  for i in $(seq "$runs"); do
    clip "${filters[$(((i - 1) % ${#filters[@]}))]}"
    xdotool key ctrl+a
    out=$("$xlatency" key --watch "$(rows "$lid")" --watch "$(count "$lid")" --quiet 1500 \
      --timeout 120000 ctrl+v) || true
    record filter "$label" "$(rect_field 0 settled "$out")"
    record filter_done "$label" "$(rect_field 1 settled "$out")"
  done
  for i in $(seq "$runs"); do
    focus_on "$lid"
    "$xlatency" key --watch "$(rows "$lid")" --quiet 500 Down >/dev/null
    out=$("$xlatency" key --watch "$(view)" --quiet 1000 Return) || true
    record enter "$label" "$(rect_field 0 settled "$out")"
    focus_on "$ZWID"
    xdotool key ctrl+l
  done
  stop
done

echo
echo "load before: $load_before"
echo "load after:  $(uptime)"
python3 - "$results" "$sizes" <<'EOF'
import statistics, sys
rows = [("read", "one read of the file (256 KiB reads)"),
        ("start", "start to first paint"),
        ("pagedown", "PageDown to the position panel repainted"),
        ("pagedown2", "two PageDowns back to back"),
        ("list_open", "Ctrl+L to the list filled, first time"),
        ("list_memory", "memory the open list adds"),
        ("filter", "one filter change (paste of 2-5 characters), rows"),
        ("filter_done", "the same, to the count line (the pass over)"),
        ("enter", "Enter in the list to the main window")]
unit = {"list_memory": "MiB"}
sizes = [f"{mb}MB" for mb in sys.argv[2].split()]
got = {}
for line in open(sys.argv[1]):
    row, size, value = line.strip().split("|")
    if value not in ("", "-1", "-1.0"):
        got.setdefault((row, size), []).append(float(value))
print("| | " + " | ".join(sizes) + " |")
print("|---|" + "---|" * len(sizes))
for row, title in rows:
    cells = []
    for size in sizes:
        v = got.get((row, size), [])
        u = unit.get(row, "ms")
        f = ".1f" if u == "MiB" else ".0f"
        cells.append(f"{statistics.median(v):{f}} {u} [{min(v):{f}}-{max(v):{f}}]" if v else "n/a")
    print(f"| {title} | " + " | ".join(cells) + " |")
EOF
