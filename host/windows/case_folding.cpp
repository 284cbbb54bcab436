// SPDX-License-Identifier: GPL-3.0-or-later
// Names on Windows come in the ANSI code page. The file system compares them as UTF-16
// units upper-cased by its own table, the one RtlUpcaseUnicodeChar applies, whatever
// the user's locale; the matcher does the same.
#include <windows.h>

#include "host/case_folding.h"
#include "host/windows/ansi_text.h"

extern "C" __declspec(dllimport) WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR c);

namespace host::os {

void AppendFolded(std::string_view text, std::vector<char32_t>& out)
{
    bool ascii = true;
    for (const char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        // ASCII is ASCII in every ANSI code page, double-byte ones included.
        for (const char c : text)
            out.push_back(static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c));
        return;
    }
    for (const wchar_t unit : windows_host::WideFromAnsi(text))
        out.push_back(static_cast<char32_t>(RtlUpcaseUnicodeChar(unit)));
}

} // namespace host::os
