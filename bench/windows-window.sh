#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Search in the native Windows window under wine64 on an Xvfb display: a tree of
# DIRS folders with FILES junk files in all (default 60 and 5523), listed in the shown
# window's virtual result list. Prints each run and the median, minimum and maximum.
#   bench/windows-window.sh [BUILD_DIR] [--dirs N] [--files N] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
dirs=60 files=5523 runs=5
while [ $# -gt 0 ]; do
  case $1 in
    --dirs) dirs=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) build=$(realpath -m "$1"); shift ;;
  esac
done
program="$build/bin/vantrel-window-bench.exe"
[ -f "$program" ] || { echo "no $program: build the windows-cross preset first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-window-bench.XXXXXX")
export VANTREL_WINE_DIR="$work/wine"
. testsupport/xvfb.sh
finish() {
  "$root/testsupport/wine-run.sh" --stop
  stop_xvfb
  rm -rf "$work"
}
trap finish EXIT
start_xvfb "$work"

# FILES junk files (*.~tmp: the default mask *.~* lists each once) spread over DIRS folders.
python3 - "$work/tree" "$dirs" "$files" <<'PY'
import os, sys
root, dirs, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(dirs):
    os.makedirs(os.path.join(root, f"d{d:03}"), exist_ok=True)
for f in range(files):
    with open(os.path.join(root, f"d{f % dirs:03}", f"junk{f:05}.~tmp"), "w") as out:
        out.write("x")
PY
echo "tree: $dirs folders, $files junk files"
cd "$work/tree"
"$root/testsupport/wine-run.sh" "$program" --runs "$runs" --expect "$files"
