#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package needed to build, run and test Vantrel.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ binutils pkg-config clang-format
  # static analysis (scripts/clang-tidy.sh)
  clang-tidy
  # libraries
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-webengine-dev libicu-dev libfontconfig-dev libmount-dev
  # installed files: icons, manual pages, the Debian package and its checks
  librsvg2-bin scdoc gzip file dpkg-dev desktop-file-utils appstream lintian debootstrap
  # tests
  libgtest-dev libgmock-dev xvfb xauth util-linux python3 findutils fonts-dejavu-core
  # rpm and rpmbuild, for the package-files tests on a private rpm database
  rpm
  # tests on an exFAT volume (a FAT-family file system that renumbers directories): mkfs.exfat and mount.exfat-fuse
  exfatprogs exfat-fuse
  # fuzzing (fuzz/): Clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # the Windows build (MinGW-w64, GoogleTest's sources) and its tests under the 64-bit Wine
  mingw-w64 g++-mingw-w64-x86-64-posix googletest wine64
  # the Windows window under Xvfb: clicks (xdotool), screenshots (xwd, ImageMagick) and the
  # East Asian font that stands in for the designed one
  xdotool x11-apps imagemagick fonts-noto-cjk
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${missing[@]}"
fi
