#!/usr/bin/env bash
# Builds the Debian binary package from a copy of the tree in build-deb/ (or
# $ZUBRIK_PACKAGE_DIR), so that the build leaves the sources alone, then runs lintian on
# it; any lintian error fails. The package lands in that folder as zubrik_*.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZUBRIK_PACKAGE_DIR:-$root/build-deb}
bash "$root/scripts/deps.sh"

rm -rf "$out"
mkdir -p "$out/zubrik"
# The files git knows, plus new ones it does not ignore; never a build folder.
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
  while IFS= read -r -d '' f; do
    [ -e "$root/$f" ] && printf '%s\0' "$f"
  done | (cd "$root" && xargs -0 cp --parents -t "$out/zubrik")

start=$(date +%s)
(cd "$out/zubrik" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) || {
  tail -n 40 "$out/build.log"
  echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
echo "package: built in $(($(date +%s) - start)) s: $(ls "$out"/zubrik_*.deb)"
lintian --fail-on error "$out"/zubrik_*.changes
echo "package: lintian reports no error"
