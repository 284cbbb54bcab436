#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's own options, run as a real process in a home of its own: --help and
# --version print and exit 0 before any window, settings or desktop shortcut exist;
# an unknown argument prints the usage to standard error and exits 2, once Qt's own
# options (-platform, -style) have been taken.
#   command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2

home=$(mktemp -d) || { echo "command_line_test: cannot make a temporary folder" >&2; exit 1; }
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime" || exit 1
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
  XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime LANG=C
unset LC_ALL LC_MESSAGES DISPLAY WAYLAND_DISPLAY

failed=0
fail() {
  echo "command_line_test: $*" >&2
  failed=1
}

# Runs the program with the arguments given; leaves status, out and err.
run() {
  "$program" "$@" >"$home/out" 2>"$home/err"
  status=$?
  out=$(cat "$home/out")
  err=$(cat "$home/err")
}

# Nothing but the test's own runtime folder and output files may be in the home.
expect_untouched_home() {
  local left
  left=$(cd "$home" && find . -mindepth 1 ! -path ./runtime ! -name out ! -name err)
  [ -z "$left" ] || fail "'$*' left files behind: $left"
}

for option in --help -h; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option ended with $status"
  case $out in
    "usage: vantrel "*"--version"*) ;;
    *) fail "$option printed: $out" ;;
  esac
  [ -z "$err" ] || fail "$option wrote to standard error: $err"
  expect_untouched_home "$option"
done

for option in --version -v; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option ended with $status"
  [ "$out" = "Vantrel $version" ] || fail "$option printed: $out"
  [ -z "$err" ] || fail "$option wrote to standard error: $err"
  expect_untouched_home "$option"
done

# Qt's options are Qt's: only what they leave is unknown.
run -platform offscreen -style Fusion --bogus
[ "$status" -eq 2 ] || fail "an unknown option ended with $status"
[ -z "$out" ] || fail "an unknown option printed to standard output: $out"
case $err in
  *"vantrel: --bogus: unknown option"*"usage: vantrel "*) ;;
  *) fail "an unknown option said: $err" ;;
esac
[ -z "$(find "$home" -name '*.desktop')" ] || fail "an unknown option wrote the desktop shortcut"

exit "$failed"
