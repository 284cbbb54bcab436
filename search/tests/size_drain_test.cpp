// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a walk waits for the sizes still being read, and keeps events running
// while it waits, so that a slow disk never freezes the window.
#include <gtest/gtest.h>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/directory_tree_proxy.h"
#include "testsupport/scoped_stop_request.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

namespace {

// The system's own tree, whose last sizes take `slowRounds` waits to arrive, as on a
// disk that answers slowly.
class SlowSizesTree : public testsupport::DirectoryTreeProxy
{
public:
    SlowSizesTree(std::unique_ptr<host::DirectoryTree> inner, int slowRounds, int& waits)
        : DirectoryTreeProxy(std::move(inner))
        , slowRounds_(slowRounds)
        , waits_(waits)
    {
    }
    bool takeSizes(std::vector<host::LateSize>& out, std::chrono::milliseconds waitForAll) override
    {
        if (waitForAll.count() > 0 && waits_++ < slowRounds_) {
            out.clear();
            return false;
        }
        return DirectoryTreeProxy::takeSizes(out, waitForAll);
    }

private:
    int slowRounds_;
    int& waits_;
};

class SlowDiskHost : public testsupport::SystemHostProxy
{
public:
    std::unique_ptr<host::DirectoryTree> newDirectoryTree() override
    {
        return std::make_unique<SlowSizesTree>(SystemHostProxy::newDirectoryTree(), kSlowRounds, waits);
    }
    static constexpr int kSlowRounds = 5;
    int waits = 0;
};

TEST(SizeDrain, EventsRunWhileTheLastSizesAreReadAndEverySizeArrives)
{
    testsupport::ScopedStopRequest stop;
    testsupport::TempTree tree;
    for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"})
        tree.file(name, "1234");
    SlowDiskHost host;
    if (!host.newDirectoryTree()->readsSizesLater())
        GTEST_SKIP() << "this system's tree reads every size as it lists";
    searchtest::Patterns patterns({"*.tmp"});
    searchtest::RecordingSink sink;
    sink.sized = sink.sizesLater = true;
    int eventsWhileWaiting = 0;
    sink.onEvents = [&](int) { eventsWhileWaiting += host.waits > 0 ? 1 : 0; };

    search::WalkDirectory(host, tree.root(), patterns, sink);

    ASSERT_EQ(sink.paths.size(), 3u);
    EXPECT_GE(eventsWhileWaiting, SlowDiskHost::kSlowRounds);
    EXPECT_EQ(sink.lateSizes, 3u);
    for (const auto& size : sink.sizes)
        EXPECT_TRUE(size.known && size.bytes == 4);
}

} // namespace
