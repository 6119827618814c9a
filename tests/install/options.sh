#!/usr/bin/env bash
# options.sh <source>: the configure step as a packager and as we run it. With the tests,
# the benchmarks and -Werror off, GoogleTest and Google Benchmark are not needed; with an
# option on, its library missing is a configure error, never a target skipped in silence.
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
no_bench=-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
configure() { # configure <name> <cmake options...>
  local name=$1
  shift
  cmake -S "$src" -B "$scratch/$name" -G Ninja "$@" >"$scratch/$name.log" 2>&1
}
expect_ok() {
  if configure "$@"; then echo "ok: $1 configures"; else
    echo "FAILED: $1 does not configure"; cat "$scratch/$1.log"; failures=$((failures + 1)); fi
}
expect_error() { # expect_error <name> <text the error names> <options...>
  local name=$1 text=$2
  shift 2
  if configure "$name" "$@"; then
    echo "FAILED: $name configures although its library is missing"; failures=$((failures + 1))
  elif grep -q "$text" "$scratch/$name.log"; then echo "ok: $name stops the configure step"; else
    echo "FAILED: $name fails for another reason"; cat "$scratch/$name.log"; failures=$((failures + 1)); fi
}

expect_ok packager -DBUILD_TESTING=OFF -DZUBRIK_BENCH=OFF -DZUBRIK_WERROR=OFF $no_gtest $no_bench
if grep -qE 'gtest|benchmark|-Werror' "$scratch/packager/build.ninja"; then
  echo "FAILED: the packager build still uses GoogleTest, Google Benchmark or -Werror"
  failures=$((failures + 1))
else
  echo "ok: the packager build has no test, no benchmark and no -Werror"
fi
if ! grep -q 'app/zubrik' "$scratch/packager/build.ninja"; then
  echo "FAILED: the packager build lacks the program"; failures=$((failures + 1))
fi
expect_error tests-without-gtest GTest -DZUBRIK_BENCH=OFF $no_gtest
expect_error bench-without-benchmark benchmark $no_bench
expect_error bench-without-tests "ZUBRIK_BENCH needs BUILD_TESTING" -DBUILD_TESTING=OFF
expect_ok defaults
grep -q -- '-Werror' "$scratch/defaults/build.ninja" && echo "ok: -Werror is on by default" ||
  { echo "FAILED: -Werror is off by default"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
