// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup in the string table generated from strings.rc.
#include "resources/resources.h"

#include <algorithm>
#include <iterator>

namespace resources {
namespace {

struct Entry
{
    int id;
    std::string_view text;
};

constexpr Entry kEntries[] = {
#include "string_table.inc"
};

static_assert(std::ranges::is_sorted(kEntries, {}, &Entry::id), "the generator emits rows sorted by id");

} // namespace

std::string_view FindString(int id)
{
    const auto* found = std::ranges::lower_bound(kEntries, id, {}, &Entry::id);
    return found != std::end(kEntries) && found->id == id ? found->text : std::string_view();
}

} // namespace resources
