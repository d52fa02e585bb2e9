#!/usr/bin/env bash
# Installs whatever the build and the tests need and is not yet present.
# Non-interactive; does nothing when every package is already installed. Packages named
# as arguments are needed too (scripts/fuzz.sh adds clang's).
set -euo pipefail
pkgs=(qt6-base-dev poppler-utils fonts-liberation2 fonts-dejavu-core fonts-ipafont-gothic xvfb xauth cmake ninja-build g++ libgtest-dev libgmock-dev "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q </dev/null
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
