// SPDX-License-Identifier: GPL-3.0-or-later
// The program's string resources: the language tables, looked up by id.
#pragma once

#include <string_view>

namespace resources {

// The string with this id, or empty text when there is none.
std::string_view FindString(int id);

} // namespace resources
