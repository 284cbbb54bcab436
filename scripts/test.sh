#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Vantrel needs, builds it and runs every test: Linux, then Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh

# The tests bring their own temporary HOME and XDG folders; the window runs offscreen.
export QT_QPA_PLATFORM=offscreen
# Sanitizer settings matter only for a sanitizer build; the window tests set their own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/testsupport/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600

# The same core built for Windows, its tests under wine64. Once per run: a sanitizer
# build (VANTREL_SANITIZE=ON) has nothing to add there.
if [ "${VANTREL_SANITIZE:-OFF}" != ON ]; then
  bash scripts/test-windows.sh
fi
