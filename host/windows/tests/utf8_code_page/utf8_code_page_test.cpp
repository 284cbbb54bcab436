// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows host where the ANSI code page is UTF-8: the texts of the string tables
// come back whole, three bytes for most Chinese and Japanese characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"

namespace {

// The text of resource `id` as UTF-8, exactly as the tables hold it.
std::string TableText(int id)
{
    const wchar_t* text = nullptr;
    const int units
        = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (units <= 0)
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

TEST(Utf8CodePage, EveryTextOfTheFourTablesComesBackWhole)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the manifest did not make UTF-8 the code page";
    host::Host& host = host::SystemHost();
    EXPECT_EQ(host.loadString(10005), "搜索");
    EXPECT_EQ(host.loadString(30006), "全盤搜索");
    EXPECT_EQ(host.loadString(40004), "ファイルの種類");
    EXPECT_EQ(host.loadString(20012), "Defeated");
    for (const int base : {10000, 20000, 30000, 40000}) {
        for (int id = base; id < base + 100; ++id)
            EXPECT_EQ(host.loadString(id), TableText(id)) << id;
    }
}

} // namespace
