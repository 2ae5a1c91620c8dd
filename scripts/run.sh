#!/usr/bin/env bash
# Installs what is missing, builds, and shows the loadout reports of the bundled samples.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_TESTS=OFF
cmake --build build/release -j "$(nproc)"
build/release/src/cli/tallyscope-report samples/*.mek
