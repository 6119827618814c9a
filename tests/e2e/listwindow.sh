#!/usr/bin/env bash
# The AA list on a real X server: Ctrl+L opens it, a typed filter narrows it, Enter shows
# the chosen AA in the main window and hands it the keyboard, so the number typed next goes
# into the reply that "ClipBoard" copies; Ctrl+L again selects the filter to type over,
# Shift+Enter keeps the list, Escape hides it, and its bounds are saved at the end.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nぴけら\r\n$sep\r\n　　\r\n　find me>>です\r\n$sep\r\nlast\r\n"

start
# Field 1 has the focus at start (AA 0 has an anchor): a number, then the list.
keys_in "$ZWID" type --delay 50 "12"
keys_in "$ZWID" key --delay 50 ctrl+l
check "Ctrl+L shows the list window" eventually list_shown
lid=$(list_id)
check "the list takes the input focus" eventually focused "$lid"
check "its caption is exactly AA一覧" \
  test "$(xprop -id "$lid" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "AA一覧"'
keys_in "$lid" type --delay 50 "FIND"
keys_in "$lid" key --delay 50 Return
# Enter hands the keyboard to the main window, field 1 focused with its number selected:
# the next number is typed straight into the reply, with no click on the main window.
check "Enter activates the main window" eventually focused "$ZWID"
check "the list stays open behind it" list_shown
keys_in "$ZWID" type --delay 50 "34"
keys_in "$ZWID" key --delay 50 Tab space
clip_is() {
  xclip -o -selection clipboard 2>/dev/null | iconv -f UTF-8 -t CP932 >"$ZDIR/clip" 2>/dev/null &&
    cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
cp932 "$ZDIR/expected" "　　\r\n　find me>>34です\r\n"
check "the clipboard holds the chosen AA with the number typed after Enter" eventually clip_is
if ! clip_is; then
  echo "the clipboard holds:"
  xclip -o -selection clipboard 2>/dev/null | od -c | head -n 8 || true
  echo "the focus is on $(xdotool getwindowfocus getwindowname 2>/dev/null || echo '?'); the windows shown:"
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)"
  done
fi
# Ctrl+L brings the list back with its filter selected, so typing replaces it; Escape hides it.
keys_in "$ZWID" key --delay 50 ctrl+l
check "Ctrl+L activates the list again" eventually focused "$lid"
keys_in "$lid" type --delay 50 "last"
keys_in "$lid" key --delay 50 shift+Return
sleep 0.5 # a wrong hand-over would have taken the focus by now
check "Shift+Enter keeps the list active" focused "$lid"
keys_in "$lid" key --delay 50 Escape
hidden() { [ -z "$(list_id)" ]; }
check "Escape hides the list" eventually hidden
check "the main window has the focus again" eventually focused "$ZWID"
# ClipBoard kept the focus after the first copy; the AA shown now has no field.
keys_in "$ZWID" key --delay 50 space
cp932 "$ZDIR/expected" "last\r\n"
check "the filter typed over the old one found the last AA" eventually clip_is
stop
check "the list's bounds are saved in their own section" \
  grep -q $'^\\[list\\]\r$' "$ZDIR/Zubrik.ini"
finish
