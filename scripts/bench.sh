#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints `ratio <name> <value>` lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
ZUBRIK_BUILD_DIR=$root/build bash "$root/scripts/build.sh"
for b in "$root"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" "$@"
done
# The whole program's start against a minimal Qt window, on a private X server.
echo "== startup"
bash "$root/bench/startup.sh" "$root/build"
