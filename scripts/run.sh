#!/usr/bin/env bash
# Builds the program and starts it (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "$(nproc)" --target zarvel zarvel_data
source scripts/runtime-dir.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are not set): Zarvel runs on a virtual display" \
       "(xvfb-run), where its windows cannot be seen. Stop it with Ctrl+C." >&2
  exec xvfb-run -a build/bin/zarvel "$@"
fi
exec build/bin/zarvel "$@"
