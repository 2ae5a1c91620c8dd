#!/usr/bin/env bash
# Installs what building, running and testing Tallyscope needs on Debian 12, and nothing
# that is there already. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format lld
  xvfb xauth fonts-liberation fonts-dejavu-core
  shared-mime-info desktop-file-utils dpkg-dev debootstrap
  poppler-utils jq
  g++-mingw-w64-x86-64-posix wine wine64 unzip
  nlohmann-json3-dev
  emscripten chromium python3
  at-spi2-core python3-pyatspi dbus-daemon
)
# The web page's tests need node and npm; a node from elsewhere that brings its own npm is
# kept (Debian's npm would conflict with it).
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
