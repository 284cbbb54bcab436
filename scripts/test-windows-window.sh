#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the Windows window as a user would: starts vantrel.exe under wine64 on an Xvfb
# display in a temporary tree, clicks Search and then Delete All with xdotool, and checks
# that the junk is gone, the rest is left, and the window was drawn (screenshots in
# $VANTREL_SHOTS, default build-windows/window-shots). Then once more with the Chinese and
# the Japanese table stored, for their screenshots.
#   test-windows-window.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${1:-${WINDOWS_BUILD_DIR:-build-windows}}")
program="$build/bin/vantrel.exe"
shots=${VANTREL_SHOTS:-$build/window-shots}
[ -f "$program" ] || { echo "no $program: build the windows-cross preset first" >&2; exit 1; }
mkdir -p "$shots"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-window.XXXXXX")
export VANTREL_WINE_DIR="$work/wine"
. testsupport/xvfb.sh
finish() {
  testsupport/wine-run.sh --stop
  stop_xvfb
  rm -rf "$work"
}
trap finish EXIT
start_xvfb "$work"
export DISPLAY=$VANTREL_WINE_DISPLAY # xdotool's and xwd's

fail() {
  echo "window stage: $*" >&2
  exit 1
}

# Waits up to `seconds` for `condition` (a command) to hold.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

window_id() { xdotool search --name '^Vantrel' 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_id)" ]; }

# Clicks the client point x,y of the window (Wine without a window manager: the X
# window is the client area).
click() { xdotool mousemove --window "$(window_id)" "$1" "$2" click 1 2>/dev/null; }

shot() { xwd -id "$(window_id)" -silent | convert xwd:- "$shots/$1.png"; }

# The number of colours in a screenshot: a drawn window has many, an empty screen one.
colours() { convert "$shots/$1.png" -format '%k' info:; }

start_window() {
  (cd "$work/tree" && exec "$root/testsupport/wine-run.sh" "$program") >"$work/window.log" 2>&1 &
  wait_for 90 has_window || fail "the window did not open"
  sleep 2 # the first paint
}

stop_window() {
  xdotool key --window "$(window_id)" alt+F4 2>/dev/null || true
  wait_for 20 bash -c "! xdotool search --name '^Vantrel' >/dev/null 2>&1" || testsupport/wine-run.sh --stop
}

mkdir -p "$work/tree/sub"
echo junk >"$work/tree/a.tmp"
echo junk >"$work/tree/sub/b.~x"
echo keep >"$work/tree/keep.txt"
testsupport/wine-run.sh wineboot --init >/dev/null 2>&1 || true

start_window
shot start
[ "$(colours start)" -gt 8 ] || fail "the window shows nothing"
click 313 26 # Search
sleep 3 # a few files: the search has long ended
shot searched
click 602 26 # Delete All
gone() { [ ! -e "$work/tree/a.tmp" ] && [ ! -e "$work/tree/sub/b.~x" ]; }
wait_for 30 gone || fail "Delete All left the junk"
[ -e "$work/tree/keep.txt" ] || fail "Delete All removed a file that was not listed"
shot deleted
stop_window

# The stored language: Chinese and Japanese captions, drawn in the East Asian font.
for base in 10000 40000; do
  testsupport/wine-run.sh reg add 'HKLM\SOFTWARE\Microsoft\IEX' /v BeginStr /d "$base" /f >/dev/null 2>&1 ||
    fail "could not store the language $base"
  start_window
  shot "language-$base"
  stop_window
done
echo "window stage: searched, deleted, switched language; screenshots in $shots"
