#!/usr/bin/env bash
# A collection as posters keep one (a folder per character, files of a few AAs with their
# own "【…】" items, a list page beside them) imported with --headings into the library of
# the real program: the AA list's filter finds an AA by a text pasted into it, Enter shows
# that AA's number in the main window, and the AA right before it is its file's heading.
# Usage: import_headings.sh <zubrik> <zubrik-import>
source "$(dirname "$0")/lib.sh"
work_dir "$1"
importer=$2
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))

# The collection: four folders, three .mlt files each, code page 932 and UTF-8 by turns.
src="$ZDIR/collection"
n=0
for who in yaranaio_01 yaranaio_02 yaruo_01 yaruo_02; do
  mkdir -p "$src/$who"
  printf '<html><body>list</body></html>\n' >"$src/$who/_list.html"
  for file in 001 002 003; do
    text=""
    for aa in 1 2 3 4; do
      n=$((n + 1))
      [ "$aa" = 3 ] && text+="【$who 表情 $aa】\r\n[SPLIT]\r\n"
      text+="　　 ／￣￣＼\r\n　 ／　 ＿ノ　 ＼  $who $file $aa の $n\r\n　|　　（ ●） （●）\r\n"
      [ "$aa" = 4 ] || text+="[SPLIT]\r\n"
    done
    if [ $((n % 2)) = 0 ]; then
      cp932 "$src/$who/$file.mlt" "$text"
    else
      printf '%b' "$text" >"$src/$who/$file.mlt"
    fi
  done
done
# The AA to find: the first of its file, with a text no other AA holds.
marker="目印のやらない夫です"
cp932 "$src/yaranaio_02/002.mlt" "　 ／￣￣＼\r\n　|  $marker\r\n[SPLIT]\r\n【yaranaio_02 驚き】\r\n[SPLIT]\r\n　 (´・ω・\`)\r\n"

summary=$("$importer" "$src" --headings -o "$ZDIR/zubrik.txt")
check "the importer counts the AAs, the headings and the skipped lists ($summary)" \
  test "$summary" = "zubrik-import: 12 files, 4 skipped (not AA text), 58 AAs (and 16 headings), 0 references, 0 warnings"

# The library as bytes, one AA a line of its own (a line break inside an AA as "\n"),
# numbered from 0 as the program numbers them.
iconv -f CP932 -t UTF-8 "$ZDIR/zubrik.txt" |
  awk -v sep="$sep" 'BEGIN { RS = "\r\n" } $0 == sep { print aa; aa = ""; next } { aa = aa (aa == "" ? "" : "\\n") $0 } END { print aa }' \
    >"$ZDIR/aas"
target=$(grep -n -F "$marker" "$ZDIR/aas" | cut -d: -f1)
target=$((target - 1))
count=$(($(wc -l <"$ZDIR/aas") - 1))
aa_line() { sed -n "$(($1 + 1))p" "$ZDIR/aas"; }
check "AA $target, right before the one to find, is its file's heading" \
  test "$(aa_line $((target - 1)))" = "【yaranaio_02/002】"
check "the folder's heading comes right before its first file's heading" \
  test "$(aa_line $((target - 8)))" = "【yaranaio_02】" -a "$(aa_line $((target - 7)))" = "【yaranaio_02/001】"
check "the collection's own items are kept as they were" \
  grep -q -x -F "【yaranaio_02 驚き】" "$ZDIR/aas"

# Reads the main window's position panel through the accessibility bus, which Qt serves
# when a session bus holds one: the names in the program's tree of accessible objects,
# from its root on the bus (the registry may not list it yet).
position() {
  local a11y peer
  a11y=$(gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress |
    sed "s/^('//; s/',)$//") || return 0
  for peer in $(gdbus call -a "$a11y" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
    [ "$(a11y_name "$a11y" "$peer" /org/a11y/atspi/accessible/root)" = Zubrik ] || continue
    a11y_names "$a11y" "$peer" /org/a11y/atspi/accessible/root 0
  done | { grep -x -E '[0-9]+:[0-9]+' || true; } | head -n 1
}
a11y_name() { # a11y_name <bus> <peer> <path>
  { gdbus call -a "$1" -d "$2" -o "$3" -m org.freedesktop.DBus.Properties.Get \
    org.a11y.atspi.Accessible Name 2>/dev/null || true; } | sed -n "s/^(<'\(.*\)'>,)$/\1/p"
}
a11y_names() { # a11y_names <bus> <peer> <path> <depth>: the names from that object down
  local child
  [ "$4" -lt 12 ] || return 0
  a11y_name "$1" "$2" "$3"
  for child in $({ gdbus call -a "$1" -d "$2" -o "$3" -m org.a11y.atspi.Accessible.GetChildren \
    2>/dev/null || true; } | grep -o "/org/a11y/atspi/accessible/[0-9]*" || true); do
    a11y_names "$1" "$2" "$child" $(($4 + 1))
  done
}

# The program on that library, with a session bus of its own, where the accessibility bus
# is started on demand, to read its panel.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$ZDIR/bus" 4>"$ZDIR/bus.pid"
DBUS_SESSION_BUS_ADDRESS=$(cat "$ZDIR/bus")
bus_pid=$(cat "$ZDIR/bus.pid")
export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
bus_stop() {
  kill "$bus_pid" 2>/dev/null || true
  xsession_stop
}
trap bus_stop EXIT
clip_is() { # clip_is <utf-8 text>
  printf '%s\r\n' "$1" >"$ZDIR/expected"
  xclip -o -selection clipboard 2>/dev/null >"$ZDIR/clip" && cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
# Found through the list's filter and Enter alone, whatever else the list shows.
start
keys_in "$ZWID" key --delay 50 ctrl+l
check "Ctrl+L shows the list window" eventually list_shown
lid=$(list_id)
check "the list takes the input focus" eventually focused "$lid"
# Kana typed through xdotool are lost on the way: the text is pasted instead.
printf '%s' "$marker" | xclip -selection clipboard
keys_in "$lid" key --delay 50 ctrl+v
sleep 1 # the filter reads the library on a thread of its own
keys_in "$lid" key --delay 50 Return
check "Enter activates the main window" eventually focused "$ZWID"
panel_is() { [ "$(position)" = "$1" ]; }
check "the position panel shows AA $target of $count" eventually panel_is "$target:$count"
# The AA has no anchor: ClipBoard has the keyboard, Space copies the AA on display.
keys_in "$ZWID" key --delay 50 space
check "the AA shown is the one found" eventually clip_is "$(aa_line "$target" | sed 's/\\n/\r\n/g')"
keys_in "$ZWID" key --delay 50 Prior space
check "one AA back is the file's heading" eventually clip_is "【yaranaio_02/002】"
stop
finish
