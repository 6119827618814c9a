#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then the installed copy run twice from that
# read-only prefix by a user who is not root: the samples are placed in the user's data
# folder, the settings land in the user's config folder and come back on the next run,
# and no failure box appears at the end.
source "$(dirname "$0")/../e2e/lib.sh"
build=$1
[ "$(id -u)" -eq 0 ] || { echo "needs root to run the copy as another user"; exit 1; }

scratch=$(mktemp -d)
ZDIR=$scratch # removed by finish
chmod 755 "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/zubrik share/applications/io.github.zubrik.Zubrik.desktop \
  share/metainfo/io.github.zubrik.Zubrik.metainfo.xml \
  share/icons/hicolor/scalable/apps/io.github.zubrik.Zubrik.svg \
  share/icons/hicolor/48x48/apps/io.github.zubrik.Zubrik.png \
  share/icons/hicolor/256x256/apps/io.github.zubrik.Zubrik.png \
  share/man/man1/zubrik.1 share/zubrik/zubrik.txt share/zubrik/search.txt; do
  check "installed: $f" test -s "$prefix/$f"
done
check "the 48 px icon is a 48 x 48 picture" \
  test "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/48x48/apps/io.github.zubrik.Zubrik.png")" = 48x48
check "the installed menu entry and metainfo pass the validators" \
  bash "$(dirname "$0")/validate.sh" "$prefix/share/applications/io.github.zubrik.Zubrik.desktop" \
  "$prefix/share/metainfo/io.github.zubrik.Zubrik.metainfo.xml"
check "the manual page formats without warnings" \
  bash -c "man --warnings -l '$prefix/share/man/man1/zubrik.1' 2>&1 >/dev/null | (! grep .)"

chmod -R a-w "$prefix"
home=$scratch/home
mkdir "$home"
chown 65534:65534 "$home"
xsession_start

# run_as_nobody: the installed binary as user and group 65534, from another directory.
run_as_nobody() {
  (cd / && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$prefix/bin/zubrik" >/dev/null 2>&1) &
  ZPID=$!
  ZWID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
  eventually framed
}
# Closes the main window; the program must end by itself, with no box in the way.
stop_cleanly() {
  wmctrl -ic "$ZWID"
  for _ in $(seq 300); do
    kill -0 "$ZPID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$ZPID" 2>/dev/null; then
    echo "windows still there: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ' ')"
    kill "$ZPID"
    wait "$ZPID" || true
    return 1
  fi
  wait "$ZPID"
}
ini=$home/.config/zubrik/Zubrik.ini
data=$home/.local/share/zubrik

run_as_nobody
check "the program runs as user 65534" test "$(ps -o uid= -p "$ZPID" | tr -d ' ')" = 65534
check "the first start placed the sample library" cmp -s "$data/zubrik.txt" "$prefix/share/zubrik/zubrik.txt"
check "and the sample word list" cmp -s "$data/search.txt" "$prefix/share/zubrik/search.txt"
# The first sample AA has one anchor and field 1 the focus: a number and the copy show
# that the library placed in the data folder is the one on display.
keys_in "$ZWID" type --delay 50 "5"
keys_in "$ZWID" key --delay 50 Tab space
first_line() { [ "$(xclip -o -selection clipboard 2>/dev/null | head -n 1 | tr -d '\r')" = ">>5" ]; }
check "the placed library is the one shown" eventually first_line
check "the first run ends by itself: no failure box" stop_cleanly
check "the settings are in the user's config folder" test -s "$ini"
check "owned by the user" test "$(stat -c %u "$ini")" = 65534
# The binaries' folder holds the programs only: neither the library, the word list nor
# the settings were written beside them.
check "nothing was written next to the binary" \
  test "$(ls "$prefix/bin" | tr '\n' ' ')" = "zubrik zubrik-import "

# Settings of the user's own, read back by the second run and written back unchanged.
printf '[zubrik]\r\nHeight=320\r\nWidth=700\r\nTop=111\r\nLeft=99\r\nStayOnTop=1\r\n[pikera]\r\nHeight=260\r\nWidth=417\r\nTop=40\r\nLeft=30\r\n' >"$ini"
cp "$ini" "$scratch/mine.ini"
run_as_nobody
above() { xprop -id "$ZWID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
check "the second run restored stay-on-top from the config folder" eventually above
# The frame's left edge.
where() { [ "$(outer_bounds | cut -d' ' -f1)" -eq 99 ]; }
check "and the saved left edge" eventually where
check "the second run ends by itself: no failure box" stop_cleanly
check "a run that changes nothing writes the same settings back" cmp -s "$ini" "$scratch/mine.ini"

chmod -R u+w "$prefix"
finish
