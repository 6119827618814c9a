# Sourced: starts a private X server (Xvfb) with a window manager (openbox) and exports
# DISPLAY; both end with the calling shell.
xsession_start() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XSESSION_XVFB=$!
  local n=""
  read -r n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "xsession: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
  # The window manager is ready once it announces itself on the root window. Should it
  # die or stay silent (seen once on a busy machine), it is started once more, and what it
  # said is shown.
  XSESSION_WM_LOG=$(mktemp)
  local ready="" attempt
  for attempt in 1 2; do
    openbox >"$XSESSION_WM_LOG" 2>&1 &
    XSESSION_WM=$!
    for _ in $(seq 200); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        ready=1
        break 2
      fi
      kill -0 "$XSESSION_WM" 2>/dev/null || break
      sleep 0.1
    done
    echo "xsession: the window manager did not come up on $DISPLAY (attempt $attempt):" >&2
    sed 's/^/  openbox: /' "$XSESSION_WM_LOG" >&2
    kill "$XSESSION_WM" 2>/dev/null || true
    wait "$XSESSION_WM" 2>/dev/null || true
  done
  rm -f "$XSESSION_WM_LOG"
  [ -n "$ready" ] || echo "xsession: no window manager on $DISPLAY" >&2
  trap xsession_stop EXIT
}

xsession_stop() {
  kill "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
  wait "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
}
