#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and serves it on this machine only, with
# Python's http.server, until Ctrl+C. A port may be given: bash scripts/run-web.sh 8080
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/install-deps.sh
bash scripts/build-web.sh
echo
echo "Serving the page at http://127.0.0.1:$port/ (a sample: http://127.0.0.1:$port/?mek=samples/atl1.mek)"
echo "The page also works opened straight from the disk: $PWD/build/web/index.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
