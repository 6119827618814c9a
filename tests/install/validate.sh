#!/usr/bin/env bash
# validate.sh <desktop entry> <metainfo>: both as a desktop and a software centre read them.
set -euo pipefail
desktop=$1
metainfo=$2
status=0
echo "== desktop-file-validate"
desktop-file-validate "$desktop" || status=1
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || status=1
# The metainfo must name the menu entry that is really installed, and the entry the icon.
grep -q '<launchable type="desktop-id">io.github.zubrik.Zubrik.desktop</launchable>' \
  "$metainfo" || { echo "FAILED: launchable"; status=1; }
grep -qx 'Icon=io.github.zubrik.Zubrik' "$desktop" ||
  { echo "FAILED: icon name"; status=1; }
for key in 'Name' 'Name\[ja\]' 'Comment' 'Comment\[ja\]'; do
  grep -q "^$key=." "$desktop" || { echo "FAILED: $key"; status=1; }
done
grep -qx 'Categories=Utility;' "$desktop" || { echo "FAILED: category"; status=1; }
exit $status
