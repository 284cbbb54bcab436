#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package vantrel_VERSION_ARCH.deb with CPack (dependencies computed from
# the programs) and checks it with lintian. BUILD_DIR (default build-package) is made with
# Debian's build flags and prefix /usr; an existing build folder is used as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake --preset package -B "$BUILD_DIR" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
rm -f "$BUILD_DIR"/vantrel_*.deb
(cd "$BUILD_DIR" && cpack -G DEB > /dev/null)
deb=$(ls "$BUILD_DIR"/vantrel_*.deb)

# Errors fail the build; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
echo "$deb"
