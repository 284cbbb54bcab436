// SPDX-License-Identifier: GPL-3.0-or-later
// The interface font the settings report when none is stored: fontconfig's choice.
#pragma once

#include <optional>
#include <string>

namespace host::linux_host {

// The family fontconfig chooses for simplified Chinese, when it has one that covers it.
std::optional<std::string> EastAsianFontFamily();

} // namespace host::linux_host
