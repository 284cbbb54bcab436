// SPDX-License-Identifier: GPL-3.0-or-later
// Names on Linux are bytes, UTF-8 by convention: decoded with ICU and upper-cased with
// its simple case mapping; a byte of an invalid sequence stands for itself.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "host/case_folding.h"

namespace host::os {

void AppendFolded(std::string_view text, std::vector<char32_t>& out)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(static_cast<char32_t>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b));
            ++i;
            continue;
        }
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            for (std::int32_t k = start; k < i; ++k)
                out.push_back(kInvalidByteBase + bytes[k]);
            continue;
        }
        out.push_back(static_cast<char32_t>(u_toupper(c)));
    }
}

} // namespace host::os
