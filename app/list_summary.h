// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the status bar's right-hand summary: what a search found and how big
// it is, and how far a delete pass has got, in the current language.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {
class Host;
}

namespace app {

// The template's %1, %2, ... replaced by `args`.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> args);
// A count with its digits grouped: "1,234".
std::string CountText(std::uint64_t n);
// A file size for people: "512 bytes", "56.3 MiB".
std::string SizeText(std::uint64_t bytes);
// Seconds to one decimal, a half rounded up: "12.5".
std::string SecondsText(double seconds);

std::string SearchingSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes);
std::string SearchedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds);
// A search ended by Stop: the same counts as SearchedSummary, in words that say it stopped.
std::string StoppedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds);
// The ticked rows and the size of the files they name.
std::string TickedSummary(host::Host& host, std::uint64_t rows, std::uint64_t bytes);
std::string DeletingSummary(host::Host& host, std::uint64_t done, std::uint64_t total);
std::string DeletedSummary(
    host::Host& host, std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed);
// After a pass that moved its files into the trash: nothing was freed.
std::string TrashedSummary(host::Host& host, std::uint64_t moved, std::uint64_t resisted);
// What the Clear System batch removed, and what it would remove.
std::string ClearedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes);
std::string PreviewSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes);

} // namespace app
