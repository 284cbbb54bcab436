// SPDX-License-Identifier: GPL-3.0-or-later
// The language tables compiled from strings.rc.
#include <gtest/gtest.h>

#include "resources/resources.h"

#include <set>

namespace {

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
        EXPECT_EQ(resources::FindString(c.id), c.text) << c.id;
}

TEST(StringTable, EveryTableHasItsTextsAndNothingAround)
{
    // 1 to 13: the window's first texts; 14 to 20: the tick commands and the summary.
    for (const int base : {10000, 20000, 30000, 40000}) {
        for (int offset = 1; offset <= 20; ++offset)
            EXPECT_FALSE(resources::FindString(base + offset).empty()) << base + offset;
        EXPECT_TRUE(resources::FindString(base).empty()) << base;
        EXPECT_TRUE(resources::FindString(base + 21).empty()) << base + 21;
    }
    for (const int id : {0, -1, 1, 9999, 50001, 2147483647, -2147483647 - 1})
        EXPECT_TRUE(resources::FindString(id).empty()) << id;
}

TEST(StringTable, ProductPageAddressNamesTheBuildHostAndTheLanguage)
{
    const std::string prefix = "http://" VANTREL_PRODUCT_HOST "/pro/htm.htm?id=44&name=Vantrel&L=";
    EXPECT_EQ(resources::FindString(10013), prefix + "cn");
    EXPECT_EQ(resources::FindString(20013), prefix + "en");
    EXPECT_EQ(resources::FindString(30013), prefix + "tw");
    EXPECT_EQ(resources::FindString(40013), prefix + "jp");
}

TEST(StringTable, EveryTableNamesEachControlForScreenReaders)
{
    for (const int base : {10000, 20000, 30000, 40000}) {
        std::set<std::string_view> texts;
        for (int offset = 30; offset <= 43; ++offset) {
            EXPECT_FALSE(resources::FindString(base + offset).empty()) << base + offset;
            texts.insert(resources::FindString(base + offset));
        }
        EXPECT_EQ(texts.size(), 14u) << base;
        EXPECT_TRUE(resources::FindString(base + 44).empty()) << base + 44;
    }
}

} // namespace
