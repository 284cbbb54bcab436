// SPDX-License-Identifier: GPL-3.0-or-later
// Counts and sizes read the same in every table: digits grouped by threes with commas,
// one decimal with a point, units of 1,024 named as such (KiB, MiB).
#include "app/list_summary.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "host/host.h"
#include "locale/language.h"

namespace app {
namespace {

// `tenths` as a number with one decimal: 12345 reads "1,234.5".
std::string TenthsText(std::uint64_t tenths)
{
    // The whole part goes through CountText and the last digit follows the point: 12345 gives
    // "1,234" then ".5", and 7 gives "0.7".
    return CountText(tenths / 10) + '.' + static_cast<char>('0' + tenths % 10);
}

} // namespace

// In one pass, so that an argument that holds a percent sign is never read as a placeholder.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> args)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // Only one digit is read, so "%10" is %1 then a literal 0, and a placeholder past the last
        // argument stays as written; with {"3", "7"}, "%1 of %2" gives "3 of 7".
        if (pattern[i] == '%' && next >= '1' && index < args.size()) {
            out += *(args.begin() + index);
            // Skips the digit; the argument's text is not scanned again.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string CountText(std::uint64_t n)
{
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that leaves a multiple of three after it: in "1234567",
        // before index 1 and index 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string SizeText(std::uint64_t bytes)
{
    static constexpr std::array<const char*, 6> kUnits{"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    std::size_t power = 0;
    // Stopping at six keeps every shift at 60 bits or less. For 1536 bytes, 1536 >> 10 is 1 and
    // 1536 >> 20 is 0, so power is 1.
    while (power < kUnits.size() && bytes >> (10 * (power + 1)) != 0)
        ++power;
    // Fewer than 1,024 bytes stay in bytes, with no decimal.
    if (power == 0)
        return CountText(bytes) + " bytes";
    // Tenths of the unit, the remainder's half rounded up, without leaving integers.
    const std::uint64_t unit = std::uint64_t{1} << (10 * power);
    // 1536 bytes: 1 * 10 plus (5120 + 512) / 1024 = 5 gives 15 tenths, "1.5 KiB". The unit is
    // chosen before rounding, so 1,048,575 bytes reads "1,024.0 KiB".
    const std::uint64_t tenths = bytes / unit * 10 + (bytes % unit * 10 + unit / 2) / unit;
    return TenthsText(tenths) + ' ' + kUnits[power - 1];
}

std::string SecondsText(double seconds)
{
    // Zero, negatives and NaN, for which the comparison fails, all read "0.0".
    if (!(seconds > 0))
        return "0.0";
    // The exact value decides, not its product with ten rounded: a half rounds up.
    double tenths = std::floor(seconds * 10);
    // fma forms seconds * 10 - tenths with one rounding, so a product that rounded up to a whole
    // number drops back here.
    if (std::fma(seconds, 10, -tenths) < 0)
        tenths -= 1;
    // 12.25 gives 122.5, which is not below 122 + 0.5, so tenths becomes 123: "12.3".
    if (std::fma(seconds, 10, -(tenths + 0.5)) >= 0)
        tenths += 1;
    return TenthsText(static_cast<std::uint64_t>(tenths));
}

std::string SearchingSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes)
{
    // Only exactly one file takes the singular text; zero takes the plural.
    const int offset = files == 1 ? lang::text::SearchingSummaryOne : lang::text::SearchingSummary;
    return Fill(lang::Text(host, offset), {CountText(files), SizeText(bytes)});
}

std::string SearchedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds)
{
    const int offset = files == 1 ? lang::text::SearchedSummaryOne : lang::text::SearchedSummary;
    // %1 is the count, %2 the size and %3 the seconds.
    return Fill(lang::Text(host, offset), {CountText(files), SizeText(bytes), SecondsText(seconds)});
}

std::string StoppedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds)
{
    const int offset = files == 1 ? lang::text::StoppedSummaryOne : lang::text::StoppedSummary;
    return Fill(lang::Text(host, offset), {CountText(files), SizeText(bytes), SecondsText(seconds)});
}

std::string TickedSummary(host::Host& host, std::uint64_t rows, std::uint64_t bytes)
{
    return Fill(lang::Text(host, lang::text::TickedSummary), {CountText(rows), SizeText(bytes)});
}

std::string DeletingSummary(host::Host& host, std::uint64_t done, std::uint64_t total)
{
    return Fill(lang::Text(host, lang::text::DeletingSummary), {CountText(done), CountText(total)});
}

std::string DeletedSummary(
    host::Host& host, std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed)
{
    return Fill(lang::Text(host, lang::text::DeletedSummary),
        {CountText(removed), CountText(resisted), SizeText(freed)});
}

std::string TrashedSummary(host::Host& host, std::uint64_t moved, std::uint64_t resisted)
{
    return Fill(lang::Text(host, lang::text::TrashedSummary), {CountText(moved), CountText(resisted)});
}

std::string ClearedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes)
{
    const int offset = files == 1 ? lang::text::ClearedSummaryOne : lang::text::ClearedSummary;
    return Fill(lang::Text(host, offset), {CountText(files), SizeText(bytes)});
}

std::string PreviewSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes)
{
    const int offset = files == 1 ? lang::text::PreviewSummaryOne : lang::text::PreviewSummary;
    return Fill(lang::Text(host, offset), {CountText(files), SizeText(bytes)});
}

} // namespace app
