#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's picture of the window (docs/vantrel-window.png): starts the built
# program offscreen, in a home of its own, and lets it save itself as an image.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${BUILD_DIR:-build/release}/bin/vantrel")
out=$(realpath "${1:-docs/vantrel-window.png}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$(dirname "$out")"
# The folder list opens where the program starts: the fresh home, not this checkout.
cd "$home"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  VANTREL_SCREENSHOT="$out" timeout 60 "$program" > /dev/null 2>&1
file "$out"
