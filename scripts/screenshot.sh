#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures of the window: starts the built program offscreen, in a
# home of its own, on a screen of SCREEN pixels (default 1280x800) at a scale of SCALE
# (default 1), and lets it save itself as an image (default docs/vantrel-window.png).
#   scripts/screenshot.sh                                   # the window as designed
#   SCALE=2 scripts/screenshot.sh docs/vantrel-window-scaled.png   # a small, scaled screen
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${BUILD_DIR:-build/release}/bin/vantrel")
out=$(realpath "${1:-docs/vantrel-window.png}")
screen=${SCREEN:-1280x800}
scale=${SCALE:-1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$(dirname "$out")"
printf '{"screens": [{"name": "shot", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
  "${screen%x*}" "${screen#*x}" > "$home/screen.json"
# The folder list opens where the program starts: the fresh home, not this checkout.
cd "$home"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 \
  QT_QPA_PLATFORM="offscreen:configfile=$home/screen.json" QT_SCALE_FACTOR="$scale" \
  VANTREL_SCREENSHOT="$out" timeout 60 "$program" > /dev/null 2>&1
file "$out"
