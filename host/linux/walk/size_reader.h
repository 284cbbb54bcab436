// SPDX-License-Identifier: GPL-3.0-or-later
// Reads file sizes on a thread of its own, so that a walk that shows its files at once
// can go on while their sizes are read.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/directory.h"
#include "host/linux/unique_fd.h"
#include "host/thread_checks.h"

namespace host::linux_host {

// Only the thread that made it asks for sizes and takes them.
class SizeReader
{
public:
    // A directory descriptor that requests share; the last of them closes it.
    using SharedDirectory = std::shared_ptr<const UniqueFd>;

    SizeReader() = default;
    // Ends the thread; what it has not read yet is not read.
    ~SizeReader();
    SizeReader(const SizeReader&) = delete;
    SizeReader& operator=(const SizeReader&) = delete;

    // Asks for the size of `name` in `directory`, read without following a link.
    void request(const SharedDirectory& directory, std::string_view name, std::uint64_t ticket);
    // Moves the sizes read so far to `out`, in the order they were asked for, after
    // waiting up to `waitForAll` for every one asked for (kWaitForAllSizes: no limit).
    // True when no size asked for is still to come.
    bool take(std::vector<LateSize>& out, std::chrono::milliseconds waitForAll);

private:
    struct Request
    {
        SharedDirectory directory;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        std::uint64_t ticket;
    };
    struct Batch
    {
        std::vector<Request> requests;
        std::string names; // each name followed by its NUL
    };

    void hand(); // passes the batch being gathered to the thread
    void run();

    // Requests are handed over this many at a time, and after this many takes at the
    // latest: waking the thread for each would cost more than reading the size.
    static constexpr std::size_t kBatch = 64;
    static constexpr unsigned kTakesBeforeHanding = 256;

    OwnerThread walk_;
    Batch gathering_; // the walk's thread only
    unsigned takesSinceHanding_ = 0;
    std::uint64_t asked_ = 0; // the walk's thread only, as taken_
    std::uint64_t taken_ = 0;

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::vector<Batch> queued_;
    std::vector<LateSize> answers_;
    bool reading_ = false; // the thread holds batches it has not answered yet
    bool stopping_ = false;
    std::atomic<bool> answered_{false}; // answers_ holds sizes not taken yet
    std::thread thread_;
};

} // namespace host::linux_host
