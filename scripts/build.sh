#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Vantrel. BUILD_DIR, BUILD_TYPE, VANTREL_WERROR and
# VANTREL_SANITIZE choose the flavour.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DVANTREL_WERROR="${VANTREL_WERROR:-OFF}" \
  -DVANTREL_SANITIZE="${VANTREL_SANITIZE:-OFF}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
