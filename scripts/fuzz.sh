#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for $ZUBRIK_FUZZ_SECONDS seconds (default 60), one after the
# other, from its seeds in tests/fuzz/corpus/. A crash, a sanitizer report or a broken
# invariant fails the run; the input that did it is left in build-fuzz/artifacts/.
# Arguments name the targets to run (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUBRIK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ZUBRIK_FUZZ_SECONDS:-60}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_privateprofile fuzz_lines fuzz_replynumbers fuzz_marks fuzz_encoding fuzz_index)

CC=clang-14 CXX=clang++-14 ZUBRIK_BUILD_DIR=$build ZUBRIK_BUILD_TARGET=zubrik_fuzzers \
  bash "$root/scripts/build.sh" -DZUBRIK_FUZZ=ON ${ZUBRIK_FUZZ_CMAKE_ARGS:-}

mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
  # The run grows its own copy of the corpus; the seeds in the tree stay as they are.
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t-" -rss_limit_mb=2048 -timeout=25 \
      "$corpus" "$root/tests/fuzz/corpus/$t"
done
