// SPDX-License-Identifier: GPL-3.0-or-later
// The language tables compiled from strings.rc: on Linux the generated lookup, on
// Windows the string resources the resource compiler put into the program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "resources/resources.h"
#endif

namespace {

// The text of resource `id` as UTF-8, exactly as strings.rc holds it.
std::string FindString(int id)
{
#if defined(_WIN32)
    const wchar_t* text = nullptr;
    const int units
        = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (units <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(units) * 3, '\0');
    utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, text, units, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
#else
    return std::string(resources::FindString(id));
#endif
}

TEST(StringTable, HoldsTheTextsOfEachTable)
{
    const struct
    {
        int id;
        std::string_view text;
    } cases[] = {
        {10001, "Vantrel"},
        {10002, "2.4"},
        {10003, "目录"},
        {10004, "垃圾文件类型"},
        {10009, "全部删除"},
        {10012, "失败"},
        {20001, "Vantrel"},
        {20004, "FileType"},
        {20006, "Search All"},
        {20008, "Del"},
        {20009, "Del All "},
        {20010, "Clear System"},
        {20011, "OK"},
        {20012, "Defeated"},
        {30003, "目錄"},
        {30006, "全盤搜索"},
        {30008, "刪除"},
        {30012, "失敗"},
        {40003, "ディレクトリ"},
        {40004, "ファイルの種類"},
        {40006, "総合検索"},
        {40009, "すべて削除"},
        {40010, "系統削除"},
        {40011, "成功"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindString(c.id), c.text) << c.id;
}

TEST(StringTable, EveryTableHasItsTextsAndNothingAround)
{
    // 1 to 13: the window's first texts; 14 to 22: the tick commands and the summary;
    // 23 to 28: why a file stayed listed.
    for (const int base : {10000, 20000, 30000, 40000}) {
        for (int offset = 1; offset <= 28; ++offset)
            EXPECT_FALSE(FindString(base + offset).empty()) << base + offset;
        EXPECT_TRUE(FindString(base).empty()) << base;
        EXPECT_TRUE(FindString(base + 29).empty()) << base + 29;
    }
    for (const int id : {0, -1, 1, 9999, 50001, 2147483647, -2147483647 - 1})
        EXPECT_TRUE(FindString(id).empty()) << id;
}

TEST(StringTable, ProductPageAddressNamesTheBuildHostAndTheLanguage)
{
    const std::string prefix = "http://" VANTREL_PRODUCT_HOST "/pro/htm.htm?id=44&name=Vantrel&L=";
    EXPECT_EQ(FindString(10013), prefix + "cn");
    EXPECT_EQ(FindString(20013), prefix + "en");
    EXPECT_EQ(FindString(30013), prefix + "tw");
    EXPECT_EQ(FindString(40013), prefix + "jp");
}

TEST(StringTable, EveryTableNamesEachControlForScreenReaders)
{
    for (const int base : {10000, 20000, 30000, 40000}) {
        std::set<std::string> texts;
        for (int offset = 30; offset <= 43; ++offset) {
            EXPECT_FALSE(FindString(base + offset).empty()) << base + offset;
            texts.insert(FindString(base + offset));
        }
        EXPECT_EQ(texts.size(), 14u) << base;
        EXPECT_FALSE(FindString(base + 44).empty()) << base + 44; // the protect item
        EXPECT_TRUE(FindString(base + 45).empty()) << base + 45;
    }
}

// After Stop, the ticked rows and the result rows' items: in every table, each
// template with the placeholders its values fill, and the two row items told apart.
TEST(StringTable, EveryTableHasTheStoppedSummaryTheTickedRowsAndTheRowItems)
{
    const struct
    {
        int offset;
        std::vector<std::string> placeholders;
    } texts[] = {
        {60, {"%1", "%2", "%3"}}, // stopped, many files
        {61, {"%1", "%2", "%3"}}, // stopped, one file
        {62, {"%1", "%2"}}, // ticked rows and their size
        {63, {}}, // open the containing folder
        {64, {}}, // copy the path
        {65, {"%1"}}, // the folder could not be opened
    };
    for (const int base : {10000, 20000, 30000, 40000}) {
        for (const auto& text : texts) {
            const std::string shown = FindString(base + text.offset);
            EXPECT_FALSE(shown.empty()) << base + text.offset;
            for (const auto& placeholder : text.placeholders)
                EXPECT_NE(shown.find(placeholder), std::string::npos)
                    << base + text.offset << " " << placeholder;
        }
        EXPECT_NE(FindString(base + 63), FindString(base + 64)) << base;
        EXPECT_NE(FindString(base + 60), FindString(base + 18)) << base; // not the finished words
    }
}

} // namespace
