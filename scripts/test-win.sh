#!/usr/bin/env bash
# Cross-builds tallyscope-report.exe for 64-bit Windows with mingw-w64 (build/win), runs the
# command-line tests against it under wine, packs the zip with CPack and checks that the .exe
# in it runs on its own: it needs no DLL that a bare Windows lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TALLY_JOBS:-$(nproc)}
build=build/win

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTALLY_GUI=OFF -DTALLY_WERROR=ON
cmake --build "$build" -j "$jobs"

# A wine of its own inside the build; no Mono or Gecko prompts; one server for every test.
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p 2>/dev/null || true  # fails when one is running already
wineboot -i >/dev/null 2>&1
trap 'wineserver -k || true' EXIT

ctest --test-dir "$build" --output-on-failure -j "$jobs"

(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/tallyscope-*-win64.zip)
echo "Packed $zip"

# Only the system's own DLLs: everything else is linked in.
dlls=$(x86_64-w64-mingw32-objdump -p "$build/src/cli/tallyscope-report.exe" | sed -n 's/^\s*DLL Name: //p')
unexpected=$(grep -viE '^(kernel32|msvcrt|advapi32|user32|shell32|ws2_32|bcrypt|ntdll)\.dll$' <<<"$dlls" || true)
if [ -n "$unexpected" ]; then
  echo "tallyscope-report.exe needs DLLs a bare Windows lacks: $unexpected" >&2
  exit 1
fi

# The unpacked zip: the tool on its own samples, by a relative Windows path.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"; wineserver -k || true' EXIT
unzip -q "$zip" -d "$unpacked"
top=$(ls "$unpacked")
for file in LICENSE.txt tallyscope-report.exe samples/atl1.mek; do
  [ -f "$unpacked/$top/$file" ] || { echo "$zip lacks $file" >&2; exit 1; }
done
(cd "$unpacked/$top" && wine tallyscope-report.exe 'samples\atl1.mek') | tr -d '\r' >"$unpacked/atl1.txt"
cmp "$unpacked/atl1.txt" tests/cli/golden/atl1.txt
echo "The unpacked zip's tallyscope-report.exe prints the golden report of samples\\atl1.mek"
