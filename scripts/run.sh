#!/usr/bin/env bash
# Builds the program and starts it (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
# The program keeps the terminal until it ends. CMAKE_BUILD_PARALLEL_LEVEL limits the
# build's jobs (all processors when unset).
virtuale=0
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && virtuale=1
if [ "$virtuale" = 1 ]; then
  # Without a window manager the windows of a virtual display have no frames, stack
  # badly and cannot be moved: openbox manages them.
  bash scripts/setup-deps.sh openbox
else
  bash scripts/setup-deps.sh
fi
cmake -S . -B build -G Ninja
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target zarvel zarvel_data
source scripts/runtime-dir.sh
if [ "$virtuale" = 1 ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are not set): Zarvel runs on a virtual display" \
       "(xvfb-run, with the openbox window manager), where its windows cannot be seen. Stop it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" \
    bash -c 'openbox >/dev/null 2>&1 & sleep 0.5; exec "$@"' openbox-then build/bin/zarvel "$@"
fi
exec build/bin/zarvel "$@"
