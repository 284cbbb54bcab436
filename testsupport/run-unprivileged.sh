#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an unprivileged user (nobody) when the tests run as root,
# where every permission check would pass. The program is copied to a folder that
# user can reach; it brings its own temporary HOME and XDG folders. Exits 77 (a
# skip) with the reason when this machine cannot give such a user.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
if ! why=$(setpriv --reuid=65534 --regid=65534 --clear-groups true 2>&1); then
  echo "SKIP: cannot run as the unprivileged user nobody here: ${why:-setpriv failed}"
  exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-unprivileged-XXXXXX")
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$program" "$dir/"
# The batch runner the program starts from beside itself comes along.
if [ -e "$(dirname "$program")/vantrel-batch" ]; then
  cp "$(dirname "$program")/vantrel-batch" "$dir/"
fi
cd "$dir"
# Chromium's sandbox is no part of these tests.
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$dir" QTWEBENGINE_DISABLE_SANDBOX=1 "$dir/$(basename "$program")" "$@"
