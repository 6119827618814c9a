# Sourced: starts a private X server (Xvfb) with a window manager (openbox) and exports
# DISPLAY; both end with the calling shell.
xsession_start() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XSESSION_XVFB=$!
  local n
  read -r n <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$n"
  openbox >/dev/null 2>&1 &
  XSESSION_WM=$!
  # The window manager is ready once it owns the screen's WM selection.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  trap xsession_stop EXIT
}

xsession_stop() {
  kill "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
  wait "${XSESSION_WM:-}" "${XSESSION_XVFB:-}" 2>/dev/null || true
}
