#!/usr/bin/env bash
# The developers' start-up trace (ZUBRIK_TRACE): set, the program prints its start-up
# phases in order on standard error, and otherwise behaves the same; unset or empty, it
# prints nothing at all there.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
# A session's private runtime folder, so that nothing but the program itself can write to
# its standard error.
mkdir -m 700 "$ZDIR/runtime"
export XDG_RUNTIME_DIR=$ZDIR/runtime
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>>>\r\n$sep\r\nB>>\r\n"
cp932 "$ZDIR/search.txt" "ぴけら\r\n"

# run <stderr file> [VAR=value]: starts the program with that environment, waits for its
# window, closes it and waits for the end.
run() {
  local err=$1
  shift
  (cd / && exec env "$@" "$ZDIR/zubrik" >/dev/null 2>"$err") &
  ZPID=$!
  ZWID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
  eventually framed
  stop
}

run "$ZDIR/plain.err" -u ZUBRIK_TRACE
check "without the switch nothing is printed on standard error" test ! -s "$ZDIR/plain.err"
cp "$ZDIR/Zubrik.ini" "$ZDIR/plain.ini"

run "$ZDIR/empty.err" ZUBRIK_TRACE=
check "an empty switch is off" test ! -s "$ZDIR/empty.err"

run "$ZDIR/trace.err" ZUBRIK_TRACE=1
phases="start main-entered qapplication-made window-font-chosen settings-read \
main-window-built checker-built library-counted view-set-up shown mapped first-paint-ended \
event-loop-ended"
check "every line is a trace line: name, then ms" \
  awk '$1 != "zubrik-trace" || $3 !~ /^[0-9]+\.[0-9]+$/ { bad = 1 } END { exit bad }' \
  "$ZDIR/trace.err"
check "the phases come once each, in start-up order" \
  test "$(awk '{ printf "%s ", $2 }' "$ZDIR/trace.err")" = "$(echo $phases) "
check "the times never go back" \
  awk 'NR > 1 && $3 < last { bad = 1 } { last = $3 } END { exit bad }' "$ZDIR/trace.err"
check "the library's AA count is in the trace" grep -q '^zubrik-trace library-counted .* aa_count=1$' \
  "$ZDIR/trace.err"
check "the first frame's line gives the peak memory" \
  grep -Eq '^zubrik-trace first-paint-ended .* maxrss_kib=[0-9]+$' "$ZDIR/trace.err"
check "the mapped window's id is the window's" \
  test "$(printf '%d' "$(sed -n 's/^zubrik-trace mapped .* window=\(0x[0-9a-f]*\)$/\1/p' \
    "$ZDIR/trace.err")")" = "$ZWID"
check "a traced run writes the same settings" cmp -s "$ZDIR/plain.ini" "$ZDIR/Zubrik.ini"
finish
