// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file stayed listed, in the current language, as its row shows it.
#pragma once

#include <string>

#include "host/host.h"

namespace cleanup {

// The reason for a refused removal; empty text for one that was not refused.
std::string RefusalText(host::Host& host, const host::Removal& removal);

} // namespace cleanup
