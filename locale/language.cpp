// SPDX-License-Identifier: GPL-3.0-or-later
// Language choice and switching, the stored choice and the interface font name.
#include "locale/language.h"

#include <cstdint>
#include <limits>

#include "host/error.h"

namespace lang {

int LanguageBase = kEnglishBase;

int DetectLanguageBase(host::Host& host)
{
    // Any language id other than these three falls to English.
    switch (host.systemDefaultLanguageId()) {
    case 2052: // Chinese, PRC
        return kChineseBase;
    case 1028: // Chinese, Taiwan
        return kTraditionalChineseBase;
    case 1041: // Japanese
        return kJapaneseBase;
    default:
        return kEnglishBase;
    }
}

int StrToInt(std::string_view text)
{
    // Every rejection quotes the whole input text, leading spaces included, in the message.
    const auto invalid
        = [&] { return host::Error("'" + std::string(text) + "' is not a valid integer value"); };
    std::size_t i = 0;
    // Only plain spaces are skipped; a tab or any other blank is rejected as a non-digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", is invalid, and so is empty
    // text.
    if (i == text.size())
        throw invalid();

    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw invalid();
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checking after every digit keeps value within 32 bits, so the next multiply by 16 or 10
        // cannot overflow 64 bits; "99999999999999999999" is refused as soon as it passes
        // 0xFFFFFFFF.
        if (value > 0xFFFFFFFFu)
            throw invalid();
    }

    if (hex) {
        // Hexadecimal digits give the 32-bit pattern: "$FFFFFFFF" is -1.
        auto bits = static_cast<std::uint32_t>(value);
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    // A negative decimal may reach one past INT32_MAX: "-2147483648" is 2147483648, within kMax +
    // 1, and is negated in 64 bits before narrowing.
    if (value > kMax + (negative ? 1 : 0))
        throw invalid();
    const auto signedValue = static_cast<std::int64_t>(value);
    return static_cast<int>(negative ? -signedValue : signedValue);
}

std::string ReadMachineString(host::Host& host, std::string_view valueName, std::string_view keyPath)
{
    const auto value = host.readMachineValue(keyPath, valueName);
    // A missing key or value gives empty text rather than an error.
    if (!value)
        return {};
    if (value->type != host::RegistryValue::Type::String)
        throw host::Error("Invalid data type for '" + std::string(valueName) + "'");
    return value->text;
}

void WriteMachineString(
    host::Host& host, std::string_view valueName, std::string_view text, std::string_view keyPath)
{
    // Not being able to store the choice is no error: the next start detects the language again.
    host.writeMachineString(keyPath, valueName, text);
}

std::string Text(host::Host& host, int offset)
{
    // A stored base may be any integer; ids outside int's range hold no string.
    const std::int64_t id = std::int64_t{LanguageBase} + offset;
    // Summing in 64 bits keeps, for example, 2147483647 + 1 from overflowing int; such an id
    // returns empty text without asking the host.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return {};
    return host.loadString(static_cast<int>(id));
}

void ChooseStartLanguage(host::Host& host)
{
    // The detected base is set before the stored text is parsed, so a throw from StrToInt leaves
    // the detected base in place.
    LanguageBase = DetectLanguageBase(host);
    const std::string stored = ReadMachineString(host, kLanguageValue, kLanguageKey);
    // Empty stored text, whether missing or an empty string, keeps the detected base. Any integer
    // the text holds is accepted as a base, even one that is not among the four.
    if (!stored.empty())
        LanguageBase = StrToInt(stored);
}

void StoreLanguage(host::Host& host)
{
    WriteMachineString(host, kLanguageValue, std::to_string(LanguageBase), kLanguageKey);
}

std::string InterfaceFontName(host::Host& host)
{
    std::string name = ReadMachineString(host, kFontValue, kFontKey);
    // Count characters by their first bytes, so the cut never falls inside a UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and do not start a new character.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        // When the 32nd character's first byte is reached, the name is cut just before it.
        // Thirty-one "a" followed by an emoji is cut at byte 31, dropping the whole emoji.
        if (characters++ == kMaxFontNameLength) {
            name.resize(i);
            break;
        }
    }
    return name;
}

} // namespace lang
