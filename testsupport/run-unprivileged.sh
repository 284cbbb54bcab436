#!/usr/bin/env bash
# Runs a test program as an unprivileged user (nobody) when the tests run as root,
# where every permission check would pass. The program is copied to a folder that
# user can reach; it brings its own temporary HOME and XDG folders.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
dir=$(mktemp -d /tmp/vantrel-unprivileged-XXXXXX)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$program" "$dir/"
cd "$dir"
# Chromium's sandbox is no part of these tests.
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$dir" QTWEBENGINE_DISABLE_SANDBOX=1 "$dir/$(basename "$program")" "$@"
