#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Vantrel with a preset of CMakePresets.json (VANTREL_PRESET,
# default release, into build/<preset>): the presets hold every flag.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${VANTREL_PRESET:-release}
cmake --preset "$preset"
cmake --build --preset "$preset"
