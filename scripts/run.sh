#!/usr/bin/env bash
# Installs what is missing, builds, and opens the viewer on the bundled samples: the Variant
# Tree lists samples/ and the Atlas's report is open. Without a display (no X11 or Wayland
# session) it prints the samples' reports in the terminal instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_TESTS=OFF
cmake --build build/release -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/app/tallyscope --tree-dir samples samples/atl1.mek
fi
echo "No display found: printing the samples' reports (run under xvfb-run for a virtual display)."
build/release/src/cli/tallyscope-report samples/*.mek
