#!/usr/bin/env bash
# The start-up figures of scripts/bench.sh alone, for a quick run: the viewer's start with one
# document to its first painted main window, against a program that builds the same chrome and
# against a bare QMainWindow, all three in the same rounds; and the viewer once more with the
# record sheet hidden, to show what the sheet adds. Offscreen, and on Xvfb where it is installed.
# Pin the whole run to a core set from outside: `taskset -c 12,13 bash scripts/bench-startup.sh`.
#
#   BENCH_ROUNDS  timed runs of each program (default 41; medians)
#   TALLY_JOBS    parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh

rounds=${BENCH_ROUNDS:-41}
jobs=${TALLY_JOBS:-$(nproc)}
build=build/bench

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_BENCH=ON -DTALLY_TESTS=OFF \
  -DTALLY_GUI=ON -DTALLY_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench_startup_viewer bench_startup_chrome bench_startup_bare \
  bench_store_settings >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tallyscope-startup-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The viewer writes its settings and file-type entries at every start: a scratch home for each
# of its two settings, the Variant Tree's directory set so that no start asks for one.
HOME="$work/sheet" XDG_CONFIG_HOME="$work/sheet/.config" "$build/bench/bench_store_settings" "$PWD/samples/"
HOME="$work/nosheet" XDG_CONFIG_HOME="$work/nosheet/.config" \
  "$build/bench/bench_store_settings" "$PWD/samples/" --no-record-sheet
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

sample=samples/atl1.mek
# in_home DIR CMD...: CMD with DIR as its home and a socket of its own, so that each start is a
# first program, as a user's start is.
in_home() {
  local home=$1
  shift
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    TALLYSCOPE_SOCKET="$XDG_RUNTIME_DIR/s$RANDOM$RANDOM" timeout 60 "$@"
}
start_viewer() { in_home "$work/sheet" "$build/bench/bench_startup_viewer" "$sample"; }
start_viewer_nosheet() { in_home "$work/nosheet" "$build/bench/bench_startup_viewer" "$sample"; }
start_chrome() { in_home "$work/sheet" "$build/bench/bench_startup_chrome"; }
start_bare() { in_home "$work/sheet" "$build/bench/bench_startup_bare"; }

echo "machine: $(getconf _NPROCESSORS_ONLN) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1);" \
  "this run on cores $(taskset -pc $$ | sed 's/.*: //'); load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# figures PLATFORM: one line per start, its median and its ratios to both references.
figures() {
  if ! start_viewer >/dev/null 2>&1; then
    echo "bench-startup.sh: the viewer did not come up on $1" >&2
    exit 1
  fi
  local viewer nosheet chrome bare
  read -r viewer nosheet chrome bare <<<"$(race "$rounds" start_viewer start_viewer_nosheet start_chrome start_bare)"
  awk -v p="$1" -v v="$viewer" -v n="$nosheet" -v c="$chrome" -v b="$bare" -v r="$rounds" 'BEGIN {
    printf "== %s, medians of %d ==\n", p, r
    printf "viewer               %6.1f ms  %.2f x the same chrome, %.2f x the bare window\n", v / 1000, v / c, v / b
    printf "viewer, sheet hidden %6.1f ms  %.2f x the same chrome, %.2f x the bare window\n", n / 1000, n / c, n / b
    printf "same chrome          %6.1f ms\n", c / 1000
    printf "bare QMainWindow     %6.1f ms\n", b / 1000
  }'
}

QT_QPA_PLATFORM=offscreen figures offscreen
if command -v Xvfb >/dev/null; then
  # Xvfb picks a free display itself and writes its number to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.2
  done
  if [ -s "$work/display" ]; then
    DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb figures "X (Xvfb)"
  else
    echo "== Xvfb did not start: no figures on X =="
  fi
else
  echo "== Xvfb is not installed: no figures on X =="
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
