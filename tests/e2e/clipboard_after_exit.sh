#!/usr/bin/env bash
# The copied reply outlives the program: copy, quit, then another program reads the
# clipboard; the keeper ends once another program takes the clipboard, and none is left
# when the clipboard already belonged to another program at the end.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "ぴけら>>です\r\n～\r\n$sep\r\nB>>\r\n"
cp932 "$ZDIR/expected" "ぴけら>>12です\r\n～\r\n"

# The keepers serving this display: our program under its keeper's name.
keepers() {
  local pid
  for pid in $(pgrep -f '^zubrik-clipboard$' || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
      echo "$pid"
    fi
  done
}
no_keeper() { [ -z "$(keepers)" ]; }
clip_is() {
  timeout 10 xclip -o -selection clipboard 2>/dev/null | iconv -f UTF-8 -t CP932 >"$ZDIR/clip" 2>/dev/null &&
    cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
copy_reply() { # field 1 has the focus at start: type a number, Tab to ClipBoard, press it
  keys_in "$ZWID" type --delay 50 "12"
  keys_in "$ZWID" key --delay 50 Tab space
  eventually clip_is
}

start
check "the copy is on the clipboard while the program runs" copy_reply
begun=$(date +%s%N)
stop
ended=$(date +%s%N)
echo "measured: closing with the clipboard owned took $(((ended - begun) / 1000000)) ms"
check "after the exit another program reads the reply" clip_is
check "a keeper of our own serves it" test -n "$(keepers)"
check "it is still served on a second read" clip_is
# Another program takes the clipboard: the keeper has nothing left to do.
printf 'other' | timeout 20 xclip -selection clipboard -loops 1 &
taker=$!
check "the keeper ends once another program took the clipboard" eventually no_keeper
timeout 10 xclip -o -selection clipboard >/dev/null 2>&1 || true
wait "$taker" 2>/dev/null || true

start
check "the second run copies too" copy_reply
printf 'other' | timeout 20 xclip -selection clipboard -loops 1 &
taker=$!
taken() { [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null)" = other ]; }
check "another program took the clipboard before the exit" eventually taken
begun=$(date +%s%N)
stop
ended=$(date +%s%N)
echo "measured: closing without owning the clipboard took $(((ended - begun) / 1000000)) ms"
check "no keeper is left when the clipboard belonged to another program" no_keeper
wait "$taker" 2>/dev/null || true

# Nothing of ours may outlive the test.
for pid in $(keepers); do kill "$pid" 2>/dev/null || true; done
finish
