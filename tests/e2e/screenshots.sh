#!/usr/bin/env bash
# screenshots.sh <binary> <folder>: the user guide's pictures, taken from the real program
# with our sample library: the main window with a reply number typed in, and the checker
# with a pasted text judged. Checks that each picture shows its window, drawn.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
shots=$2
mkdir -p "$shots"
bash "$here/../../samples/place.sh" "$ZDIR" >/dev/null
xsession_start

start
keys_in "$ZWID" type --delay 50 "123"
sleep 1 # let the last paint land before the picture
import -window "$ZWID" -frame "$shots/zubrik-main.png"

# The text to judge, on the clipboard, as a user would have copied it from a board.
printf 'おつかれさまです。ぴけらさん、またあとで。\nabc と ABC は同じ文字として数えます。\n' |
  xclip -selection clipboard -loops 1 &
clip_pid=$!
# From field 1: Tab past ClipBoard and stay-on-top to the checker box, and tick it.
keys_in "$ZWID" key --delay 50 Tab Tab Tab space
checker_id() { xdotool search --onlyvisible --name '^ぴけらチェッカー$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(checker_id)" ]; }
eventually shown
cid=$(checker_id)
framed_checker() { xprop -id "$cid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
eventually framed_checker
# Paste (254,188 75x25), tick the first two words, judge (332,188 75x25).
xdotool mousemove --window "$cid" 291 200 click 1
wait "$clip_pid" || true
xdotool mousemove --window "$cid" 10 9 click 1
xdotool mousemove --window "$cid" 10 27 click 1
xdotool mousemove --window "$cid" 369 200 click 1
xdotool mousemove --window "$cid" 200 240 # no hover on a control in the picture
sleep 1
import -window "$cid" -frame "$shots/zubrik-checker.png"
colours() { identify -format '%k' "$1"; }
red_pixels() { convert "$1" -fuzz 25% -transparent red -alpha extract -negate -format '%[fx:round(mean*w*h)]' info:; }
check "the main window picture is drawn" test "$(colours "$shots/zubrik-main.png")" -gt 50
check "the checker picture is drawn" test "$(colours "$shots/zubrik-checker.png")" -gt 20
check "the checker picture shows marks in red" test "$(red_pixels "$shots/zubrik-checker.png")" -gt 50
check "the main window picture has no red" test "$(red_pixels "$shots/zubrik-main.png")" -lt 50
stop
finish
