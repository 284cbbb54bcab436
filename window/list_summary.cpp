// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/list_summary.h"

#include <QLocale>

#include "host/host.h"
#include "locale/language.h"

namespace {

// Counts and sizes read the same in every table: grouped digits, and units of 1,024
// named as such (KiB, MiB).
const QLocale& NumberLocale()
{
    // Built once, on first use, and fixed to US English so that counts and sizes look the same
    // whatever the user's language is.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString Count(std::uint64_t n)
{
    // Groups the digits with commas, so 1234567 reads "1,234,567".
    return NumberLocale().toString(static_cast<qulonglong>(n));
}

QString Template(host::Host& host, int offset)
{
    // lang::Text returns UTF-8 bytes, and they are converted with their full length.
    const std::string text = lang::Text(host, offset);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString SizeText(std::uint64_t bytes)
{
    // IEC units with one decimal: 1024 bytes reads "1.0 KiB" and 5000 bytes reads "4.9 KiB".
    return NumberLocale().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat);
}

QString SearchingSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes)
{
    // Only a count of exactly 1 picks the singular template. Zero and every larger count use the
    // plural one.
    const int offset = files == 1 ? lang::text::SearchingSummaryOne : lang::text::SearchingSummary;
    return Template(host, offset).arg(Count(files), SizeText(bytes));
}

QString SearchedSummary(host::Host& host, std::uint64_t files, std::uint64_t bytes, double seconds)
{
    const int offset = files == 1 ? lang::text::SearchedSummaryOne : lang::text::SearchedSummary;
    // The seconds are shown with one decimal place, so 12 reads "12.0".
    return Template(host, offset)
        .arg(Count(files), SizeText(bytes), NumberLocale().toString(seconds, 'f', 1));
}

QString DeletingSummary(host::Host& host, std::uint64_t done, std::uint64_t total)
{
    return Template(host, lang::text::DeletingSummary).arg(Count(done), Count(total));
}

QString DeletedSummary(host::Host& host, std::uint64_t removed, std::uint64_t resisted, std::uint64_t freed)
{
    return Template(host, lang::text::DeletedSummary).arg(Count(removed), Count(resisted), SizeText(freed));
}
