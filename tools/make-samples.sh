#!/usr/bin/env bash
# Regenerates every sample: samples/descriptions/NAME.txt -> samples/NAME.mek.
# Usage: tools/make-samples.sh [MEKGEN]
# Without MEKGEN it builds mekgen in build/mekgen first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

mekgen="${1:-}"
if [[ -z "$mekgen" ]]; then
  cmake -S "$root" -B "$root/build/mekgen" -G Ninja -DTALLY_GUI=OFF -DTALLY_TESTS=OFF >/dev/null
  cmake --build "$root/build/mekgen" --target mekgen >/dev/null
  mekgen="$root/build/mekgen/tools/mekgen"
fi

shopt -s nullglob
descriptions=("$root"/samples/descriptions/*.txt)
if (( ${#descriptions[@]} == 0 )); then
  echo "make-samples: no descriptions in $root/samples/descriptions" >&2
  exit 1
fi
for description in "${descriptions[@]}"; do
  name="$(basename "$description" .txt)"
  "$mekgen" "$description" "$root/samples/$name.mek"
  echo "samples/$name.mek"
done
