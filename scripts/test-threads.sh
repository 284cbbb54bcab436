#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests of the threads below the window (the walk, its readers, its size
# reader, the search) and of the event pump's ticker (on Qt Core alone) under
# ThreadSanitizer in a debug build, where the thread and lock assertions are active,
# and runs them; any report fails. The window's tests stay out: Qt's libraries are not
# built for ThreadSanitizer. The `threads` preset holds the flags, the targets and the
# tests it runs (into build/threads).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset threads
