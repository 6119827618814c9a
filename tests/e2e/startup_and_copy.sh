#!/usr/bin/env bash
# Starts the real program twice without touching it (the settings must come back byte
# for byte), then types a reply number, copies, and toggles stay-on-top from the keyboard.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "ぴけら>>です\r\n～\r\n$sep\r\nB>>\r\n"

start
stop
check "settings file written at the end" test -s "$ZDIR/Zubrik.ini"
cp "$ZDIR/Zubrik.ini" "$ZDIR/first.ini"
check "outer bounds of a fresh start are the defaults" \
  grep -q $'^Height=300\r$' "$ZDIR/first.ini"
check "outer width of a fresh start is the default" grep -q $'^Width=656\r$' "$ZDIR/first.ini"

start
stop
check "a run that changes nothing writes back the same file" cmp -s "$ZDIR/first.ini" "$ZDIR/Zubrik.ini"

start
# Field 1 has the focus at start: type a number, Tab to ClipBoard, press it.
keys_in "$ZWID" type --delay 50 "12"
keys_in "$ZWID" key --delay 50 Tab space
clip_is() {
  xclip -o -selection clipboard 2>/dev/null | iconv -f UTF-8 -t CP932 >"$ZDIR/clip" 2>/dev/null &&
    cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
cp932 "$ZDIR/expected" "ぴけら>>12です\r\n～\r\n"
check "the clipboard holds the AA with the number, CR LF after each line" eventually clip_is
# After the copy field 1 has the keyboard again: Tab past ClipBoard to the stay-on-top box
# and tick it with Space.
keys_in "$ZWID" key --delay 50 Tab Tab space
above() { xprop -id "$ZWID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
check "ticking the box puts the window on top" eventually above
geometry_before=$(xwininfo -id "$ZWID" | grep -E 'Absolute|Width|Height')
keys_in "$ZWID" key --delay 50 space
not_above() { ! above; }
check "unticking takes it out of the band" eventually not_above
check "the window kept its place and size" \
  test "$geometry_before" = "$(xwininfo -id "$ZWID" | grep -E 'Absolute|Width|Height')"
keys_in "$ZWID" key --delay 50 space
eventually above
stop
check "stay-on-top saved" grep -q $'^StayOnTop=1\r$' "$ZDIR/Zubrik.ini"

start
check "stay-on-top restored at start" above
stop
finish
