// SPDX-License-Identifier: GPL-3.0-or-later
// A count of the times the machine registry went on without the settings because another
// program held them, so that a front end can say that they were not read or saved.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {

namespace detail {
inline std::atomic<std::uint64_t>& SettingsInUseCounter()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}
} // namespace detail

// How often, since the program started, a read or a write of the machine registry gave up
// because another program held the settings: the read then answered as if the value were
// missing, the write failed.
inline std::uint64_t TimesSettingsWereInUse()
{
    return detail::SettingsInUseCounter().load();
}

// Called by a system's registry each time it gives up waiting for the settings.
inline void CountSettingsInUse()
{
    ++detail::SettingsInUseCounter();
}

} // namespace host
