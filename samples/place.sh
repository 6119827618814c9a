#!/usr/bin/env bash
# Places our sample library and search words next to the binary in $1, in code page 932
# with CR LF line ends; files already there are never overwritten. Further arguments name
# the samples to place (zubrik, search); without them both are placed. Each file goes
# through a temporary name of its own, so that two runs side by side never take each
# other's half-written file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=$1
shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(zubrik search)
for name in "${names[@]}"; do
  target="$dest/$name.txt"
  [ -e "$target" ] && continue
  tmp=$(mktemp "$dest/.$name.txt.XXXXXX")
  trap 'rm -f "$tmp"' EXIT
  sed 's/$/\r/' "$here/$name.utf8.txt" | iconv -f UTF-8 -t CP932 > "$tmp"
  chmod 644 "$tmp"
  # A file placed meanwhile by another run is kept: mv -n never replaces it.
  mv -n "$tmp" "$target"
  rm -f "$tmp"
  trap - EXIT
  echo "placed sample $target"
done
