#!/usr/bin/env bash
# check.sh <folder>: builds the Debian package into <folder> (scripts/package.sh, lintian
# included), unpacks it into a scratch root with dpkg -x and checks that the files are
# where the menu, the icon theme and man look for them, and that the unpacked copy counts
# as installed.
set -euo pipefail
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
out=$1
ZUBRIK_PACKAGE_DIR=$out bash "$here/../../scripts/package.sh"
deb=$(ls "$out"/zubrik_*.deb)

failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
app=$root/usr/share/applications/io.github.zubrik.Zubrik.desktop

check "the menu entry is in usr/share/applications" test -f "$app"
check "it passes desktop-file-validate" desktop-file-validate "$app"
exec_name=$(sed -n 's/^Exec=//p' "$app")
check "its Exec names the packaged binary" test -x "$root/usr/bin/$exec_name"
icon=$(sed -n 's/^Icon=//p' "$app")
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  check "icon $size" test "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/$size/apps/$icon.png")" = "$size"
done
check "scalable icon" test -s "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
check "the metainfo passes appstreamcli" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.zubrik.Zubrik.metainfo.xml"
man_page=$root/usr/share/man/man1/zubrik.1.gz
check "the manual page is in section 1" test -s "$man_page"
check "and man formats it" bash -c "man -l '$man_page' 2>/dev/null | grep -q '^NAME'"
check "the copyright file is there" test -s "$root/usr/share/doc/zubrik/copyright"
check "the user guide the manual names is there" test -s "$root/usr/share/doc/zubrik/README.md"
check "the manual names it" bash -c "man -l '$man_page' 2>/dev/null | grep -q '/usr/share/doc/zubrik/README.md'"
check "the manual names the importer" bash -c "man -l '$man_page' 2>/dev/null | grep -q 'zubrik-import(1)'"
check "Depends on Qt's Japanese texts" bash -c "dpkg-deb -f '$deb' Depends | grep -q qt6-translations-l10n"
check "the sample word list does not repeat the built-in word" \
  bash -c "! iconv -f CP932 -t UTF-8 '$root/usr/share/zubrik/search.txt' | tr -d '\r' | grep -qx 'ぴけら'"
check "the binary finds all its libraries" bash -c "! ldd '$root/usr/bin/zubrik' | grep -q 'not found'"
sep=$(printf -- '-%.0s' $(seq 38))
check "the sample library is code page 932 with the separator line" \
  bash -c "iconv -f CP932 -t UTF-8 '$root/usr/share/zubrik/zubrik.txt' | tr -d '\r' | grep -qx -- '$sep'"
check "the sample word list is there" test -s "$root/usr/share/zubrik/search.txt"
check "Depends comes from the libraries" bash -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6"
check "Recommends the AA fonts" test "$(dpkg-deb -f "$deb" Recommends)" = "fonts-monapo | fonts-mona"

# The unpacked copy has the installed layout: its first start places the samples in the
# user's data folder. The run is ended from outside once they are there.
home=$root/home
mkdir "$home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/zubrik" >/dev/null 2>&1 &
pid=$!
placed() { cmp -s "$home/.local/share/zubrik/zubrik.txt" "$root/usr/share/zubrik/zubrik.txt"; }
for _ in $(seq 300); do placed && break; sleep 0.1; done
kill "$pid"
wait "$pid" 2>/dev/null || true
check "the unpacked copy counts as installed and places the samples" placed
check "and writes nothing next to its binary" \
  test "$(ls "$root/usr/bin" | tr '\n' ' ')" = "zubrik zubrik-import "

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
