#!/usr/bin/env bash
# Builds Zubrik and starts it from the build directory, with our sample library next to
# it when none is there. Without a display it runs on a private X server instead, saves
# a screenshot of the main window, closes the program the normal way and says where the
# picture is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
ZUBRIK_BUILD_DIR=$root/build bash "$root/scripts/build.sh"
bindir=$root/build/app
bash "$root/samples/place.sh" "$bindir"

if [ -n "${DISPLAY:-}" ]; then
  exec "$bindir/zubrik"
fi

source "$root/scripts/xsession.sh"
xsession_start
"$bindir/zubrik" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zubrik$' | head -n 1)
# Let the window manager frame it and the first paint land before the picture.
sleep 1
shot=$root/build/zubrik-main.png
import -window "$wid" -frame "$shot" 2>/dev/null || import -window root "$shot"
wmctrl -ic "$wid"
wait "$pid"
echo "run: no display here, so Zubrik ran on a private X server; screenshot: $shot"
