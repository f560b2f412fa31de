#!/usr/bin/env bash
# Installs what is needed, builds Kestro and starts the modeller.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${KESTRO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/src/app/kestro" ]; then
  exec "$build/src/app/kestro" "$@"
fi
echo "Kestro was built, but the modeller itself cannot start yet: its application window is not part of this build."
