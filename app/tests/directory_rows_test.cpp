// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list's rows over a real tree: the open directory under its ancestors,
// and below it only the subdirectories a search would enter.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/directory_rows.h"
#include "host/path.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

namespace {

using testsupport::TempTree;

std::vector<std::string> Names(const std::vector<app::DirectoryRow>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const auto& row : rows)
        names.push_back(row.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DirectoryRows, TheOpenDirectoryUnderItsAncestorsAndTheFoldersASearchEnters)
{
    const TempTree tree;
    tree.dir("open/b/deeper");
    tree.dir("open/a");
    tree.dir("open/.hidden");
    tree.hide("open/.hidden");
    tree.file("open/file.tmp");
#if !defined(_WIN32)
    tree.directoryLink(tree.path("open/a"), "open/link"); // a search never follows a link
#endif
    testsupport::SystemHostProxy host;

    // A separator at the end is dropped: the rows are the same either way.
    const std::string open = tree.path("open");
    const app::DirectoryRows rows = app::ReadDirectoryRows(host, open + host::kSeparator);

    EXPECT_EQ(rows.directory, open);
    ASSERT_FALSE(rows.ancestors.empty());
    EXPECT_EQ(rows.ancestors.back().path, open);
    EXPECT_EQ(rows.ancestors.back().name, "open");
    for (std::size_t i = 0; i < rows.ancestors.size(); ++i)
        EXPECT_EQ(rows.ancestors[i].level, static_cast<int>(i));
    EXPECT_EQ(Names(rows.children), (std::vector<std::string>{"a", "b"}));
    for (const auto& child : rows.children) {
        EXPECT_EQ(child.path, host::Join(open, child.name));
        EXPECT_EQ(child.level, static_cast<int>(rows.ancestors.size()));
    }
}

TEST(DirectoryRows, ADirectoryThatDoesNotOpenHasNoChildren)
{
    const TempTree tree;
    testsupport::SystemHostProxy host;
    const app::DirectoryRows rows = app::ReadDirectoryRows(host, tree.path("gone"));
    EXPECT_EQ(rows.directory, tree.path("gone"));
    EXPECT_EQ(rows.ancestors.back().name, "gone");
    EXPECT_TRUE(rows.children.empty());
}

} // namespace
