#!/usr/bin/env bash
# Builds Zubrik and starts it from the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
ZUBRIK_BUILD_DIR=$root/build bash "$root/scripts/build.sh"
if [ ! -x "$root/build/app/zubrik" ]; then
  echo "run: the libraries are built; the program has no window yet, so there is nothing to start."
  exit 0
fi
exec "$root/build/app/zubrik"
