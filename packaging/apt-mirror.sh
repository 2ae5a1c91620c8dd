#!/usr/bin/env bash
# Prints the first archive for bookworm itself (not its security or updates suites) that
# this machine's apt sources name, or nothing when they name none: deb822 files
# (sources.list.d/*.sources) first, then the one-line format (sources.list and
# sources.list.d/*.list). Stanzas marked "Enabled: no" and deb-src lines do not count.
# APT_ETC (default /etc/apt) is the directory read.
set -uo pipefail

etc=${APT_ETC:-/etc/apt}

first_deb822() {
  local file
  for file in "$etc"/sources.list.d/*.sources; do
    [ -r "$file" ] || continue
    # One stanza a record; field names in any case, as apt reads them.
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          field = tolower($i)
          if (field ~ /^types:/) types = $i
          else if (field ~ /^uris:/) uris = $i
          else if (field ~ /^suites:/) suites = $i
          else if (field ~ /^enabled:/) enabled = tolower($i)
        }
        if (enabled ~ /:[ \t]*no[ \t]*$/) next
        if (types ~ /[ \t]deb([ \t]|$)/ && suites ~ /[ \t]bookworm([ \t]|$)/) {
          sub(/^[^:]*:[ \t]*/, "", uris); split(uris, list, /[ \t]+/); print list[1]; exit
        }
      }' "$file"
  done
}

first_one_line() {
  local file
  for file in "$etc"/sources.list "$etc"/sources.list.d/*.list; do
    [ -r "$file" ] || continue
    # Options in brackets ("[arch=amd64 signed-by=...]") go first.
    sed -E 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }'
  done
}

{ first_deb822; first_one_line; } | head -n 1
