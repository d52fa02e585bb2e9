#!/usr/bin/env bash
# Builds everything and runs every test headless.
# ZARVEL_SANITIZE=1 builds with AddressSanitizer and UBSan (in build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
build=build
opts=()
if [ "${ZARVEL_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  opts+=(-DZARVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=0
  export UBSAN_OPTIONS=print_stacktrace=1
fi
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL limits the build (all processors when unset) and, unless
# CTEST_PARALLEL_LEVEL says otherwise, the tests run at once.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
source scripts/runtime-dir.sh
ctest --test-dir "$build" --output-on-failure --timeout 300 --parallel "${CTEST_PARALLEL_LEVEL:-$jobs}"
