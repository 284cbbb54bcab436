# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that show Windows programs' windows: start_xvfb DIR starts an
# Xvfb server of the caller's own (its number picked by Xvfb, its log in DIR), sets
# VANTREL_WINE_DISPLAY to it for testsupport/wine-run.sh and xvfb_pid for stop_xvfb.
xvfb_pid=""

start_xvfb() {
  local dir=$1
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; return 1; }
  VANTREL_WINE_DISPLAY=":$(head -n1 "$dir/display")"
  export VANTREL_WINE_DISPLAY
}

stop_xvfb() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
