// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a walk waits for the sizes still being read, and keeps events running
// while it waits, so that a slow disk never freezes the window.
#include <gtest/gtest.h>

#include "host/host.h"
#include "search/junk_search.h"
#include "search/tests/recording_sink.h"
#include "testsupport/system_host_proxy.h"
#include "testsupport/temp_tree.h"

namespace {

// The system's own tree, whose last sizes take `slowRounds` waits to arrive, as on a
// disk that answers slowly.
class SlowSizesTree : public host::DirectoryTree
{
public:
    SlowSizesTree(std::unique_ptr<host::DirectoryTree> inner, int slowRounds, int& waits)
        : inner_(std::move(inner))
        , slowRounds_(slowRounds)
        , waits_(waits)
    {
    }
    bool openRoot(const std::string& path) override { return inner_->openRoot(path); }
    bool enter(std::string_view name) override { return inner_->enter(name); }
    void leave() override { inner_->leave(); }
    bool read(host::DirectoryListing& listing) override { return inner_->read(listing); }
    host::DirectoryId currentDirectory() const override { return inner_->currentDirectory(); }
    std::optional<std::uint64_t> fileSize(std::string_view name) override { return inner_->fileSize(name); }
    bool readsSizesLater() const override { return inner_->readsSizesLater(); }
    void requestSize(std::string_view name, std::uint64_t ticket) override
    {
        inner_->requestSize(name, ticket);
    }
    bool takeSizes(std::vector<host::LateSize>& out, std::chrono::milliseconds waitForAll) override
    {
        if (waitForAll.count() > 0 && waits_++ < slowRounds_) {
            out.clear();
            return false;
        }
        return inner_->takeSizes(out, waitForAll);
    }

private:
    std::unique_ptr<host::DirectoryTree> inner_;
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
    search::StopRequested = false;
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
