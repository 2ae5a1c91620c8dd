#!/usr/bin/env bash
# The web page's figures: download size (gzipped) and the time from opening the page to its
# first report in headless chromium. Measures only; the exit status says whether measuring
# worked. BENCH_ROUNDS: timed page openings (default 21; medians).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --ignore-scripts
NODE_PATH="$PWD/node_modules" node bench/web/first-report.js build/web "${BENCH_ROUNDS:-21}"
