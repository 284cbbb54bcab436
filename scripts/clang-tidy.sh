#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (the checks in .clang-tidy) over every project translation unit of a
# built Linux build folder, in parallel, and fails on any warning.
#
#   scripts/clang-tidy.sh [BUILD_DIR [FOLDER...]]
#
# BUILD_DIR (default: $BUILD_DIR, else build/release/) must have been built, so that the
# generated headers exist (moc, uic, the version header, the string table). FOLDERs
# limit the run to sources under them, e.g. `scripts/clang-tidy.sh build host/linux/walk`.
#
# What it reads: the sources of compile_commands.json under the source tree, less the
# build folders' generated ones, plus the fuzzers' sources (fuzz/ builds only with Clang,
# so they borrow the flags of the host file they drive). The Windows-only sources
# (host/windows/, testsupport/windows/) cannot be checked from a Linux build: they need
# <windows.h> and MinGW's headers.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd -P) # as CMake writes it into the compile database

build=${1:-${BUILD_DIR:-build/release}}
shift || true
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy: no $build/compile_commands.json; configure and build first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The project's translation units, into a compile database of their own. GCC writes the
# commands; -Wno-unknown-warning-option lets Clang pass over the warnings only GCC knows.
python3 - "$src" "$(realpath "$build")" "$work" "$@" <<'EOF'
import json, os, sys

source, build, work, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
with open(os.path.join(build, "compile_commands.json")) as f:
    database = json.load(f)

def path_of(entry):
    return os.path.normpath(os.path.join(entry["directory"], entry["file"]))

def ours(path):
    inside = path.startswith(source + os.sep) and not path.startswith(build + os.sep)
    relative = os.path.relpath(path, source)
    generated = relative.split(os.sep)[0].startswith("build")
    wanted = not folders or any(relative.startswith(os.path.normpath(f) + os.sep) for f in folders)
    return inside and not generated and wanted

entries = [dict(e, file=path_of(e)) for e in database if ours(path_of(e))]

# The fuzzers' harnesses take the flags of the host source they drive.
lender = {e["file"]: e for e in database}.get(os.path.join(source, "host/linux/settings/registry_hive.cpp"))
fuzz = os.path.join(source, "fuzz")
if lender is not None:
    for name in sorted(os.listdir(fuzz)):
        path = os.path.join(fuzz, name)
        if name.endswith(".cpp") and ours(path):
            command = lender["command"].replace(lender["file"], path)
            entries.append(dict(lender, file=path, command=command, output=name + ".o"))

with open(os.path.join(work, "compile_commands.json"), "w") as f:
    json.dump(entries, f)
with open(os.path.join(work, "files"), "w") as f:
    f.write("".join(e["file"] + "\0" for e in entries))
EOF

# The project's headers, as in .clang-tidy, but only inside the source tree: a build
# folder inside it (build/window/window/version.h, the autogen folders) is left out.
folders='(resources|host|search|locale|cleanup|integration|window|cli|testsupport|bench|fuzz|app)'
headers="^$(printf '%s' "$src" | sed 's/[].[^$*+?(){}|\\]/\\&/g')/$folders/.*\.h\$"

count=$(tr -cd '\0' <"$work/files" | wc -c)
echo "clang-tidy: $count translation units, $(nproc) at a time"

# Each file's findings are printed whole, after its run, so parallel runs do not mix.
status=0
xargs -0 -P "$(nproc)" -n 1 sh -c '
  out=$(clang-tidy -p "$0" --quiet --header-filter="$1" --extra-arg=-Wno-unknown-warning-option "$2" 2>&1) \
    && exit 0
  printf "%s\n" "$out"
  exit 1' "$work" "$headers" <"$work/files" || status=1

if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: clean"
