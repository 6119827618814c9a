#!/usr/bin/env bash
# Configures and builds Zubrik out of source in build/ (or $ZUBRIK_BUILD_DIR); the
# arguments go to the configure step. $ZUBRIK_BUILD_TARGET builds one target instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUBRIK_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" ${ZUBRIK_BUILD_TARGET:+--target "$ZUBRIK_BUILD_TARGET"}
