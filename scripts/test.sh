#!/usr/bin/env bash
# Builds everything and runs every test headless.
# ZARVEL_SANITIZE=1 builds with AddressSanitizer and UBSan (in build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL limits the build (all processors when unset) and, unless
# CTEST_PARALLEL_LEVEL says otherwise, the tests run at once.
source scripts/build-for-tests.sh
ctest --test-dir "$build" --output-on-failure --timeout 300 --parallel "${CTEST_PARALLEL_LEVEL:-$jobs}"
