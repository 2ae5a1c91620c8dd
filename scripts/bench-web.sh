#!/usr/bin/env bash
# The web page's figures: download size (gzipped), the time from opening the page to its
# first report in headless chromium (served, from a link, from the disk, offline), a folder
# of 10,000 variants listed, and that folder's Variant Table: a criteria keystroke and a sort.
# Measures only; the exit status says whether measuring worked. BENCH_ROUNDS: timed page
# openings (default 21; medians).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --ignore-scripts
# Node 20's fetch breaks emscripten 3.1's loader under node, which makes the links measured.
NODE_PATH="$PWD/node_modules" node --no-experimental-fetch bench/web/first-report.js build/web "${BENCH_ROUNDS:-21}"
