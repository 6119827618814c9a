#!/usr/bin/env bash
# A library written in UTF-8 with a byte-order mark, as Linux editors save it: the
# real program shows it, takes a reply number and copies the text as it was written.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
printf '%b' "\xEF\xBB\xBFぴけら>>です\r\n〜\xF0\x9F\x98\x80\r\n$sep\r\nB>>\r\n" >"$ZDIR/zubrik.txt"
printf '%b' "ぴけら\nです\n" >"$ZDIR/search.txt"

start
keys_in "$ZWID" type --delay 50 "12"
keys_in "$ZWID" key --delay 50 Tab space
printf '%b' "ぴけら>>12です\r\n～&#x1F600;\r\n" >"$ZDIR/expected"
clip_is() {
  xclip -o -selection clipboard >"$ZDIR/clip" 2>/dev/null && cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
check "the clipboard holds the AA as written, the number after its anchor" eventually clip_is
stop
finish
