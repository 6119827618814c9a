#!/usr/bin/env bash
# An AA holding the reference "&#x2009;": the view draws it as a thin space, two pixels wide
# (the screen shows the line that much wider than the same line without it, not the width of
# the eight characters), and the copy keeps the reference byte for byte.
source "$(dirname "$0")/lib.sh"
work_dir "$1"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
# The measured lines stand apart, so that the ink of one never touches the other's.
printf '|&#x2009;|\r\n\r\n||\r\n\r\n|&#x2009;&#x200A;|\r\n\r\n>>\r\n%s\r\nB\r\n' "$sep" \
  >"$ZDIR/zubrik.txt"

start
# The view's top left part, inside the window: the view stands at x 176 of the client area.
xdotool mousemove --window "$ZWID" 5 5 # keep the pointer out of the view
sleep 0.5
import -window "$ZWID" -crop 400x90+180+2 +repage "$ZDIR/view.png"
# Each run of rows with ink is one line: its ink's leftmost and rightmost columns.
ink_widths() {
  convert "$ZDIR/view.png" -colorspace Gray txt:- | awk -F'[,: ()]+' '
    NR > 1 { x = $1; y = $2; g = $4; if (g + 0 < 128) { ink[y] = 1
             if (!(y in l) || x < l[y]) l[y] = x; if (!(y in r) || x > r[y]) r[y] = x } }
    END { n = 0; inrun = 0
          for (y = 0; y < 90; y++) {
            if (y in ink) { if (!inrun) { n++; L[n] = l[y]; R[n] = r[y]; inrun = 1 }
                            if (l[y] < L[n]) L[n] = l[y]; if (r[y] > R[n]) R[n] = r[y] }
            else inrun = 0 }
          for (i = 1; i <= n; i++) printf "%d\n", R[i] - L[i] }'
}
mapfile -t widths < <(ink_widths)
echo "drawn widths of the lines: ${widths[*]}"
check "three measured lines and the anchor line are seen" test "${#widths[@]}" -eq 4
check "the thin space draws 2 px" test "$((widths[0] - widths[1]))" -eq 2
check "a thin and a hair space draw 3 px" test "$((widths[2] - widths[1]))" -eq 3

# Field 1 has the focus at start: type a number, Tab to ClipBoard, press it.
keys_in "$ZWID" type --delay 50 "7"
keys_in "$ZWID" key --delay 50 Tab space
printf '|&#x2009;|\r\n\r\n||\r\n\r\n|&#x2009;&#x200A;|\r\n\r\n>>7\r\n' >"$ZDIR/expected"
clip_is() {
  xclip -o -selection clipboard 2>/dev/null >"$ZDIR/clip" && cmp -s "$ZDIR/clip" "$ZDIR/expected"
}
check "the clipboard holds the references byte for byte" eventually clip_is
check "the eight characters &#x2009; are on the clipboard" grep -qF '&#x2009;' "$ZDIR/clip"
stop
finish
