#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under the 64-bit Wine loader in a private prefix, as CMake's
# emulator for the Windows build; without a display, unless VANTREL_WINE_DISPLAY names one
# (an Xvfb server) for programs that make windows:
#   wine-run.sh PROGRAM [ARGUMENT...]    its exit status is the program's
#   wine-run.sh --stop                   ends every process of the prefix (wineserver -k)
# The prefix lives in $VANTREL_WINE_DIR (scripts/test-windows.sh makes a fresh one for
# each run), else in a folder of this user's under $TMPDIR. It is made once, under a lock,
# so that programs started side by side share it. HOME and the XDG folders point into
# that folder too: Wine's recycle bin and menus never reach the user's own.
set -eu
wine=${VANTREL_WINE64:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver64
dir=${VANTREL_WINE_DIR:-${TMPDIR:-/tmp}/vantrel-wine-$(id -u)}
mkdir -p "$dir"
if [ ! -O "$dir" ]; then
  echo "wine-run.sh: $dir belongs to another user" >&2
  exit 125
fi

export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
export XDG_CACHE_HOME="$dir/home/.cache" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${VANTREL_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$VANTREL_WINE_DISPLAY"
fi

if [ "${1:-}" = --stop ]; then
  [ ! -d "$WINEPREFIX" ] || "$wineserver" -k 2>/dev/null || true
  exit 0
fi

(
  flock 9
  if [ ! -f "$dir/ready" ]; then
    mkdir -p "$HOME"
    "$wine" wineboot --init >"$dir/boot.log" 2>&1
    "$wineserver" -w
    touch "$dir/ready"
  fi
) 9>"$dir/lock"
exec "$wine" "$@"
