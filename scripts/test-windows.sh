#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and vantrel-scan for 64-bit Windows (preset windows-cross, into
# build-windows/ or WINDOWS_BUILD_DIR) and runs their tests under wine64, headless, in a
# Wine prefix made for this run and removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${WINDOWS_BUILD_DIR:-build-windows}
echo "== Windows: build with MinGW-w64, test under wine64 =="
start=$SECONDS
cmake --preset windows-cross -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

VANTREL_WINE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-wine.XXXXXX")
export VANTREL_WINE_DIR
. testsupport/xvfb.sh
finish() {
  # Every process of the prefix ends with the run, so nothing is left waiting.
  testsupport/wine-run.sh --stop
  stop_xvfb
  rm -rf "$VANTREL_WINE_DIR"
}
trap finish EXIT
start_xvfb "$VANTREL_WINE_DIR"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
# The window as a user drives it: clicks on a real display, files on disk, screenshots.
bash scripts/test-windows-window.sh "$build"
echo "Windows stage: $((SECONDS - start)) s"
