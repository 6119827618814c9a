#!/usr/bin/env bash
# The end of a session ends the program as its close box does: SIGTERM (a session
# manager's logout) and SIGHUP (a closing terminal) write the settings, an open question
# counts as "いいえ", and a save that fails then is said on standard error, since nobody is
# there to close a box.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB>>\r\n"

# start_logged: start, with the program's standard error kept in $ZDIR/err.
start_logged() {
  (cd / && exec "$ZDIR/zubrik" >/dev/null 2>"$ZDIR/err") &
  ZPID=$!
  ZWID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
  eventually framed
}
# ended <signal>: sends it and waits for the program to end; its status in $ZRC.
ended() {
  kill "-$1" "$ZPID"
  timeout 30 tail --pid="$ZPID" -f /dev/null
  ZRC=0
  wait "$ZPID" || ZRC=$?
}
warning_open() { xdotool search --onlyvisible --name '^警告$' >/dev/null 2>&1; }

for sig in TERM HUP; do
  rm -f "$ZDIR/Zubrik.ini"
  start_logged
  bounds=$(outer_bounds)
  read -r left top width height <<<"$bounds"
  ended "$sig"
  check "SIG$sig: the program ends as by its close box (status $ZRC)" test "$ZRC" -eq 0
  check "SIG$sig: the settings are written" test -f "$ZDIR/Zubrik.ini"
  check "SIG$sig: with the window's bounds ($bounds)" \
    test "$(saved zubrik Left) $(saved zubrik Top) $(saved zubrik Width) $(saved zubrik Height)" = "$bounds"
  check "SIG$sig: and the checker's" test -n "$(saved pikera Height)"
done

# An open question (the copy with an empty field asks first) is answered "いいえ".
printf '[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=40\r\nLeft=50\r\nStayOnTop=0\r\n' >"$ZDIR/Zubrik.ini"
start_logged
keys_in "$ZWID" key --delay 50 Tab space
check "the copy's question is open" eventually warning_open
ended TERM
check "SIGTERM with the question open: the program ends (status $ZRC)" test "$ZRC" -eq 0
check "SIGTERM with the question open: the settings are written" test -n "$(saved pikera Height)"

# A save that fails after a signal is said on standard error, and the program still ends.
printf '[zubrik]\r\nHeight=300\r\n' >"$ZDIR/Zubrik.ini"
chmod 0444 "$ZDIR/Zubrik.ini"
start_logged
ended TERM
check "a failed save after SIGTERM: the program ends (status $ZRC)" test "$ZRC" -eq 0
check "a failed save after SIGTERM is said on standard error" grep -q '環境設定ファイルを保存できません' "$ZDIR/err"
check "the read-only file stays as it was" cmp -s "$ZDIR/Zubrik.ini" <(printf '[zubrik]\r\nHeight=300\r\n')

# The close box first: the failed save's box is open when SIGTERM comes, and is answered.
box_open() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Zubrik$' 2>/dev/null || true); do
    [ "$w" != "$ZWID" ] && return 0
  done
  return 1
}
start_logged
wmctrl -ic "$ZWID"
check "closed by its box: the failed save's box is open" eventually box_open
ended TERM
check "SIGTERM with the failed save's box open: the program ends (status $ZRC)" test "$ZRC" -eq 0
chmod 0644 "$ZDIR/Zubrik.ini"

xsession_stop
finish
