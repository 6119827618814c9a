#!/usr/bin/env bash
# Saved positions at the ends of the 32-bit range: the main window still comes onto the
# screen, what is saved at the end is where it stood, and the AA list stands where it
# stands for a place merely far off (40,000 pixels), as the window manager puts it.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB>>\r\n"

on_screen() { # the window's outer bounds wholly on the 1024 x 768 screen
  local left top width height
  read -r left top width height <<<"$1"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1024 ] &&
    [ $((top + height)) -le 768 ]
}

declare -A list_at
while read -r name top left; do
  printf '[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=%s\r\nLeft=%s\r\nStayOnTop=0\r\n[list]\r\nHeight=300\r\nWidth=400\r\nTop=%s\r\nLeft=%s\r\n' \
    "$top" "$left" "$top" "$left" >"$ZDIR/Zubrik.ini"
  start
  bounds=$(outer_bounds)
  echo "measured ($name): main window at $bounds"
  check "$name: the main window stands on the screen" on_screen "$bounds"
  keys_in "$ZWID" key --delay 50 ctrl+l
  eventually list_shown
  main=$ZWID
  ZWID=$(list_id)
  eventually framed
  list_at[$name]=$(outer_bounds)
  echo "measured ($name): list at ${list_at[$name]}"
  ZWID=$main
  stop
  check "$name: the saved place is on the screen" \
    on_screen "$(saved zubrik Left) $(saved zubrik Top) $(saved zubrik Width) $(saved zubrik Height)"
done <<'CASES'
top-largest 2147483647 100
top-smallest -2147483648 100
left-largest 100 2147483647
left-smallest 100 -2147483648
far-below 40000 100
far-above -40000 100
far-right 100 40000
far-left 100 -40000
CASES
check "the list at the largest top stands as one far below" test "${list_at[top-largest]}" = "${list_at[far-below]}"
check "the list at the smallest top stands as one far above" test "${list_at[top-smallest]}" = "${list_at[far-above]}"
check "the list at the largest left stands as one far right" test "${list_at[left-largest]}" = "${list_at[far-right]}"
check "the list at the smallest left stands as one far left" test "${list_at[left-smallest]}" = "${list_at[far-left]}"
finish
