#!/usr/bin/env bash
# Times the Variant Tree on a directory of 10,000 variants (or the count given): the listing
# by `tallyscope-report --tree` against `cat DIR/*.mek > /dev/null` on the same warm files, in
# the same run, best of seven each; then the pane's filling. Builds into build/tree-bench.
#
#   bash bench/tree_listing.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
build=build/tree-bench

cmake -S . -B "$build/cli" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_GUI=OFF -DTALLY_TESTS=OFF >/dev/null
cmake --build "$build/cli" --target tallyscope-report >/dev/null
cmake -S bench/tree -B "$build/pane" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/pane" >/dev/null
report="$build/cli/src/cli/tallyscope-report"
bench="$build/pane/tree_fill_bench"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" make "$dir" "$count"

nanoseconds() { date +%s%N; }
time_cat() {
  local start; start=$(nanoseconds)
  bash -c 'cat "$1"/*.mek > /dev/null' _ "$dir"
  echo $(( $(nanoseconds) - start ))
}
time_tree() {
  local start; start=$(nanoseconds)
  "$report" --tree "$dir" > /dev/null
  echo $(( $(nanoseconds) - start ))
}

# Warm the cache for both, then alternate so that both see the same machine.
time_cat > /dev/null
time_tree > /dev/null
best_cat=""; best_tree=""
for _ in 1 2 3 4 5 6 7; do
  c=$(time_cat); t=$(time_tree)
  if [ -z "$best_cat" ] || [ "$c" -lt "$best_cat" ]; then best_cat=$c; fi
  if [ -z "$best_tree" ] || [ "$t" -lt "$best_tree" ]; then best_tree=$t; fi
done

lines=$("$report" --tree "$dir" | wc -l)
echo "variants: $count (tallyscope-report printed $lines lines)"
awk -v c="$best_cat" -v t="$best_tree" 'BEGIN {
  printf "cat DIR/*.mek > /dev/null:        %.1f ms\n", c / 1e6
  printf "tallyscope-report --tree DIR:     %.1f ms\n", t / 1e6
  printf "ratio (tree / cat):               %.2f (at most 1.5 wanted)\n", t / c
}'
"$bench" fill "$dir"
