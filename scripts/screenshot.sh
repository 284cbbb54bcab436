#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's picture of the window (docs/vantrel-window.png): starts the built
# program offscreen, in a home of its own, and lets it save itself as an image.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${BUILD_DIR:-build}/bin/vantrel
out=${1:-docs/vantrel-window.png}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$(dirname "$out")"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  VANTREL_SCREENSHOT="$(realpath "$out")" timeout 60 "$program" > /dev/null 2>&1
file "$out"
