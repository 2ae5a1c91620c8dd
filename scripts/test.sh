#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the ordinary build
# (core, command-line and GUI tests, the GUI offscreen, the web page under node and in
# headless chromium), the Windows tool under wine, the core and then the GUI tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# ---- the web page (scripts/build-web.sh); its tests run in the ctest below ----
echo "== the web page, built with emscripten; puppeteer-core for its browser tests =="
TALLY_JOBS="$jobs" bash scripts/build-web.sh
npm ci --no-audit --no-fund --ignore-scripts

echo "== build and test =="
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLY_WERROR=ON -DTALLY_WEB_TESTS=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLY_WERROR=ON -DTALLY_GUI=OFF -DTALLY_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# ---- the Windows terminal tool (scripts/test-win.sh) ----
echo "== tallyscope-report.exe cross-built with mingw-w64, its command-line tests under wine, the zip =="
TALLY_JOBS="$jobs" bash scripts/test-win.sh

# ---- GUI tests under the sanitizers ----
echo "== GUI tests under AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer =="
# A build of its own, and in it only the GUI tests' executables (test and target share their
# name) and what they need.
cmake -S . -B build/sanitize-gui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLY_WERROR=ON -DTALLY_SANITIZE=ON
mapfile -t gui_tests < <(ctest --test-dir build/sanitize-gui -N -L gui | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build/sanitize-gui -j "$jobs" --target "${gui_tests[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize-gui -L gui --output-on-failure -j "$jobs"

# ---- fuzzing (scripts/fuzz.sh) ----
echo "== fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer, about a minute =="
TALLY_JOBS="$jobs" bash scripts/fuzz.sh
