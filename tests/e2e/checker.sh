#!/usr/bin/env bash
# The checker window on a real X server: shown from the main window's keyboard, an
# ordinary window while the main window stays on top, hidden by its close box, and its
# bounds saved at the end.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB\r\n"

start
# From field 1: Tab to ClipBoard, to the stay-on-top box (tick it), to the checker box.
keys_in "$ZWID" key --delay 50 Tab Tab space Tab space
checker_id() { xdotool search --onlyvisible --name '^ぴけらチェッカー$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(checker_id)" ]; }
check "the checker window is shown" eventually shown
cid=$(checker_id)
check "its caption is exactly the designed one" \
  test "$(xprop -id "$cid" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "ぴけらチェッカー"'
main_above() { xprop -id "$ZWID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
check "the main window stays on top" eventually main_above
check "the checker stays an ordinary window" \
  bash -c "! xprop -id $cid _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
wmctrl -ic "$cid"
hidden() { [ -z "$(checker_id)" ]; }
check "its close box hides it" eventually hidden
check "the program goes on" kill -0 "$ZPID"
stop
check "the checker's bounds are saved" \
  grep -q $'^\\[pikera\\]\r$' "$ZDIR/Zubrik.ini"
check "a fresh checker is centred on the 1024x768 screen" \
  bash -c "tr -d '\r' <'$ZDIR/Zubrik.ini' | sed -n '/^\[pikera\]/,\$p' | tr '\n' ' ' | grep -q 'Height=260 Width=417 Top=254 Left=304'"
finish
