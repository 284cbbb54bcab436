#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder $1 into a temporary prefix and checks the installed layout:
# every file in its place and nothing else in bin/, the desktop entry and metadata
# valid, the programs run from there, and the shortcut the window writes at start valid.
set -euo pipefail
build=$1
id=$2

stage=$(mktemp -d /tmp/vantrel-stage-XXXXXX)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" > /dev/null
cd "$stage/usr"

expected=(
  bin/vantrel bin/vantrel-scan libexec/vantrel/vantrel-batch
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/vantrel.1.gz share/man/man1/vantrel-scan.1.gz
  share/doc/vantrel/copyright share/doc/vantrel/changelog.Debian.gz
)
for size in 16 24 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x$size/apps/$id.png"
  expected+=("$png")
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a ${size}x$size PNG"
done
for f in "${expected[@]}"; do [ -f "$f" ] || fail "$f is not installed"; done
for f in bin/vantrel bin/vantrel-scan libexec/vantrel/vantrel-batch; do
  [ -x "$f" ] || fail "$f is not executable"
done
# Exactly the listed files, nothing more (no tests, no build tools, no icon in bin/).
actual=$(find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ: $(diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"

desktop-file-validate "share/applications/$id.desktop"
appstreamcli validate --no-net "share/metainfo/$id.metainfo.xml"
for page in vantrel vantrel-scan; do
  zcat "share/man/man1/$page.1.gz" | grep -q '^\.TH "\?'"$page" || fail "$page.1 has no title"
done

bin/vantrel-scan --version | grep -qx "vantrel-scan [0-9.]*" || fail "vantrel-scan --version"

# The window from the installed folder, in a home of its own: it must run for five
# seconds and leave a valid shortcut that names the installed icon.
home="$stage/home"
mkdir -p "$home/Desktop"
rc=0
env -i PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$stage" QT_QPA_PLATFORM=offscreen LANG=C \
  timeout 5 bin/vantrel > "$stage/window.log" 2>&1 || rc=$?
[ "$rc" = 124 ] || { cat "$stage/window.log" >&2; fail "the installed window ended early with $rc"; }
shortcut="$home/Desktop/Vantrel.desktop"
[ -f "$shortcut" ] || fail "no shortcut on the desktop"
desktop-file-validate "$shortcut"
grep -qx "Icon=$stage/usr/share/icons/hicolor/256x256/apps/$id.png" "$shortcut" || fail "shortcut icon: $(grep ^Icon= "$shortcut")"
grep -qx "Exec=\"$stage/usr/bin/vantrel\"" "$shortcut" || fail "shortcut exec: $(grep ^Exec= "$shortcut")"
echo "installed layout OK"
