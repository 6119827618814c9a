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
  openbox >/dev/null 2>&1 &
  XSESSION_WM=$!
  # The window manager is ready once it announces itself on the root window.
  local ready=""
  for _ in $(seq 300); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      ready=1
      break
    fi
    sleep 0.1
  done
  [ -n "$ready" ] || echo "xsession: the window manager did not come up on $DISPLAY" >&2
  trap xsession_stop EXIT
}

xsession_stop() {
  kill "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
  wait "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
}
