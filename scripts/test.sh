#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Vantrel needs, builds it and runs every test: Linux, then Windows under Wine.
# VANTREL_PRESET (default release) names the workflow preset of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset=${VANTREL_PRESET:-release}
# Configure, build, test. The tests bring their own temporary HOME and XDG folders; the
# window runs offscreen (the test presets say so).
cmake --workflow --preset "$preset"

# The same core built for Windows, its tests under wine64. Once per run: a sanitizer
# build has nothing to add there.
case "$preset" in
  release | debug) bash scripts/test-windows.sh ;;
esac
