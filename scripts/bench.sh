#!/usr/bin/env bash
# Builds the benchmarks (Release) in build/bench and prints every figure on one line with its
# limit and its ratio to the limit, after the machine they were measured on. Measures only:
# the exit status says whether the measuring worked, not whether a figure met its limit.
#
# The viewer's figures run on Qt's offscreen platform and, where Xvfb is installed, on an X
# server of their own too, with HOME in a scratch directory: the viewer writes its settings
# and file-type entries at every start, and none of that may reach the user's own.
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
  -DTALLY_GUI=ON -DTALLY_WERROR=ON >/dev/null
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

echo "== a table of 10,000 variants, the core's share (Google Benchmark, median of 5) =="
table=$("$build/bench/bench_table" --benchmark_format=csv --benchmark_repetitions=5 \
          --benchmark_report_aggregates_only=true 2>/dev/null)
# table_ms BENCHMARK: the median real time of a table benchmark, in ms.
table_ms() {
  awk -F, -v row="\"$1_median\"" 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
    $1 == row { print $col["real_time"] }' <<<"$table"
}
for column in variant weapons freeTons; do
  figure "sorting the rows by $column" "$(table_ms "sortBy/$column")" ms none
done
figure "criteria read and matched against every row, words" "$(table_ms matchCriteria/words)" ms none
figure "criteria read and matched against every row, figures and names" \
  "$(table_ms matchCriteria/figures_and_names)" ms none

echo "== the command-line tool against cat, side by side (medians of $rounds runs) =="
"$build/bench/make_variants" "$work/report" 2000 "${samples[@]}"
report_files=("$work/report"/*.mek)
report_raw() { "$report_tool" --raw "${report_files[@]}"; }
cat_report_files() { cat "${report_files[@]}"; }
if ! "$report_tool" --raw "${report_files[@]}" >/dev/null; then
  echo "bench.sh: tallyscope-report failed on the generated files" >&2
  exit 1
fi
side_by_side "tallyscope-report --raw, 2,000 variants / cat" 2.0 report_raw cat_report_files
report_json() { "$report_tool" --json "${report_files[@]}"; }
report_json_one_thread() { taskset -c 0 "$report_tool" --json "${report_files[@]}"; }
if [ "$("$report_tool" --json "${report_files[@]}" | grep -c '"locations":')" -ne 2000 ]; then
  echo "bench.sh: tallyscope-report --json did not give 2,000 objects" >&2
  exit 1
fi
side_by_side "tallyscope-report --json, 2,000 variants / cat" 1.5 report_json cat_report_files
# The same on one core: what the JSON itself costs, without the tool's threads.
side_by_side "tallyscope-report --json on one core, 2,000 variants / cat" 1.2 report_json_one_thread cat_report_files
# The table of every file, and criteria that read each file's row: three in ten of the files meet them.
report_csv() { "$report_tool" --csv "${report_files[@]}"; }
report_csv_one_thread() { taskset -c 0 "$report_tool" --csv "${report_files[@]}"; }
where='tons:75-100 has:lrm20'
report_where() { "$report_tool" --where "$where" "${report_files[@]}"; }
report_where_one_thread() { taskset -c 0 "$report_tool" --where "$where" "${report_files[@]}"; }
if [ "$("$report_tool" --csv "${report_files[@]}" | wc -l)" -ne 2001 ]; then
  echo "bench.sh: tallyscope-report --csv did not give 2,000 rows" >&2
  exit 1
fi
side_by_side "tallyscope-report --csv, 2,000 variants / cat" 1.2 report_csv cat_report_files
side_by_side "tallyscope-report --csv on one core, 2,000 variants / cat" 1.2 report_csv_one_thread cat_report_files
side_by_side "tallyscope-report --where (the report), 2,000 variants / cat" 1.2 report_where cat_report_files
side_by_side "tallyscope-report --where on one core, 2,000 variants / cat" 1.2 report_where_one_thread cat_report_files

"$build/bench/make_variants" "$work/tree" 10000 "${samples[@]}"
tree_files=("$work/tree"/*.mek)
list_tree() { "$report_tool" --tree "$work/tree"; }
cat_tree_files() { cat "${tree_files[@]}"; }
listed=$("$report_tool" --tree "$work/tree" | grep -c '^    ' || true)
if [ "$listed" -ne 10000 ]; then
  echo "bench.sh: tallyscope-report --tree listed $listed of 10,000 variants" >&2
  exit 1
fi
side_by_side "tallyscope-report --tree, 10,000 variants / cat" 1.5 list_tree cat_tree_files

# ---- the viewer ----
home="$work/home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A Variant Tree directory is set, as after any first start, so that no start asks for one.
"$build/bench/bench_store_settings" "$PWD/samples/"

# key VALUE_NAME TEXT: the value of one key=value line of a program's output.
key() { sed -n "s/^$1=//p" <<<"$2"; }

echo "== the Variant Tree pane, 10,000 variants (best of 5) =="
pane=$(QT_QPA_PLATFORM=offscreen timeout 300 "$build/bench/tree_fill_bench" fill "$work/tree" 2>/dev/null)
figure "Variant Tree: listing alone" "$(sed -n 's/^listing alone: \([0-9.]*\) ms/\1/p' <<<"$pane")" ms none
figure "Variant Tree: pane filling, items and first paint" \
  "$(sed -n 's/^pane filling[^:]*: \([0-9.]*\) ms/\1/p' <<<"$pane")" ms none
figure "Variant Tree: listing in slices, Refresh to filled tree" \
  "$(sed -n 's/^sliced listing[^:]*: \([0-9.]*\) ms.*/\1/p' <<<"$pane")" ms none
figure "Variant Tree: longest step of the sliced listing" \
  "$(sed -n 's/^sliced listing.*longest step \([0-9.]*\) ms/\1/p' <<<"$pane")" ms none
figure "Variant Tree: filter keystroke, median" "$(sed -n 's/^filter keystroke: \([0-9.]*\) ms median.*/\1/p' <<<"$pane")" ms 50
figure "Variant Tree: filter keystroke, slowest" "$(sed -n 's/^filter keystroke:.* \([0-9.]*\) ms slowest.*/\1/p' <<<"$pane")" ms 50
figure "Tree and Table: a filter keystroke filtering both, median" \
  "$(sed -n 's/^filter keystroke with the Variant Table open: \([0-9.]*\) ms median.*/\1/p' <<<"$pane")" ms 20
figure "Tree and Table: a filter keystroke filtering both, slowest" \
  "$(sed -n 's/^filter keystroke with the Variant Table open:.* \([0-9.]*\) ms slowest.*/\1/p' <<<"$pane")" ms 50
figure "Variant Tree: one file rewritten, shown after, median" "$(sed -n 's/^one file rewritten, shown after: \([0-9.]*\) ms.*/\1/p' <<<"$pane")" ms 1000
figure "Variant Tree: one file rewritten, shown after, slowest" "$(sed -n 's/^one file rewritten, shown after:.* \([0-9.]*\) ms slowest.*/\1/p' <<<"$pane")" ms 1000
figure "Variant Tree: idle, the timer's comparison" "$(sed -n 's/^idle[^:]*: \([0-9.]*\) %.*/\1/p' <<<"$pane")" "% of a core" none
figure "Variant Tree: update after one file changed, all compared" \
  "$(sed -n 's/^update after one file changed[^:]*: \([0-9.]*\) ms/\1/p' <<<"$pane")" ms 100

echo "== the Variant Table, 10,000 rows, with their repaint (sort: best of 5 a column) =="
table_window=$(QT_QPA_PLATFORM=offscreen timeout 300 "$build/bench/variant_table_bench" 5 2>/dev/null)
figure "Variant Table: a heading clicked, slowest column" \
  "$(sed -n 's/^sort 10000 rows.*: \([0-9.]*\) ms/\1/p' <<<"$table_window")" ms 30
figure "Variant Table: criteria keystroke, median" \
  "$(sed -n 's/^criteria keystroke.*median \([0-9.]*\) ms.*/\1/p' <<<"$table_window")" ms 20
figure "Variant Table: criteria keystroke, slowest" \
  "$(sed -n 's/^criteria keystroke.*slowest \([0-9.]*\) ms/\1/p' <<<"$table_window")" ms 50

first_sample=${samples[0]}
# Each start gets a socket of its own, so that it is a first program, as a user's start is,
# and never hands its file to an earlier one.
start_viewer() { TALLYSCOPE_SOCKET="$XDG_RUNTIME_DIR/s$RANDOM$RANDOM" timeout 60 "$build/bench/bench_startup_viewer" "$first_sample"; }
start_bare() { timeout 60 "$build/bench/bench_startup_bare"; }
# The same start with the 10,000 variants as the Variant Tree's directory, in a home of its own.
big_home="$work/home-big"
HOME="$big_home" XDG_CONFIG_HOME="$big_home/.config" "$build/bench/bench_store_settings" "$work/tree/"
start_viewer_big_folder() {
  HOME="$big_home" XDG_CONFIG_HOME="$big_home/.config" XDG_DATA_HOME="$big_home/.local/share" \
    XDG_CACHE_HOME="$big_home/.cache" TALLYSCOPE_SOCKET="$XDG_RUNTIME_DIR/b$RANDOM$RANDOM" \
    timeout 60 "$build/bench/bench_startup_viewer" "$first_sample"
}
start_chrome() { timeout 60 "$build/bench/bench_startup_chrome"; }
"$build/bench/make_variants" "$work/documents" 101 "${samples[@]}"
documents=("$work/documents"/*.mek)

# The viewer's figures on the platform named; the caller sets QT_QPA_PLATFORM (and DISPLAY).
viewer_figures() {
  local platform=$1 out
  echo "== the viewer on $platform: start-up with one document to the first painted main window (medians of $rounds runs) =="
  if ! start_viewer >/dev/null 2>&1; then
    echo "bench.sh: the viewer did not come up on $platform" >&2
    exit 1
  fi
  # Both references in the same rounds: a bare QMainWindow, and a program with the viewer's
  # chrome (menus, toolbar and its icons, an empty dock, one MDI child with one line of text).
  local viewer chrome bare
  read -r viewer chrome bare <<<"$(race "$rounds" start_viewer start_chrome start_bare)"
  figure "viewer start-up / same-chrome reference start-up, $platform" \
    "$(awk -v a="$viewer" -v b="$chrome" 'BEGIN { print a / b }')" \
    "$(awk -v a="$viewer" -v b="$chrome" 'BEGIN { printf "x (%.1f / %.1f ms)", a / 1000, b / 1000 }')" 1.15
  figure "viewer start-up / bare QMainWindow start-up, $platform" \
    "$(awk -v a="$viewer" -v b="$bare" 'BEGIN { print a / b }')" \
    "$(awk -v a="$viewer" -v b="$bare" 'BEGIN { printf "x (%.1f / %.1f ms)", a / 1000, b / 1000 }')" none
  # The tree lists its folder after the first paint: a big one should not hold the paint back.
  local big small
  read -r big small <<<"$(race "$rounds" start_viewer_big_folder start_viewer)"
  figure "viewer start-up, 10,000 variants in the tree's folder / the samples, $platform" \
    "$(awk -v a="$big" -v b="$small" 'BEGIN { print a / b }')" \
    "$(awk -v a="$big" -v b="$small" 'BEGIN { printf "x (%.1f / %.1f ms)", a / 1000, b / 1000 }')" none

  echo "== the report view on $platform: each sample and a longest report =="
  out=$(timeout 300 "$build/bench/bench_view" "${samples[@]}" 2>/dev/null)
  figure "full repaint of a report view, median of $(key repaints "$out")" \
    "$(awk -v t="$(key repaint_median_us "$out")" 'BEGIN { print t / 1000 }')" ms 1
  figure "full repaint of a report view, slowest" \
    "$(awk -v t="$(key repaint_max_us "$out")" 'BEGIN { print t / 1000 }')" ms none
  figure "scrolling line by line, slowest of $(key frames "$out") frames" \
    "$(awk -v t="$(key scroll_max_us "$out")" 'BEGIN { print t / 1000 }')" ms 2
  figure "scrolling line by line, 99th percentile frame" \
    "$(awk -v t="$(key scroll_p99_us "$out")" 'BEGIN { print t / 1000 }')" ms none
  figure "scrolling line by line, median frame" \
    "$(awk -v t="$(key scroll_median_us "$out")" 'BEGIN { print t / 1000 }')" ms none

  echo "== the record sheet pane on $platform: each sample and a full loadout =="
  out=$(timeout 300 "$build/bench/bench_sheet" "${samples[@]}" 2>/dev/null)
  figure "full repaint of a record sheet, median of $(key repaints "$out")" \
    "$(awk -v t="$(key repaint_median_us "$out")" 'BEGIN { print t / 1000 }')" ms 1
  figure "full repaint of a record sheet, slowest" \
    "$(awk -v t="$(key repaint_max_us "$out")" 'BEGIN { print t / 1000 }')" ms none
  figure "repaint of a record sheet pane as a first window on a 1366x768 screen sizes it, median" \
    "$(awk -v t="$(key pane_repaint_median_us "$out")" 'BEGIN { print t / 1000 }')" ms none
  figure "record sheet built and laid out anew (after a drop), median" \
    "$(awk -v t="$(key layout_median_us "$out")" 'BEGIN { print t / 1000 }')" ms none

  echo "== memory on $platform: 100 documents opened after the first =="
  # No per-thread malloc cache: chunks it holds count as in use and move the figures by tens of KB.
  out=$(GLIBC_TUNABLES=glibc.malloc.tcache_count=0 TALLYSCOPE_SOCKET="$XDG_RUNTIME_DIR/memory" \
    timeout 300 "$build/bench/bench_memory" "${documents[@]}" -- "${tree_files[@]:0:1100}" 2>/dev/null)
  figure "resident set per additional open document" "$(key rss_per_document_kb "$out")" "KB" 300
  figure "heap in use per additional open document" "$(key heap_per_document_kb "$out")" "KB" none
  figure "heap still in use per document closed again" "$(key heap_kept_per_closed_document_kb "$out")" "KB" none
  figure "heap growth over 1,000 open-and-close cycles, above its level after 10" \
    "$(key heap_growth_1000_vs_10_cycles_kb "$out")" "KB" 4
  figure "heap growth over 1,000 distinct files each opened and closed once, above its level after 100" \
    "$(key heap_growth_distinct_vs_100_kb "$out")" "KB" 4
}

QT_QPA_PLATFORM=offscreen viewer_figures offscreen

echo "== printed pages, offscreen: each sample's page to a PDF in memory; tallyscope --pdf (medians of $rounds runs) =="
out=$(QT_QPA_PLATFORM=offscreen timeout 300 "$build/bench/bench_print" "${samples[@]}" 2>/dev/null)
figure "one page to PDF: laid out, painted, written, median of $(key pages "$out")" \
  "$(awk -v t="$(key page_pdf_median_us "$out")" 'BEGIN { print t / 1000 }')" ms 30
figure "one page laid out and painted, without writing the PDF" \
  "$(awk -v t="$(key paint_median_us "$out")" 'BEGIN { print t / 1000 }')" ms none
figure "the roster of 1,000 variants: the job laid out, its $(key roster_pages "$out") pages painted and written" \
  "$(awk -v t="$(key roster_1000_median_us "$out")" 'BEGIN { print t / 1000 }')" ms 2000
figure "the same, the job's layout alone" \
  "$(awk -v t="$(key roster_1000_layout_median_us "$out")" 'BEGIN { print t / 1000 }')" ms none
pdf_all() { "$build/src/app/tallyscope" --pdf "$work/all.pdf" "${samples[@]}"; }
pdf_one() { "$build/src/app/tallyscope" --pdf "$work/one.pdf" "${samples[0]}"; }
read -r all one <<<"$(race "$rounds" pdf_all pdf_one)"
figure "tallyscope --pdf of all ${#samples[@]} samples, the whole program" "$(awk -v t="$all" 'BEGIN { print t / 1000 }')" ms none
figure "tallyscope --pdf of one sample, the whole program" "$(awk -v t="$one" 'BEGIN { print t / 1000 }')" ms none

if command -v Xvfb >/dev/null; then
  # Xvfb picks a free display itself and writes its number to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.2
  done
  display=$(head -n 1 "$work/display")
  if [ -n "$display" ]; then
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb viewer_figures "X (Xvfb)"
  else
    echo "== Xvfb did not start: no figures on X =="
  fi
else
  echo "== Xvfb is not installed: no figures on X =="
fi

echo "reproduce: scripts/bench.sh"
