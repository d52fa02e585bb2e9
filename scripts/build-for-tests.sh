# Sourced by the test scripts, from the source tree: installs what is missing, configures
# and builds everything, and sets the tests' environment. Leaves the build folder in
# `build` (build/, or build-asan/ with AddressSanitizer and UBSan when ZARVEL_SANITIZE=1)
# and the build's jobs in `jobs` (CMAKE_BUILD_PARALLEL_LEVEL, all processors when unset).
bash scripts/setup-deps.sh
build=build
opts=()
if [ "${ZARVEL_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  opts+=(-DZARVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=0
  export UBSAN_OPTIONS=print_stacktrace=1
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# What the build and the tests make for a while (the compilers' intermediate files, the
# test scripts' folders, each test process's private folders) stays inside the build
# folder: a run adds nothing to the machine's temporary folder.
mkdir -p "$build/tmp"
TMPDIR="$(cd "$build/tmp" && pwd)"
export TMPDIR
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
source scripts/runtime-dir.sh
# Once for the run: whether each test process has /tmp and /dev/shm of its own (and so a
# test fails for what it leaves there), or why not.
"$build/bin/test_support" --zarvel-cartelle-condivise
