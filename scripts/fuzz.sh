#!/usr/bin/env bash
# Builds the libFuzzer targets (with AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for an equal share of a bounded time, as many at once as there are
# jobs; fails on the first crash. The targets are the ones fuzz/CMakeLists.txt adds: a new
# target needs no change here, and takes its share of the same time.
#
# A crash leaves its input in build/fuzz/artifacts. Fix the fault, then keep the input as
# tests/data/regressions/TARGET/<what-it-holds>: the fuzzers start from it and the ordinary
# tests replay it.
#
#   FUZZ_SECONDS  fuzzing time of all targets together, each getting an equal share of one
#                 core (default 60; raise it to fuzz longer: FUZZ_SECONDS=3600)
#   FUZZ_SEED     libFuzzer's random seed (default 1; 0 lets libFuzzer pick one)
#   TALLY_JOBS    parallel build jobs and targets fuzzed at once (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

total=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-1}
jobs=${TALLY_JOBS:-$(nproc)}
build=build/fuzz

# Extra seed directories per target, besides fuzz/corpus/TARGET.
declare -A extra_seeds=(
  [load_report]=samples
)

# The Qt targets come with the GUI part of the build, which needs Qt: where the project's
# own configuring cannot find it, the rest is fuzzed without it.
configure() {
  # Line tables only (-g1): a crash's stack still gives file and line.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DTALLY_WERROR=ON -DTALLY_FUZZ=ON -DTALLY_TESTS=OFF \
    -DTALLY_GUI="$1" >/dev/null
}
if ! configure ON 2>/dev/null; then
  echo "-- the GUI part does not configure (no Qt 6.4?): the Qt fuzz targets are left out"
  configure OFF
fi

mapfile -t targets < <(grep -v '^$' "$build/fuzz/fuzzers.txt")
# Only the fuzz targets and what they link: the rest of the GUI is not needed here.
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
share=$(( total / ${#targets[@]} ))
(( share >= 1 )) || share=1
mkdir -p "$build/artifacts" "$build/logs"

# Fuzzes one target for its share; prints what it did in one piece, as others run beside it.
fuzz_target() {
  local target=$1
  # New inputs go to the first directory, in the build tree; the committed seeds stay as they are.
  local work="$build/corpus/$target"
  mkdir -p "$work"
  local dirs=("$work") extra
  for extra in "fuzz/corpus/$target" "tests/data/regressions/$target" ${extra_seeds[$target]:-}; do
    [ -d "$extra" ] && dirs+=("$extra")
  done
  local args=(-max_total_time="$share" -seed="$seed" -timeout=10 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
  [ -f "fuzz/dict/$target.dict" ] && args+=(-dict="fuzz/dict/$target.dict")

  local log="$build/logs/$target.log"
  if ! "$build/fuzz/fuzz_$target" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target failed; its input is in $build/artifacts/ (full log: $log)" >&2
    return 1
  fi
  local runs corpus cover
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  corpus=$(find "$work" -type f | wc -l)
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  echo "-- fuzz_$target for ${share}s: ${runs:-?} runs, ${cover:-cov: ?}, ${corpus} inputs in its corpus, no crash"
}

echo "-- ${#targets[@]} targets for ${share}s each, ${jobs} at a time"
running=0
failed=0
for target in "${targets[@]}"; do
  if (( running >= jobs )); then
    wait -n || failed=1
    running=$(( running - 1 ))
  fi
  fuzz_target "$target" &
  running=$(( running + 1 ))
done
while (( running > 0 )); do
  wait -n || failed=1
  running=$(( running - 1 ))
done
exit "$failed"
