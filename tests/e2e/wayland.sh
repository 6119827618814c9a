#!/usr/bin/env bash
# A Wayland desktop: a headless Wayland compositor (weston) beside an X server that
# stands for XWayland. Without a choice of the user's, the program runs through X, where
# its saved position and stay-on-top work; a user's own QT_QPA_PLATFORM wins.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB\r\n"
printf '[zubrik]\r\nHeight=320\r\nWidth=700\r\nTop=111\r\nLeft=99\r\nStayOnTop=1\r\n[pikera]\r\nHeight=260\r\nWidth=417\r\nTop=40\r\nLeft=30\r\n' >"$ZDIR/Zubrik.ini"
cp "$ZDIR/Zubrik.ini" "$ZDIR/saved.ini"

runtime=$(mktemp -d)
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-zubrik \
  --idle-time=0 >"$ZDIR/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$runtime"; xsession_stop' EXIT
compositor_up() { [ -S "$runtime/wayland-zubrik" ]; }
eventually compositor_up || { echo "FAILED: weston did not start"; cat "$ZDIR/weston.log"; exit 1; }

# As a Wayland session's programs are started.
wayland_desktop=(env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-zubrik
  XDG_SESSION_TYPE=wayland)
# The Qt platform plugin the process has loaded.
plugin_of() { grep -o 'platforms/lib[a-z-]*\.so' "/proc/$1/maps" | sort -u | tr '\n' ' '; }

(cd / && exec "${wayland_desktop[@]}" "$ZDIR/zubrik" >/dev/null 2>&1) &
ZPID=$!
ZWID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
check "without a choice of the user's the window appears through X" test -n "$ZWID"
eventually framed
check "Qt's X11 plugin is the one loaded" test "$(plugin_of "$ZPID")" = "platforms/libqxcb.so "
above() { xprop -id "$ZWID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
check "stay-on-top works" eventually above
where() { [ "$(outer_bounds | cut -d' ' -f1)" -eq 99 ]; }
check "the saved left edge is where the frame is" eventually where
stop
check "the settings come back unchanged" cmp -s "$ZDIR/Zubrik.ini" "$ZDIR/saved.ini"

# The user's own choice of the Wayland plugin wins: no X window, the Wayland plugin loaded.
(cd / && exec "${wayland_desktop[@]}" QT_QPA_PLATFORM=wayland "$ZDIR/zubrik" >/dev/null 2>&1) &
ZPID=$!
loaded_wayland() { plugin_of "$ZPID" | grep -q 'libqwayland'; }
check "QT_QPA_PLATFORM=wayland of the user's own is honoured" eventually loaded_wayland
check "and no X window appears" bash -c "! xdotool search --onlyvisible --name '^Zubrik$' >/dev/null"
kill "$ZPID"
wait "$ZPID" 2>/dev/null || true
finish
