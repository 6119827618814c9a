#!/usr/bin/env bash
# The library moved away while the program runs: a page turn and ClipBoard keep the AA and
# the reply numbers typed, and once the file is back the numbers go into the next AA.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "a>>\r\n>>b\r\n$sep\r\nc>>d>>\r\n$sep\r\ne>>f>>g\r\n$sep\r\nnone\r\n"

clip_is() { # clip_is <utf-8 text with \r\n escapes>
  printf '%b' "$1" >"$ZDIR/expected"
  xclip -o -selection clipboard 2>/dev/null >"$ZDIR/clip" && cmp -s "$ZDIR/clip" "$ZDIR/expected"
}

start
printf 'before' | xclip -selection clipboard
# Field 1 has the focus at start; Tab goes on to field 2.
keys_in "$ZWID" type --delay 50 "123"
keys_in "$ZWID" key --delay 50 Tab
keys_in "$ZWID" type --delay 50 "456"
mv "$ZDIR/zubrik.txt" "$ZDIR/moved.txt"
keys_in "$ZWID" key --delay 50 Next
# Field 2 still has the focus; Tab reaches ClipBoard, Space presses it.
keys_in "$ZWID" key --delay 50 Tab space
sleep 0.5
check "ClipBoard copies nothing while the library is gone" clip_is 'before'
mv "$ZDIR/moved.txt" "$ZDIR/zubrik.txt"
keys_in "$ZWID" key --delay 50 Next
# AA 1 has two anchors: field 1 has the focus, Tab Tab reach ClipBoard.
keys_in "$ZWID" key --delay 50 Tab Tab space
check "the numbers typed before came back with the library" eventually clip_is 'c>>123d>>456\r\n'
stop
finish
