#!/usr/bin/env bash
# Checks the formatting, then builds and runs every test: the whole suite, then the
# window-free rules again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# everything built once more as a clang Release build (another compiler, another
# optimiser, its own warnings) and the rules run there, then each fuzz target for 60
# seconds (clang, libFuzzer, both sanitizers).
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
# The tree as the committed .clang-format lays it out; a file it would change fails the run.
bash "$root/scripts/format.sh" --check

build=$root/build
ZUBRIK_BUILD_DIR=$build bash "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j 2

asan=$root/build-asan
ZUBRIK_BUILD_DIR=$asan ZUBRIK_BUILD_TARGET=zubrik_rules_tests \
  bash "$root/scripts/build.sh" -DZUBRIK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" --output-on-failure -L rules -j 2

clang=$root/build-clang-release
ZUBRIK_BUILD_DIR=$clang bash "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++-14
ctest --test-dir "$clang" --output-on-failure -L rules -j 2

ZUBRIK_FUZZ_SECONDS=${ZUBRIK_FUZZ_SECONDS:-60} bash "$root/scripts/fuzz.sh"
