#!/usr/bin/env bash
# Places our sample library and search words next to the binary in $1, in code page 932
# with CR LF line ends; files already there are never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=$1
for name in zubrik search; do
  target="$dest/$name.txt"
  [ -e "$target" ] && continue
  sed 's/$/\r/' "$here/$name.utf8.txt" | iconv -f UTF-8 -t CP932 > "$target.tmp"
  mv "$target.tmp" "$target"
  echo "placed sample $target"
done
