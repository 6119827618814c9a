#!/usr/bin/env bash
# Settings that would give an unusable window (huge, zero, off every screen): at start
# the window is brought where it can be used, and the values saved at the end are the
# outer bounds the window system reports.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB>>\r\n"

on_screen() { # the whole title bar row on the 1024 x 768 screen, the window no larger
  local left top width height
  read -r left top width height <<<"$1"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1024 ] &&
    [ $((top + height)) -le 768 ] && [ "$width" -ge 120 ] && [ "$height" -ge 60 ]
}
usable() { # the keyboard still drives the window: a copy of AA 0 with a number
  keys_in "$ZWID" type --delay 50 "7"
  keys_in "$ZWID" key --delay 50 Tab space
  clip() { [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null)" = "$(printf 'A>>7\r\n')" ]; }
  eventually clip
}

while read -r name height width top left; do
  printf '[zubrik]\r\nHeight=%s\r\nWidth=%s\r\nTop=%s\r\nLeft=%s\r\nStayOnTop=0\r\n[pikera]\r\nHeight=%s\r\nWidth=%s\r\n' \
    "$height" "$width" "$top" "$left" "$height" "$width" >"$ZDIR/Zubrik.ini"
  start
  bounds=$(outer_bounds)
  echo "measured ($name): outer bounds at start $bounds"
  check "$name: the window stands on the screen" on_screen "$bounds"
  check "$name: the window can be used" usable
  bounds=$(outer_bounds)
  stop
  read -r left top width height <<<"$bounds"
  check "$name: saved bounds are the reported ones ($bounds)" \
    test "$(saved zubrik Left) $(saved zubrik Top) $(saved zubrik Width) $(saved zubrik Height)" = "$bounds"
  check "$name: the hidden checker's size is in range" \
    test "$(saved pikera Width)" -ge 120 -a "$(saved pikera Height)" -ge 60 -a "$(saved pikera Width)" -le 1024
  # A second run with what was saved changes nothing: values in range are kept exactly.
  cp "$ZDIR/Zubrik.ini" "$ZDIR/first.ini"
  start
  stop
  check "$name: the saved values come back byte for byte" cmp -s "$ZDIR/first.ini" "$ZDIR/Zubrik.ini"
done <<'CASES'
huge 100000 100000 0 0
zero 0 0 10 10
off-screen 300 656 -5000 9000
CASES
finish
