// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/walk/size_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace host::linux_host {

// Sets stopping_ under the lock so the thread's wait sees it. The thread then returns at its next
// wake, and batches still queued are dropped unread. The thread exists only after the first
// hand(), hence the joinable check.
SizeReader::~SizeReader()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SizeReader::request(const SharedDirectory& directory, std::string_view name, std::uint64_t ticket)
{
    walk_.check();
    // Each request records where its name starts in the batch's names and how long it is. The name
    // goes in followed by a NUL, so the thread can pass names.c_str() plus the offset to fstatat.
    // For example, after "a" the next name starts at offset 2.
    gathering_.requests.push_back({directory, static_cast<std::uint32_t>(gathering_.names.size()),
        static_cast<std::uint32_t>(name.size()), ticket});
    gathering_.names.append(name);
    gathering_.names.push_back('\0');
    ++asked_;
    if (gathering_.requests.size() >= kBatch)
        hand();
}

void SizeReader::hand()
{
    takesSinceHanding_ = 0;
    if (gathering_.requests.empty())
        return;
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        // A notify is needed only when the thread is idle. While it is reading, run() finds the
        // new batch when it loops back, because reading_ stays true.
        wake = queued_.empty() && !reading_;
        queued_.push_back(std::move(gathering_));
    }
    gathering_ = {};
    // The thread starts lazily, with the first batch handed over.
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    else if (wake)
        work_.notify_one();
}

bool SizeReader::take(std::vector<LateSize>& out, std::chrono::milliseconds waitForAll)
{
    walk_.check();
    out.clear();
    const bool waits = waitForAll.count() > 0;
    // Gathered requests are handed over when the caller waits, or on every 256th take while some
    // wait unhanded. A trickle below kBatch is read this way too.
    if (waits || (!gathering_.requests.empty() && ++takesSinceHanding_ >= kTakesBeforeHanding))
        hand();
    // Without a wait and with no answers flagged, this returns without taking the lock.
    if (!waits && !answered_.load(std::memory_order_acquire))
        return taken_ == asked_;
    std::unique_lock lock(mutex_);
    const auto allRead = [this] { return queued_.empty() && !reading_; };
    // kWaitForAllSizes waits without limit, a positive wait is bounded, and zero takes only what
    // is there.
    if (waitForAll == kWaitForAllSizes)
        done_.wait(lock, allRead);
    else if (waits)
        done_.wait_for(lock, waitForAll, allRead);
    out.swap(answers_);
    answered_.store(false, std::memory_order_relaxed);
    // Each answer counts once, so the result is true exactly when every request made has been
    // answered.
    taken_ += out.size();
    return taken_ == asked_;
}

void SizeReader::run()
{
    std::vector<Batch> batches;
    std::vector<LateSize> read;
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_)
            return;
        // Swapping takes every queued batch at once and leaves queued_ empty.
        batches.swap(queued_);
        reading_ = true;
        // The lock is released while stat runs, so the walk can queue more meanwhile.
        lock.unlock();
        for (const Batch& batch : batches) {
            for (const Request& request : batch.requests) {
                struct stat st
                {
                };
                // A failed fstatat answers the ticket with no size rather than dropping it.
                const bool known = ::fstatat(request.directory->get(),
                                       batch.names.c_str() + request.nameOffset, &st, AT_SYMLINK_NOFOLLOW)
                    == 0;
                read.push_back({request.ticket,
                    known ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(st.st_size))
                          : std::nullopt});
            }
        }
        batches.clear(); // the last request of a directory closes it, here
        lock.lock();
        answers_.insert(answers_.end(), read.begin(), read.end());
        read.clear();
        // This release store pairs with the acquire load in take, so answers_ is visible before
        // the flag is.
        answered_.store(true, std::memory_order_release);
        reading_ = !queued_.empty();
        if (!reading_)
            done_.notify_all();
    }
}

} // namespace host::linux_host
