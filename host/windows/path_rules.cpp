// SPDX-License-Identifier: GPL-3.0-or-later
// Finding separators in ANSI text, character by character where the code page has
// double-byte characters.
#include "host/windows/path_rules.h"

#include <windows.h>

#include <array>

namespace host::os {
namespace {

// The bytes that begin a double-byte character in a code page; none in single-byte code
// pages and in UTF-8, whose multi-byte sequences never hold the byte of "\".
struct LeadBytes
{
    std::array<bool, 256> lead{};
    // False when no byte leads, so searches fall back to plain find and rfind.
    bool any = false;

    explicit LeadBytes(unsigned codePage)
    {
        CPINFO info{};
        // Only code pages of at most two bytes per character fill the table; single-byte ones and
        // UTF-8 leave it empty.
        if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
            return;
        // LeadByte lists inclusive ranges as byte pairs, ended by a zero; every byte in each range
        // is marked.
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
            for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
                lead[b] = any = true;
        }
    }
    std::size_t width(std::string_view text, std::size_t i) const
    {
        // A lead byte in the last position counts as one, so the scan never runs past the end.
        return lead[static_cast<unsigned char>(text[i])] && i + 1 < text.size() ? 2 : 1;
    }
};

const LeadBytes& AnsiLeadBytes()
{
    // Built once, on first use, for the ANSI code page.
    static const LeadBytes table(CP_ACP);
    return table;
}

std::size_t FindWith(const LeadBytes& bytes, std::string_view path, std::size_t from)
{
    if (!bytes.any)
        return path.find(kSeparator, from);
    // Steps one character at a time, so a trail byte is never taken for "\".
    for (std::size_t i = from; i < path.size(); i += bytes.width(path, i)) {
        if (path[i] == kSeparator)
            return i;
    }
    return std::string_view::npos;
}

std::size_t FindLastWith(const LeadBytes& bytes, std::string_view path)
{
    if (!bytes.any)
        return path.rfind(kSeparator);
    std::size_t last = std::string_view::npos;
    // A trail byte can equal "\", so the last match comes from scanning forward.
    for (std::size_t i = FindWith(bytes, path, 0); i != std::string_view::npos;
         i = FindWith(bytes, path, i + 1))
        last = i;
    return last;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::size_t FindSeparator(std::string_view path, std::size_t from)
{
    return FindWith(AnsiLeadBytes(), path, from);
}

std::size_t FindLastSeparator(std::string_view path)
{
    return FindLastWith(AnsiLeadBytes(), path);
}

bool EndsWithSeparator(std::string_view path)
{
    return !path.empty() && FindLastSeparator(path) == path.size() - 1;
}

std::size_t RootLength(std::string_view path)
{
    // A drive with its separator; "C:" and "C:foo" have no root.
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == kSeparator)
        return 3;
    if (path.size() < 3 || path[0] != kSeparator || path[1] != kSeparator)
        return 0;
    const std::size_t server = FindSeparator(path, 2);
    // No server name, or nothing after the server's separator, means no root.
    if (server == std::string_view::npos || server == 2 || server + 1 == path.size())
        return 0;
    const std::size_t share = FindSeparator(path, server + 1);
    if (share == server + 1)
        return 0;
    // For "\\server\share\dir" the separators sit at 8 and 14, giving 15; "\\server\share" ends at
    // the share and gives 14.
    return share == std::string_view::npos ? path.size() : share + 1;
}

std::size_t FindSeparatorIn(unsigned codePage, std::string_view path, std::size_t from)
{
    // Builds a table on each call, unlike the cached ANSI one.
    return FindWith(LeadBytes(codePage), path, from);
}

std::size_t FindLastSeparatorIn(unsigned codePage, std::string_view path)
{
    return FindLastWith(LeadBytes(codePage), path);
}

} // namespace host::os
