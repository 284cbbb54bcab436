#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering rules of HACKING.md, checked: only host/ talks to the operating system,
# nothing outside host/ includes a system's host, host/ includes no higher layer, and
# the window's logic (app/) knows no toolkit and no front end, and neither window includes
# the other.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
# Prints the offending lines under a heading and marks the run failed when `lines` is not empty.
report() {
  local rule=$1 lines=$2
  if [ -n "$lines" ]; then
    echo "layering: $rule" >&2
    echo "$lines" >&2
    status=1
  fi
}

report "system headers outside host/ (tests may use them)" \
  "$(grep -rln --include='*.cpp' --include='*.h' --exclude-dir=tests 'unistd.h\|<sys/\|fcntl.h\|windows.h' cleanup search locale app)"
report "a system's host included outside host/" \
  "$(grep -rn --include='*.cpp' --include='*.h' 'host/linux\|host/windows' cleanup search locale integration app window win32 cli)"
report "host/ includes a higher layer" \
  "$(grep -rn --include='*.cpp' --include='*.h' '#include "\(search\|cleanup\|locale\|integration\|app\|window\|cli\)/' host \
      | grep -v '^host/linux/batch_runner/tests/[^:]*:[0-9]*:#include "cleanup/system_batch.h"')"

report "app/ includes Qt, a window or the command line" \
  "$(grep -rn --include='*.cpp' --include='*.h' '#include *<Q\|#include *<qt\|#include "\(window\|win32\|cli\)/' app)"
report "one window includes the other" \
  "$(grep -rn --include='*.cpp' --include='*.h' '#include "win32/' window; grep -rn --include='*.cpp' --include='*.h' '#include *<Q\|#include "window/' win32)"

[ "$status" = 0 ] && echo "layering: clean"
exit "$status"
