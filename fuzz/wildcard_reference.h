// SPDX-License-Identifier: GPL-3.0-or-later
// A slow, plain wildcard matcher written straight from the documented rules, for the
// fuzzer to hold the real matcher to.
#pragma once

#include <string_view>

namespace fuzz {

bool ReferenceMatches(std::string_view pattern, std::string_view name);

} // namespace fuzz
