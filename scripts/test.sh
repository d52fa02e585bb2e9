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
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
source scripts/runtime-dir.sh
ctest --test-dir "$build" --output-on-failure --timeout 300 --parallel "$(nproc)"
