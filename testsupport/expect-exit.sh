#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program and passes only when it ends with the expected exit status AND its
# output (standard output and error together) holds the expected text. CTest's
# PASS_REGULAR_EXPRESSION looks at the output alone and ignores the status.
#   expect-exit.sh STATUS TEXT PROGRAM [ARGUMENT...]
set -uo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 STATUS TEXT PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
expected=$1
text=$2
shift 2

output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"

failed=0
if [ "$status" -ne "$expected" ]; then
  echo "expect-exit: '$*' ended with status $status, not $expected" >&2
  failed=1
fi
case $output in
  *"$text"*) ;;
  *)
    echo "expect-exit: the output of '$*' does not hold: $text" >&2
    failed=1
    ;;
esac
exit "$failed"
