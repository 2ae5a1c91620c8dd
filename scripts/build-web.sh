#!/usr/bin/env bash
# Builds the web page with Debian's emscripten into build/web/: index.html, its stylesheet
# and scripts, tallyscope-core.js (the core as WebAssembly, embedded), the app's manifest and
# icons, its offline worker sw.js and the samples. Prints the sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TALLY_JOBS:-$(nproc)}
build=build/web-build

# Debian's emscripten runs its JavaScript tools on the system's node, which finds acorn only
# here. Its system libraries come prebuilt with the package (a frozen cache): nothing to build.
export NODE_PATH=/usr/share/nodejs

# -O2, not -Os: at -Os the core took four times as long over a big folder's listing, for 11 KB
# less to download (gzipped).
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O2 \
  -DTALLY_GUI=OFF -DTALLY_TESTS=OFF -DTALLY_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target site

cd build/web
for file in tallyscope-core.js tallyscope-page.js tallyscope-sheet.js tallyscope-tree.js tallyscope-table.js tallyscope-compare.js tallyscope.js index.html tallyscope.css manifest.webmanifest sw.js; do
  printf '%-20s %8d bytes, %7d gzipped\n' "$file" "$(stat -c %s "$file")" "$(gzip -9c "$file" | wc -c)"
done
