#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package $1 (default: the one scripts/package.sh made) into a
# throwaway Debian 12 root with apt, then starts vantrel-scan, the batch runner and the
# window (offscreen, it must stay up five seconds) from the installed paths.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(realpath "${1:-$(ls "${BUILD_DIR:-build-package}"/vantrel_*.deb)}")
# The mirror this machine's apt uses.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list)

root=$(mktemp -d /var/tmp/vantrel-bookworm-XXXXXX)
trap 'rm -rf --one-file-system "$root"' EXIT
echo "debootstrap bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.log" 2>&1 || { tail -n 30 "$root.log"; exit 1; }
rm -f "$root.log"
cp "$deb" "$root/tmp/"

# The checks run in a mount namespace of their own: /proc, /dev and /sys go with it.
unshare --mount --propagation private sh -eu -c '
root=$1 deb=$2
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t sysfs sys "$root/sys"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$deb" > "$root/tmp/apt.log" 2>&1 \
  || { tail -n 30 "$root/tmp/apt.log"; exit 1; }
chroot "$root" sh -eu -c "
  vantrel-scan --version
  test -x /usr/libexec/vantrel/vantrel-batch
  if /usr/libexec/vantrel/vantrel-batch --help 2>/dev/null; then exit 1; fi
  man -w vantrel-scan > /dev/null 2>&1 || test -f /usr/share/man/man1/vantrel-scan.1.gz
  mkdir -p /root/Desktop
  rc=0
  QT_QPA_PLATFORM=offscreen HOME=/root timeout 5 vantrel > /tmp/window.log 2>&1 || rc=\$?
  if [ \$rc != 124 ]; then cat /tmp/window.log; echo \"the window ended early with \$rc\"; exit 1; fi
  test -f /root/Desktop/Vantrel.desktop
  grep -qx Exec=\\\"/usr/bin/vantrel\\\" /root/Desktop/Vantrel.desktop
  grep -qx Icon=/usr/share/icons/hicolor/256x256/apps/io.github.vantrel.Vantrel.png /root/Desktop/Vantrel.desktop
"
' sh "$root" "$(basename "$deb")"
echo "package installs and runs in a clean Debian 12: OK"
