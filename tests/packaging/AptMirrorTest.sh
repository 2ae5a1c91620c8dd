#!/usr/bin/env bash
# packaging/apt-mirror.sh against made-up apt directories: each case writes its sources
# files and names the archive it must print (empty: none). The hosts are .invalid ones.
#   AptMirrorTest.sh PATH/TO/apt-mirror.sh
set -u
tool=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME EXPECTED FILE CONTENT [FILE CONTENT]...: FILE is relative to the apt directory.
check() {
  local name=$1 expected=$2 etc="$work/$1" got
  shift 2
  mkdir -p "$etc/sources.list.d"
  while [ $# -ge 2 ]; do
    printf '%b' "$2" >"$etc/$1"
    shift 2
  done
  got=$(APT_ETC="$etc" "$tool")
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected '$expected', got '$got'" >&2
    failures=$((failures + 1))
  fi
}

security='Types: deb\nURIs: http://security.invalid/debian-security\nSuites: bookworm-security\nComponents: main\n'
main='Types: deb\nURIs: http://archive.invalid/debian http://second.invalid/debian\nSuites: bookworm bookworm-updates\nComponents: main\n'

check deb822_main_after_security http://archive.invalid/debian \
  sources.list.d/debian.sources "$security\n$main"
check deb822_comment_and_lower_case http://archive.invalid/debian \
  sources.list.d/debian.sources '# a comment\ntypes: deb deb-src\nuris: http://archive.invalid/debian\nsuites: bookworm\n'
check deb822_disabled_stanza_skipped http://archive.invalid/debian \
  sources.list.d/debian.sources "Enabled: no\n${main/archive/old}\n$main"
check deb822_source_packages_only "" \
  sources.list.d/debian.sources 'Types: deb-src\nURIs: http://archive.invalid/debian\nSuites: bookworm\n'
check one_line_with_options http://archive.invalid/debian \
  sources.list '# deb http://old.invalid/debian bookworm main\ndeb-src http://src.invalid/debian bookworm main\ndeb [arch=amd64 signed-by=/k.gpg] http://archive.invalid/debian bookworm main\n'
check one_line_in_sources_list_d http://archive.invalid/debian \
  sources.list.d/local.list 'deb http://security.invalid/debian-security bookworm-security main\ndeb http://archive.invalid/debian bookworm main\n'
check deb822_before_one_line http://archive.invalid/debian \
  sources.list 'deb http://other.invalid/debian bookworm main\n' sources.list.d/debian.sources "$main"
check another_release_only "" \
  sources.list 'deb http://archive.invalid/debian trixie main\n'
check nothing_at_all ""

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
