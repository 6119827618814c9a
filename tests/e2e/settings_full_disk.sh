#!/usr/bin/env bash
# A hard-linked Zubrik.ini on a full disk (a small tmpfs, filled): the save finds no room
# for its copy, the user is told, and the file stays as it was under both names. Needs
# root to mount the tmpfs; without it the test is skipped (status 77).
source "$(dirname "$0")/lib.sh"
mnt=$(mktemp -d)
if ! mount -t tmpfs -o size=24m tmpfs "$mnt" 2>/dev/null; then
  rmdir "$mnt"
  echo "skipped: cannot mount a tmpfs here"
  exit 77
fi
cleanup_mount() { umount "$mnt" 2>/dev/null || umount -l "$mnt"; rmdir "$mnt"; }
trap cleanup_mount EXIT
ZDIR=$mnt
cp "$1" "$ZDIR/zubrik"
xsession_start
sep=$(printf -- '-%.0s' $(seq 38))
cp932 "$ZDIR/zubrik.txt" "A>>\r\n$sep\r\nB>>\r\n"

# 4,082 bytes: the keys but StayOnTop (the save adds it, so the file must grow), notes
# the user keeps, and the checker's keys last.
{
  printf '[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=40\r\nLeft=50\r\n'
  for _ in $(seq 160); do printf '; a note the user keeps\r\n'; done
} | head -c $((4082 - 56)) >"$ZDIR/Zubrik.ini"
printf '\r\n\r\n[pikera]\r\nHeight=260\r\nWidth=417\r\nTop=254\r\nLeft=304\r\n' | head -c 56 >>"$ZDIR/Zubrik.ini"
ln "$ZDIR/Zubrik.ini" "$ZDIR/other.ini"
cp "$ZDIR/Zubrik.ini" /tmp/zubrik-full-disk-before.$$
check "the file is 4,082 bytes" test "$(stat -c %s "$ZDIR/Zubrik.ini")" -eq 4082

box_open() { # a visible top-level window named as the program, not the main window
  local w
  for w in $(xdotool search --onlyvisible --name '^Zubrik$' 2>/dev/null || true); do
    [ "$w" != "$ZWID" ] && { BOX=$w; return 0; }
  done
  return 1
}

start
dd if=/dev/zero of="$ZDIR/fill" bs=4k 2>/dev/null || true
dd if=/dev/zero of="$ZDIR/fill2" bs=512 2>/dev/null || true
wmctrl -ic "$ZWID"
check "the failed save is shown in a box" eventually box_open
[ -n "${BOX:-}" ] && keys_in "$BOX" key Return
timeout 30 tail --pid="$ZPID" -f /dev/null
check "the program ends" bash -c "! kill -0 $ZPID 2>/dev/null"
wait "$ZPID" || true
check "Zubrik.ini stays as it was" cmp "$ZDIR/Zubrik.ini" /tmp/zubrik-full-disk-before.$$
check "its other name too" cmp "$ZDIR/other.ini" /tmp/zubrik-full-disk-before.$$
check "both names are still one file" test "$(stat -c %h "$ZDIR/Zubrik.ini")" -eq 2
check "no temporary file is left" test "$(find "$ZDIR" -name '.Zubrik.ini.*' | wc -l)" -eq 0
rm -f /tmp/zubrik-full-disk-before.$$

xsession_stop
ZDIR=$(mktemp -d) # finish removes it; the mount goes with the trap
finish
