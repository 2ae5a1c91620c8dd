#!/usr/bin/env bash
# Remakes the seeds of corpus/list_variants from the samples: a few directories, each input a
# run of records (kind byte, name, newline, bytes) separated by "\n/\n" as ListingChecks.h
# reads them.
#   bash fuzz/make_list_variants_seeds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus/list_variants
mkdir -p "$out"

# record KIND NAME [FILE]: one record, with the bytes of FILE if given.
record() {
  printf '%s%s\n' "$1" "$2"
  if [ $# -ge 3 ]; then cat "$3"; fi
}
separator() { printf '\n/\n'; }

# seed NAME: the records that follow on its standard input, in one file.
seed() { cat >"$out/$1"; }

record f atl1.mek samples/atl1.mek | seed one-sample

{
  first=1
  for sample in samples/*.mek; do
    [ $first = 1 ] || separator
    first=0
    record f "$(basename "$sample")" "$sample"
  done
  # The same variant under an upper-case name and under a chassis code no table row has.
  separator; record f ATL3.MEK samples/atl2.mek
  separator; record f qqq1.mek samples/jen1.mek
} | seed every-sample

{
  record d dir.mek
  separator; record o self.mek
  separator; record p dot.mek
  separator; record f atl5.mek
  separator; record f notes.txt samples/awe1.mek
  separator; record f awe1.mek samples/awe1.mek
  separator; record l awe-link.mek
  separator; record f hch1.mek.bak samples/hch1.mek
} | seed odd-entries

{
  record f "atl with spaces.mek" samples/atl1.mek
  separator; record f "$(printf 'awe-\xc3\x84tlas-\xe6\x97\xa5.mek')" samples/awe1.mek
  separator; record f "atl$(printf '%0248d' 0).mek" samples/atl2.mek
  separator; record f 'x\atl1.mek' samples/atl1.mek
  separator; record f ATL1.MEK samples/cmd1.mek
  separator; record f atl1.mek samples/drw1.mek
  separator; record f ".mek" samples/tbr1.mek
} | seed odd-names

# Damaged contents: cut inside the locations, a count past 32, and nothing at all.
{
  record f atl1.mek; head -c 200 samples/atl1.mek
  separator; record f awe1.mek; printf '\x64\0\0\0\3\0\0\0\0\0\0\0\x14\0\0\0\x21\0\0\0\0\0\0\0'
  separator; record f cmd1.mek
} | seed damaged-contents
