// SPDX-License-Identifier: GPL-3.0-or-later
// The debug checks of the owning thread and of the held lock stop a debug build at the
// first call that breaks them, and let every other call through.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "host/linux/walk/posix_directory_tree.h"
#include "host/thread_checks.h"
#include "testsupport/temp_tree.h"

namespace {

#ifdef NDEBUG
constexpr bool kChecked = false;
#else
constexpr bool kChecked = true;
#endif

TEST(ThreadChecks, TheOwnerAndTheHeldLockPass)
{
    const host::OwnerThread owner;
    owner.check();
    std::mutex mutex;
    const std::unique_lock lock(mutex);
    host::AssertHolds(lock, mutex);
}

TEST(ThreadChecksDeathTest, AnotherThreadOrAMissingLockStopsADebugBuild)
{
    if (!kChecked)
        GTEST_SKIP() << "a release build compiles the checks out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const host::OwnerThread owner;
    EXPECT_DEATH(std::thread([&owner] { owner.check(); }).join(), "does not own it");
    // The walk's tree belongs to the thread that walks it: no other may go on with it.
    testsupport::TempTree tree;
    tree.file("sub/a.tmp");
    host::linux_host::PosixDirectoryTree walk;
    ASSERT_TRUE(walk.openRoot(tree.root()));
    EXPECT_DEATH(std::thread([&walk] { walk.enter("sub"); }).join(), "does not own it");

    std::mutex mutex;
    std::unique_lock unlocked(mutex, std::defer_lock);
    EXPECT_DEATH(host::AssertHolds(unlocked, mutex), "without the lock");
    std::mutex other;
    const std::unique_lock wrongMutex(other);
    EXPECT_DEATH(host::AssertHolds(wrongMutex, mutex), "without the lock");
}

} // namespace
