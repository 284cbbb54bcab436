#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests of the threads below the window (the walk, its readers, its size
# reader, the search) and of the event pump's ticker (on Qt Core alone) under
# ThreadSanitizer in a debug build, where the thread and lock assertions are active,
# and runs them; any report fails. The window's tests stay out: Qt's libraries are not
# built for ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-tsan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON \
  -DVANTREL_SANITIZE=thread
cmake --build "$BUILD_DIR" -j "$(nproc)" --target host_tests search_tests event_pump_tests

export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600 -L '^(host_tests|search_tests|event_pump_tests)$'
