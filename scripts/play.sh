#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window when a display is there,
# else the headless demo. Arguments go to `kerbside play` (for instance --level 2 --autopilot).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/app/kerbside play "$@"
