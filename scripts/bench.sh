#!/usr/bin/env bash
# Builds the benchmarks (Release) in build/bench and prints every figure on one line with its
# limit and its ratio to the limit, after the machine they were measured on. Measures only:
# the exit status says whether the measuring worked, not whether a figure met its limit.
#
#   BENCH_ROUNDS  timed runs of each side of a side-by-side figure (default 21; medians)
#   TALLY_JOBS    parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh

rounds=${BENCH_ROUNDS:-21}
jobs=${TALLY_JOBS:-$(nproc)}
build=build/bench

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_BENCH=ON -DTALLY_TESTS=OFF \
  -DTALLY_GUI=OFF -DTALLY_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

report_tool=$build/src/cli/tallyscope-report
shopt -s nullglob
samples=(samples/*.mek)
shopt -u nullglob
if [ ${#samples[@]} -eq 0 ]; then
  echo "bench.sh: no samples/*.mek to build the test directories from" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tallyscope-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# figure NAME MEASURED UNIT LIMIT: one line. With a limit above zero the ratio is
# MEASURED / LIMIT; a limit of 0 is met by 0 alone; "none" means there is no limit.
figure() {
  awk -v name="$1" -v value="$2" -v unit="$3" -v limit="$4" 'BEGIN {
    line = sprintf("%-62s %10.3g %-20s", name, value, unit)
    if (limit == "none") { print line "  no limit"; exit }
    if (limit + 0 == 0) { verdict = (value + 0 == 0) ? "met" : "MISSED"; ratio = "-" }
    else { ratio = sprintf("%.2f", value / limit); verdict = (value <= limit + 0) ? "met" : "MISSED" }
    printf "%s  limit %-6s ratio to limit %-5s %s\n", line, limit, ratio, verdict
  }'
}

# side_by_side NAME LIMIT A B: the median wall time of shell function A over B's.
side_by_side() {
  local name=$1 limit=$2 a b
  read -r a b <<<"$(race "$rounds" "$3" "$4")"
  figure "$name" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "x (%.1f / %.1f ms)", a / 1000, b / 1000 }')" "$limit"
}

echo "== machine =="
echo "cores: $(nproc); CPU: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1);" \
  "memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo); $(uname -sr)"

echo "== DrawReport (Google Benchmark, median of 5) =="
echo "samples: the ${#samples[@]} samples/*.mek in turn; full_loadout: 32 weapons, 32 bins, every slot filled"
csv=$("$build/bench/bench_report" --benchmark_format=csv --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>/dev/null)
# column VALUE_NAME BENCHMARK: one field of the median row of a benchmark.
column() {
  awk -F, -v want="$1" -v row="\"$2_median\"" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
    $1 == row { print $col[want] }' <<<"$csv"
}
for input in samples full_loadout; do
  figure "DrawReport time, recording surface, $input" \
    "$(awk -v t="$(column real_time "DrawReport/recording/$input")" 'BEGIN { print t / 1000 }')" "us/report" none
  figure "DrawReport time, discarding surface, $input" \
    "$(awk -v t="$(column real_time "DrawReport/discarding/$input")" 'BEGIN { print t / 1000 }')" "us/report" none
  figure "DrawReport allocations by the report, $input" \
    "$(column report_allocs "DrawReport/recording/$input")" "per report" 0
  figure "DrawReport allocations by the recording surface, $input" \
    "$(column surface_allocs "DrawReport/recording/$input")" "per report" none
done

echo "== the command-line tool against cat, side by side (medians of $rounds runs) =="
copy_variants "$work/report" 2000 "${samples[@]}"
report_files=("$work/report"/*.mek)
report_raw() { "$report_tool" --raw "${report_files[@]}"; }
cat_report_files() { cat "${report_files[@]}"; }
if ! "$report_tool" --raw "${report_files[@]}" >/dev/null; then
  echo "bench.sh: tallyscope-report failed on the generated files" >&2
  exit 1
fi
side_by_side "tallyscope-report --raw, 2,000 variants / cat" 2.0 report_raw cat_report_files

echo "reproduce: scripts/bench.sh"
