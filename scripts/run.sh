#!/usr/bin/env bash
# Builds the program and starts it (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "$(nproc)" --target zarvel zarvel_data
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/bin/zarvel "$@"
fi
exec build/bin/zarvel "$@"
