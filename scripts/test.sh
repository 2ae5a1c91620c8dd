#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the ordinary build (the
# command line's checks of the real program, the web page under node and in headless
# chromium, the viewer as a screen reader reads it over the accessibility bus), then one build
# under AddressSanitizer and UndefinedBehaviorSanitizer that runs the core, command-line and
# GUI test suites (the GUI offscreen) and the command line's checks again, the Windows tool
# under wine, and the fuzz targets for FUZZ_SECONDS (default 60) in all. Prints each phase's
# time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Each phase's name and seconds, printed at the end (also when a phase fails), so that the
# change that slows the run shows.
phase_names=()
phase_seconds=()
phase_name=""
phase_start=$EPOCHREALTIME
run_start=$EPOCHREALTIME
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }'; }
end_phase() {
  if [ -n "$phase_name" ]; then
    phase_names+=("$phase_name")
    phase_seconds+=("$(seconds_since "$phase_start")")
  fi
  phase_name=""
}
phase() {
  end_phase
  phase_name=$1
  phase_start=$EPOCHREALTIME
  echo "== $1 =="
}
print_phases() {
  local status=$?
  [ -n "$phase_name" ] && phase_name+=" (failed)"
  end_phase
  echo "== time per phase =="
  for i in "${!phase_names[@]}"; do
    printf '%5s s  %s\n' "${phase_seconds[$i]}" "${phase_names[$i]}"
  done
  printf '%5s s  in all\n' "$(seconds_since "$run_start")"
  return $status
}
trap print_phases EXIT

phase "install what is missing"
bash scripts/install-deps.sh

# ---- the web page (scripts/build-web.sh); its tests run in the ctest below ----
phase "the web page, built with emscripten; puppeteer-core for its browser tests"
TALLY_JOBS="$jobs" bash scripts/build-web.sh
npm ci --no-audit --no-fund --ignore-scripts

# lld links the test programs in a third to a half of the time the default linker takes.
link_with_lld=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

# Without debug information: nobody debugs CI's build, and it is about a quarter of the compile
# time. RelWithDebInfo's -O2, not Release's -O3, which gives GCC 12 false warnings.
# The test suites (GoogleTest's and QtTest's programs) are built and run in the sanitized
# build below only: the same compiler, the same -O2 product code and the same tests, with the
# sanitizers' checks on top. Here run the checks of the programs as users get them: the
# command line's golden reports and exit codes, the web page against the native tool, and
# one test of the viewer, against this build's program: a11y.ScreenReader, which reads
# it through the accessibility bus on an X server of its own (the xcb platform, whatever
# QT_QPA_PLATFORM says; the offscreen platform has no accessibility bridge), and which the
# sanitized build leaves out, as the bus's libraries are not ours to check.
phase "ordinary build"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG" \
  "${link_with_lld[@]}" -DTALLY_WERROR=ON -DTALLY_WEB_TESTS=ON -DTALLY_GUI_TESTS=OFF -DTALLY_SUITE_TESTS=OFF
cmake --build build/ci -j "$jobs"
phase "ordinary tests: the command line's real program, web page, screen reader"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

# One build for every test under the sanitizers. Line tables only (-g1): reports still give
# file and line. The product's code at the ordinary build's -O2, with assert() kept (the JSON
# library's checks); test code at -Og, as it is there to drive that code, and -Og keeps GCC's
# flow warnings.
phase "sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
  "${link_with_lld[@]}" -DTALLY_WERROR=ON -DTALLY_SANITIZE=ON -DTALLY_TEST_OPTIMIZE=-Og
cmake --build build/sanitize -j "$jobs"
phase "sanitized tests: core, command line, GUI (leak checking on)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# ---- the Windows terminal tool (scripts/test-win.sh) ----
phase "tallyscope-report.exe cross-built with mingw-w64, its command-line tests under wine, the zip"
TALLY_JOBS="$jobs" bash scripts/test-win.sh

# ---- fuzzing (scripts/fuzz.sh) ----
phase "fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer, ${FUZZ_SECONDS:-60} s of fuzzing"
TALLY_JOBS="$jobs" bash scripts/fuzz.sh
end_phase
