#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses with Clang and runs each one for SECONDS (default 60)
# from its seed corpus in fuzz/corpus/. New inputs collect in $BUILD_DIR/corpus/, a
# failing input lands in $BUILD_DIR/findings/; any finding makes the script fail.
#   bash fuzz/run.sh [SECONDS]        FUZZERS="wildcard batch_line" picks some
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${BUILD_DIR:-build-fuzz}
read -r -a fuzzers <<<"${FUZZERS:-wildcard batch_line registry_hive}"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j2 --target vantrel_fuzzers

mkdir -p "$build/findings" "$build/logs"
for name in "${fuzzers[@]}"; do
  case "$name" in
    wildcard) max_len=256 ;; # file names are at most 255 bytes
    batch_line) max_len=1024 ;;
    *) max_len=8192 ;;
  esac
  work="$build/corpus/$name"
  log="$build/logs/$name.log"
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout=60 -max_len="$max_len" -print_final_stats=1
    -artifact_prefix="$build/findings/$name-")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  echo "== fuzz $name for ${seconds}s =="
  if ! "$build/bin/${name}_fuzzer" "${options[@]}" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo
    echo "fuzz $name: FINDING (input in $build/findings/, log $log)" >&2
    exit 1
  fi
  echo "$name: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*') inputs, clean"
done
