#!/usr/bin/env bash
# The AA list on a real X server: Ctrl+L opens it, a typed filter narrows it, Enter shows
# the chosen AA in the main window with the number typed before, and "ClipBoard" copies
# that AA; Escape hides the list and its bounds are saved at the end.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nぴけら\r\n$sep\r\n　　\r\n　find me>>です\r\n$sep\r\nlast\r\n"

start
# Field 1 has the focus at start (AA 0 has an anchor): a number, then the list.
keys_in "$ZWID" type --delay 50 "12"
keys_in "$ZWID" key --delay 50 ctrl+l
list_id() { xdotool search --onlyvisible --name '^AA一覧$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(list_id)" ]; }
check "Ctrl+L shows the list window" eventually shown
lid=$(list_id)
check "the list takes the input focus" eventually focused "$lid"
check "its caption is exactly AA一覧" \
  test "$(xprop -id "$lid" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "AA一覧"'
keys_in "$lid" type --delay 50 "FIND"
keys_in "$lid" key --delay 50 Return
check "the list stays open" shown
keys_in "$lid" key --delay 50 Escape
hidden() { [ -z "$(list_id)" ]; }
check "Escape hides the list" eventually hidden
# Back in the main window, field 1 has the focus (the shown AA has one anchor): Tab to
# ClipBoard and press it.
check "the main window has the focus again" eventually focused "$ZWID"
keys_in "$ZWID" key --delay 50 Tab space
clip_is() {
  xclip -o -selection clipboard 2>/dev/null | iconv -f UTF-8 -t CP932 >"$ZDIR/clip" 2>/dev/null &&
    cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
cp932 "$ZDIR/expected" "　　\r\n　find me>>12です\r\n"
check "the clipboard holds the chosen AA with the number typed before" eventually clip_is
if ! clip_is; then
  echo "the clipboard holds:"
  xclip -o -selection clipboard 2>/dev/null | od -c | head -n 8 || true
  echo "the focus is on $(xdotool getwindowfocus getwindowname 2>/dev/null || echo '?'); the windows shown:"
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)"
  done
fi
stop
check "the list's bounds are saved in their own section" \
  grep -q $'^\\[list\\]\r$' "$ZDIR/Zubrik.ini"
finish
