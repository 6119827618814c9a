# Sourced by the end-to-end scripts: a private X session, a copy of the program in a
# fresh directory, and small checks that print what failed.
set -euo pipefail
# A command that stops the script says where, or a failed run would be silent.
trap 'echo "FAILED: line $LINENO of ${BASH_SOURCE[0]}: $BASH_COMMAND (exit $?)" >&2' ERR
set -E
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xsession.sh"

failures=0
check() { # check <description> <command...>
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Polls a command for up to 30 s: the program answers events asynchronously, and a
# loaded machine may be slow.
eventually() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# work_dir <binary>: a fresh directory with a copy of the program, in ZDIR.
work_dir() {
  ZDIR=$(mktemp -d)
  cp "$1" "$ZDIR/zubrik"
}

# cp932 <file> <utf-8 text with \r\n escapes>: writes the text in code page 932.
cp932() {
  printf '%b' "$2" | iconv -f UTF-8 -t CP932 >"$1"
}

# start: runs the program from another working directory; sets ZPID and ZWID.
start() {
  (cd / && exec "$ZDIR/zubrik" >/dev/null 2>&1) &
  ZPID=$!
  ZWID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
  if ! eventually framed; then
    echo "FAILED: the window manager never framed the main window" >&2
    return 1
  fi
}

# focused <window>: the window holds the X input focus.
focused() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# keys_in <window> key|type <xdotool arguments...>: once the window holds the input focus,
# sends the keys through the server's test keyboard, as a real keyboard would. Given
# --window, xdotool chooses key event by key event between that keyboard and a synthetic
# event, by where the focus is; a key that moves the focus (Ctrl+L opening the list) then
# has its press sent one way and its release the other, and the server keeps Ctrl held
# for every key after it.
keys_in() {
  local wid=$1
  shift
  if ! eventually focused "$wid"; then
    # Every caller expects the focus to be there already: that it is not is a failure,
    # and the keys still go out so that the checks after show what follows from it.
    echo "FAILED: window $wid did not get the input focus; activating it"
    failures=$((failures + 1))
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    if ! eventually focused "$wid"; then
      echo "FAILED: window $wid never got the input focus" >&2
      return 1
    fi
  fi
  xdotool "$@"
}

# The AA list window shown, and whether it is.
list_id() { xdotool search --onlyvisible --name '^AA一覧$' 2>/dev/null | head -n 1 || true; }
list_shown() { [ -n "$(list_id)" ]; }

# The window manager has put its frame around the window.
framed() {
  xprop -id "$ZWID" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

# The main window's outer bounds as the X server and the window manager report them:
# "left top width height".
outer_bounds() {
  local info extents l r t b
  info=$(xwininfo -id "$ZWID")
  extents=$(xprop -id "$ZWID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r l r t b <<<"$extents"
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# stop: closes the main window the normal way and waits for the program to end.
stop() {
  wmctrl -ic "$ZWID"
  timeout 30 tail --pid="$ZPID" -f /dev/null
  wait "$ZPID"
}

# saved <section> <key>: the value the settings file holds; nothing when there is no file.
saved() {
  [ -f "$ZDIR/Zubrik.ini" ] || return 0
  awk -v s="[$1]" -v k="$2" 'BEGIN{RS="\r\n"} /^\[/{in_s=($0==s)} in_s && index($0, k"=")==1 {print substr($0, length(k)+2)}' \
    "$ZDIR/Zubrik.ini"
}

finish() {
  rm -rf "$ZDIR"
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
