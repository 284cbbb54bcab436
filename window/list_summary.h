// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the status bar's right-hand summary: what a search found and how big
// it is, and how far a delete pass has got, in the current language.
#pragma once

#include <QString>

#include <cstdint>

namespace host {
class Host;
}

// A file size for people: "512 bytes", "56.3 MiB".
QString SizeText(std::uint64_t bytes);

QString SearchingSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes);
QString SearchedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds);
QString DeletingSummary(host::Host& host, std::uint64_t done, std::uint64_t total);
QString DeletedSummary(host::Host& host, std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed);
