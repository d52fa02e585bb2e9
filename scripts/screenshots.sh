#!/usr/bin/env bash
# Makes the README's pictures again from the reference engines of bench/motori: the
# developed view, the graph window comparing the three engines and the simulation window
# during a run. Writes docs/screenshots/ (or the folder given).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs (all processors when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
bash scripts/setup-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target zarvel_foto
source scripts/runtime-dir.sh
# On a virtual display of a fixed size (the windows open maximised), with settings of its
# own: the pictures do not depend on this machine's screen or user.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/zarvel_foto "$out"
