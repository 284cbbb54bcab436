// SPDX-License-Identifier: GPL-3.0-or-later
// The result list's data: rows shown in batches, ticks, sizes that come later, the
// files counted once (ticked ones too), and what a window adapting it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/result_list.h"

namespace {

// Records each change a window would be told of, as "show 0-2", "replace", "ticks 1-1", "sizes 0-1".
class RecordingList : public app::ResultList
{
public:
    std::vector<std::string> told;

private:
    void rowsAboutToBeShown(std::size_t first, std::size_t last) override
    {
        pending_ = "show " + Range(first, last);
    }
    void rowsShown() override { told.push_back(pending_); }
    void aboutToReplaceAll() override { pending_ = "replace"; }
    void allReplaced() override { told.push_back(pending_); }
    void rowsChanged(std::size_t first, std::size_t last, RowChange what) override
    {
        told.push_back((what == RowChange::Ticks ? "ticks " : "sizes ") + Range(first, last));
    }
    static std::string Range(std::size_t first, std::size_t last)
    {
        return std::to_string(first) + "-" + std::to_string(last);
    }

    std::string pending_;
};

const host::FoundIn kIn{{1, 2}, 1};

TEST(ResultList, RowsAppearInOneBatchAtTheNextFlush)
{
    RecordingList list;
    list.append("/r/a.tmp", kIn, {10, true, false});
    list.append("/r/b.tmp", kIn, {20, true, false});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.shownRows(), 0u);
    EXPECT_TRUE(list.told.empty());

    list.flush();
    list.flush(); // nothing new: nothing told
    list.append("/r/c.tmp", kIn);
    list.flush();
    EXPECT_EQ(list.told, (std::vector<std::string>{"show 0-1", "show 2-2"}));
    EXPECT_EQ(list.path(1), "/r/b.tmp");
    EXPECT_EQ(list.totalBytes(), 30u);

    list.clear();
    EXPECT_EQ(list.told.back(), "replace");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.fileCount(), 0u);
}

// Sizes that come after their rows: a file listed twice counts once, a row already
// shown is told of at the next batch, and a size asked for before the list was
// cleared never lands on a row listed since.
TEST(ResultList, LateSizesLandOnTheirOwnRowsOnly)
{
    RecordingList list;
    const std::uint64_t first = list.appendSizeLater("/r/a.tmp", kIn, false);
    const std::uint64_t again = list.appendSizeLater("/r/a.tmp", kIn, true);
    list.flush();
    list.told.clear();

    list.setLateSize(first, 100);
    list.setLateSize(again, 100);
    EXPECT_EQ(list.totalBytes(), 100u);
    EXPECT_EQ(list.fileCount(), 1u);
    EXPECT_TRUE(list.told.empty());
    list.flush();
    EXPECT_EQ(list.told, (std::vector<std::string>{"sizes 0-1"}));
    EXPECT_TRUE(list.size(1).known);
    EXPECT_EQ(list.size(1).bytes, 100u);

    list.clear();
    const std::uint64_t other = list.appendSizeLater("/s/x.tmp", kIn, false);
    list.setLateSize(first, 100);
    list.setLateSize(other, std::nullopt); // could not be examined
    EXPECT_FALSE(list.size(0).known);
    EXPECT_EQ(list.totalBytes(), 0u);
}

TEST(ResultList, TicksChangeOnlyWhatTheyNameAndTellTheShownRows)
{
    RecordingList list;
    for (const char* path : {"/a", "/b", "/c"})
        list.append(path, kIn);
    list.flush();
    list.append("/queued", kIn);
    list.told.clear();

    list.setTicked(1, true);
    list.setTicked(3, true); // not shown yet: nothing to tell
    EXPECT_EQ(list.told, (std::vector<std::string>{"ticks 1-1"}));
    list.invertTicks({0, 1});
    EXPECT_EQ(std::vector<bool>({list.isTicked(0), list.isTicked(1), list.isTicked(2), list.isTicked(3)}),
        std::vector<bool>({true, false, false, true}));
    list.invertTicks();
    EXPECT_EQ(std::vector<bool>({list.isTicked(0), list.isTicked(1), list.isTicked(2), list.isTicked(3)}),
        std::vector<bool>({false, true, true, false}));
    list.setAllTicked(true);
    EXPECT_TRUE(list.isTicked(0) && list.isTicked(3));
    EXPECT_EQ(list.told.back(), "ticks 0-2");
}

TEST(ResultList, ReplacingKeepsEveryFieldAndShowsEveryRow)
{
    RecordingList list;
    const std::vector<app::ResultList::Entry> entries = {
        {"/r/a.tmp", kIn, true, {5, true, false}, ""},
        {"/r/a.tmp", kIn, false, {5, true, true}, "in use"},
        {"/q/b.tmp", {{3, 4}, 2}, false, {}, ""},
    };
    list.reset(entries);
    EXPECT_EQ(list.told, (std::vector<std::string>{"replace"}));
    EXPECT_EQ(list.shownRows(), 3u);
    EXPECT_EQ(list.fileCount(), 2u);
    EXPECT_EQ(list.totalBytes(), 5u);
    EXPECT_EQ(list.reason(1), "in use");
    EXPECT_EQ(list.reason(0), "");
    EXPECT_TRUE(list.foundIn(2) == entries[2].foundIn);
    const auto copy = list.snapshot();
    ASSERT_EQ(copy.size(), 3u);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].path, entries[i].path);
        EXPECT_EQ(copy[i].ticked, entries[i].ticked);
        EXPECT_EQ(copy[i].size.known, entries[i].size.known);
        EXPECT_EQ(copy[i].size.repeat, entries[i].size.repeat);
        EXPECT_EQ(copy[i].reason, entries[i].reason);
    }
}

// The ticked rows count each; their size counts each file once, whichever of its rows
// (the first, or a repeat from a later pattern of the same scan) are ticked. A file of
// the same name in another folder is another file.
TEST(ResultList, TickedRowsCountTheirFilesOnce)
{
    const host::FoundIn other{{3, 4}, 2};
    const std::vector<app::ResultList::Entry> rows = {
        {"/r/a.tmp", kIn, false, {100, true, false}, ""}, // 0
        {"/r/b.tmp", kIn, false, {10, true, false}, ""}, // 1
        {"/r/a.tmp", kIn, false, {100, true, true}, ""}, // 2: a again
        {"/r/b.tmp", kIn, false, {10, true, true}, ""}, // 3: b again
        {"/r/b.tmp", kIn, false, {10, true, true}, ""}, // 4: b a third time
        {"/s/a.tmp", other, false, {1000, true, false}, ""}, // 5
        {"/s/u.tmp", other, false, {}, ""}, // 6: size unknown
    };
    const struct
    {
        std::vector<std::size_t> ticked;
        app::ResultList::Ticked expected;
    } cases[] = {
        {{}, {0, 0}},
        {{0}, {1, 100}},
        {{2}, {1, 100}},
        {{0, 2}, {2, 100}},
        {{3, 4}, {2, 10}},
        {{2, 3}, {2, 110}},
        {{0, 1, 2, 3, 4}, {5, 110}},
        {{2, 5}, {2, 1100}},
        {{6}, {1, 0}},
    };
    RecordingList list;
    int told = 0;
    list.onTicksChanged([&told] { ++told; });
    for (const auto& c : cases) {
        list.reset(rows);
        for (const std::size_t row : c.ticked)
            list.setTicked(row, true);
        EXPECT_EQ(list.ticked(), c.expected) << ::testing::PrintToString(c.ticked);
    }
    list.setAllTicked(true);
    EXPECT_EQ(list.ticked(), (app::ResultList::Ticked{7, 1110}));
    list.invertTicks({5});
    EXPECT_EQ(list.ticked(), (app::ResultList::Ticked{6, 110}));
    list.clear();
    EXPECT_EQ(list.ticked(), (app::ResultList::Ticked{}));
    // Each reset, each tick and each of the last three told the observer.
    EXPECT_EQ(told, 9 + 16 + 3);
}

// A ticked row whose size comes later counts it once it has come.
TEST(ResultList, TickedSizeFollowsALateSize)
{
    RecordingList list;
    const std::uint64_t ticket = list.appendSizeLater("/r/a.tmp", kIn, false);
    list.flush();
    list.setTicked(0, true);
    EXPECT_EQ(list.ticked(), (app::ResultList::Ticked{1, 0}));
    list.setLateSize(ticket, 4096);
    EXPECT_EQ(list.ticked(), (app::ResultList::Ticked{1, 4096}));
}

} // namespace
