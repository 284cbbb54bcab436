// SPDX-License-Identifier: GPL-3.0-or-later
// The search's process-wide stop request, clear while a test runs and clear again
// when it ends, so a test that presses Stop never stops the next one's walk.
#pragma once

#include "search/junk_search.h"

namespace testsupport {

class ScopedStopRequest
{
public:
    ScopedStopRequest() { search::StopRequested = false; }
    ~ScopedStopRequest() { search::StopRequested = false; }

    ScopedStopRequest(const ScopedStopRequest&) = delete;
    ScopedStopRequest& operator=(const ScopedStopRequest&) = delete;
};

} // namespace testsupport
