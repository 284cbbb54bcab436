// SPDX-License-Identifier: GPL-3.0-or-later
#include "integration/shipped_strip.h"

#include <optional>
#include <string>

namespace integration {

namespace {

constexpr std::string_view kName = "Vantrel";
// Index of the "en" strip, checked by the static_assert; it is the strip given for any other
// language.
constexpr std::size_t kEnglish = 1;

// ASCII only; other bytes, including those of multibyte characters, pass unchanged.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Either case counts; -1 marks a character that is no hex digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// `text` with its %XX escapes decoded and its letters in lower case; a stray % stays.
std::string DecodedLower(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size ensures both digits exist, so "%4" at the end stays as it is; a decoded
        // byte is lowered too, as "%4A" gives "j".
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += LowerAscii(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded += LowerAscii(text[i]);
        }
    }
    return decoded;
}

// The value of the first L parameter of the query (between "?" and "#"), as the page's
// own script finds it.
std::optional<std::string> LanguageParameter(std::string_view address)
{
    // Example: "x?a=1&L=TW#top" gives "tw"; "l=" matches too, an item "L" with no "=" is skipped,
    // and no "?" or no L item gives nothing.
    const std::size_t question = address.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    std::string_view query = address.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        if (item.size() >= 2 && LowerAscii(item[0]) == 'l' && item[1] == '=')
            return DecodedLower(item.substr(2));
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace

const std::array<ShippedStrip, 4>& ShippedStrips()
{
    static constexpr std::array<ShippedStrip, 4> kStrips{{
        {"cn", kName, "快速找出并清除垃圾文件，释放磁盘空间。"},
        {"en", kName, "Finds and removes junk files to free up disk space."},
        {"tw", kName, "快速找出並清除垃圾檔案，釋放磁碟空間。"},
        {"jp", kName, "不要なファイルを見つけて削除し、ディスクの空き容量を増やします。"},
    }};
    static_assert(kStrips[kEnglish].language == "en");
    return kStrips;
}

// No L, or a language not in the table such as "de", gets the English strip; an empty optional
// never equals a language.
ShippedStrip ShippedStripFor(std::string_view address)
{
    const std::optional<std::string> language = LanguageParameter(address);
    for (const ShippedStrip& strip : ShippedStrips()) {
        if (language == strip.language)
            return strip;
    }
    return ShippedStrips()[kEnglish];
}

} // namespace integration
