#!/usr/bin/env bash
# Proves that the Debian package installs and runs on a clean Debian 12 system: builds a
# Release tree, packs it with cpack, makes a fresh bookworm root with debootstrap, installs
# the package there with apt (so that its dependencies come from the archive alone), runs
# both programs in it, and removes the package again.
#
#   sudo packaging/check-deb.sh [ROOT]
#
# ROOT is an empty or missing directory for the new root; without it a temporary one under
# /var/tmp is made and deleted afterwards. Needs root, the network and a few minutes, so
# CI does not run it. Environment: BUILD_DIR (default build/deb), MIRROR (default: the
# Debian archive this machine's own apt sources name for bookworm), JOBS (default 6),
# KEEP_ROOT=1 keeps a temporary root.
# When Xvfb is on this machine the viewer also runs on a real X display, and with
# ImageMagick's import a screenshot of it is saved in BUILD_DIR.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$source_dir/build/deb}
jobs=${JOBS:-6}

step() { printf '\n=== %s (%ds)\n' "$*" "$SECONDS"; }
die() { echo "check-deb: $*" >&2; exit 1; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mirror=${MIRROR:-$("$source_dir/packaging/apt-mirror.sh")}
[ -n "$mirror" ] || die "no bookworm archive in this machine's apt sources; set MIRROR"

[ "$(id -u)" -eq 0 ] || die "needs root for debootstrap and chroot (run it with sudo)"
for tool in cmake cpack ninja dpkg-deb dpkg-shlibdeps debootstrap; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
done

if [ $# -gt 0 ]; then
  root=$1
  [ ! -e "$root" ] || [ -z "$(ls -A "$root")" ] || die "$root is not empty, so it is not a clean root"
  remove_root=0
else
  root=$(mktemp -d /var/tmp/tally-root.XXXXXX)
  remove_root=1
  [ "${KEEP_ROOT:-0}" != 1 ] || remove_root=0
fi
mkdir -p "$root"
# mktemp makes it 0700, which would shut out apt's own user and the unprivileged run.
chmod 0755 "$root"
root=$(cd "$root" && pwd)
work=$(mktemp -d)
xvfb_pid=
import_pid=

cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  # Never delete through a mount that is still there.
  if [ "$remove_root" -eq 1 ] && ! mountpoint -q "$root/proc"; then
    rm -rf --one-file-system "$root"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

step "Building a Release tree in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLY_TESTS=OFF \
  -DTALLY_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$jobs"
rm -f "$build_dir"/tallyscope_*.deb
(cd "$build_dir" && cpack -G DEB)
deb=$(ls "$build_dir"/tallyscope_*_"$(dpkg --print-architecture)".deb)
version=$(dpkg-deb -f "$deb" Version)

step "Inspecting $(basename "$deb")"
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
# Without dpkg-shlibdeps cpack writes only the hand-written part of the line.
for package in qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libstdc++6 libc6; do
  tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$package" ||
    fail "Depends does not name $package: $depends"
done
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' | grep -v '/$' | sort > "$work/files"
echo "Files:"; sed 's/^/  /' "$work/files"
for file in usr/bin/tallyscope usr/bin/tallyscope-report usr/share/applications/tallyscope.desktop \
            usr/share/mime/packages/tallyscope.xml; do
  grep -qx "$file" "$work/files" || fail "the package lacks /$file"
done
for icon in scalable/apps/tallyscope 16x16/apps/tallyscope scalable/mimetypes/application-x-mw2-mek \
            16x16/mimetypes/application-x-mw2-mek; do
  grep -qx "usr/share/icons/hicolor/$icon.svg" "$work/files" || fail "the package lacks the icon $icon.svg"
done
# Caches belong to the target system, which rebuilds them in the package triggers.
if grep '^usr/share/mime/' "$work/files" | grep -v '^usr/share/mime/packages/[^/]*\.xml$' ||
   grep '\.cache$' "$work/files"; then
  fail "the package carries the cache files above"
fi
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
if grep -rlF "$source_dir" "$work/unpacked"; then
  fail "the files above name the source or build directory $source_dir"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/unpacked/usr/share/applications/tallyscope.desktop" ||
    fail "the desktop entry is not valid"
fi

step "Making a clean bookworm root in $root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; die "debootstrap failed"; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A chroot must not start the services that some dependencies bring along.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mkdir -p "$root/tmp/check/samples"
cp "$deb" "$root/tmp/check/"
cp "$source_dir"/samples/*.mek "$root/tmp/check/samples/"
chmod -R a+rX "$root/tmp/check"

step "Installing the package with apt in the new root"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# Recommends are installed as apt does by default, so the MIME, desktop and icon
# databases are there and their triggers run.
chroot "$root" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y "/tmp/check/$(basename "$deb")" > "$work/install.log" 2>&1 ||
  { tail -30 "$work/install.log"; die "apt-get could not install the package"; }
grep -E '^[0-9]+ upgraded' "$work/install.log"
grep -E '^(Setting up tallyscope|Processing triggers)' "$work/install.log" || true

# The run-time checks, as an ordinary user with an empty home of its own.
cat > "$root/tmp/check/run.sh" <<'EOF'
set -u
version=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
cd /tmp/check

echo '$ tallyscope --version'
output=$(tallyscope --version) || fail "tallyscope --version ended with $?"
echo "$output"
[ "$output" = "tallyscope (Tallyscope) $version" ] || fail "tallyscope --version printed: $output"

for sample in samples/*.mek; do
  echo "\$ tallyscope-report $sample"
  output=$(tallyscope-report "$sample") || fail "tallyscope-report $sample ended with $?"
  echo "$output" | head -3
  grep -q '^TOTAL:' <<<"$output" || fail "tallyscope-report $sample printed no total"
done

echo '$ QT_QPA_PLATFORM=offscreen timeout 5 tallyscope --help'
output=$(QT_QPA_PLATFORM=offscreen timeout 5 tallyscope --help 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "tallyscope --help ended with $status (124: still running after 5 s)"
grep -q -- '--version' <<<"$output" || fail "tallyscope --help does not list --version"

# Still running when timeout stops it (124) proves the start-up went through; a missing
# library or plugin ends it at once with another status. --tree-dir spares a new user's
# first-start question, so the window shows the tree and the report.
echo '$ QT_QPA_PLATFORM=offscreen timeout 3 tallyscope --tree-dir samples samples/atl1.mek'
output=$(QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 \
         timeout 3 tallyscope --tree-dir samples samples/atl1.mek 2>&1)
status=$?
grep -v '^\s*$\|^ \|^{\|^}\|^qt\.core\.' <<<"$output" || true
grep 'platforms/.*loaded library' <<<"$output" || true
[ "$status" -eq 124 ] || fail "the offscreen viewer ended with $status before it was stopped"
grep -q 'platforms/libqoffscreen\.so" loaded library' <<<"$output" ||
  fail "the offscreen platform plugin was not loaded"

echo '$ ldd on the programs and every Qt plugin'
for file in /usr/bin/tallyscope /usr/bin/tallyscope-report \
            $(find /usr/lib/*/qt6/plugins -name '*.so'); do
  missing=$(ldd "$file" | grep 'not found') && fail "$file: $missing"
done

echo '$ the desktop databases'
grep -qx 'application/x-mw2-mek:\*\.mek' /usr/share/mime/globs ||
  fail "update-mime-database did not add *.mek"
grep -qx 'application/x-mw2-mek=tallyscope.desktop;' /usr/share/applications/mimeinfo.cache ||
  fail "update-desktop-database did not add tallyscope.desktop"
grep -aq 'application-x-mw2-mek' /usr/share/icons/hicolor/icon-theme.cache ||
  fail "the hicolor icon cache lacks the document icon"
exit $((failures > 0))
EOF

display=
if command -v Xvfb >/dev/null; then
  # The chroot shares this machine's network namespace, so the viewer inside reaches
  # the server through its abstract socket; no socket file needs to be shared.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] && display=:$(cat "$work/display")
fi

step "Running the programs in the new root"
install -d -m 0700 -o 65534 -g 65534 "$root/tmp/check/home" "$root/tmp/check/runtime"
as_user=(chroot --userspec=65534:65534 "$root"
         env -i PATH=/usr/bin:/bin HOME=/tmp/check/home XDG_RUNTIME_DIR=/tmp/check/runtime)
"${as_user[@]}" bash /tmp/check/run.sh "$version" || failures=$((failures + 1))

if [ -n "$display" ]; then
  echo "\$ DISPLAY=$display timeout 4 tallyscope --tree-dir samples samples/atl1.mek"
  if command -v import >/dev/null; then
    rm -f "$build_dir/check-deb-x11.png"
    (sleep 2.5 && import -display "$display" -window root "$build_dir/check-deb-x11.png") &
    import_pid=$!
  fi
  status=0
  "${as_user[@]}" DISPLAY="$display" timeout 4 \
    tallyscope --tree-dir /tmp/check/samples /tmp/check/samples/atl1.mek || status=$?
  [ "$status" -eq 124 ] || fail "the viewer on the X display ended with $status before it was stopped"
  [ -z "$import_pid" ] || wait "$import_pid" || true
  [ ! -f "$build_dir/check-deb-x11.png" ] || echo "Screenshot of it: $build_dir/check-deb-x11.png"
fi

step "Removing the package"
chroot "$root" dpkg -r tallyscope | tee "$work/remove.log" || fail "dpkg -r tallyscope failed"
grep -q 'Processing triggers for shared-mime-info' "$work/remove.log" ||
  fail "removing did not run the MIME database trigger"
# shellcheck disable=SC2016 # dpkg-query's own field syntax
status=$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}' tallyscope 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || fail "dpkg still lists tallyscope: $status"
while read -r file; do
  [ ! -e "$root/$file" ] || fail "/$file is left after removal"
done < "$work/files"
! grep -q 'x-mw2-mek' "$root/usr/share/mime/globs" || fail "*.mek is left in the MIME database"
! grep -qs 'tallyscope' "$root/usr/share/applications/mimeinfo.cache" ||
  fail "tallyscope.desktop is left in the desktop database"

step "Done"
if [ "$failures" -gt 0 ]; then
  echo "check-deb: $failures check(s) failed" >&2
  exit 1
fi
echo "check-deb: $(basename "$deb") installs, runs and is removed cleanly on Debian 12"
