// SPDX-License-Identifier: GPL-3.0-or-later
// Reads directory listings ahead of a depth-first walk on a few threads of its own, so
// that a cold disk has several directory reads in flight while the walk goes on.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "host/directory.h"
#include "host/linux/unique_fd.h"
#include "host/thread_checks.h"

namespace host::linux_host {

// What the walk knows of a directory it opened, to tell whether a listing read ahead
// is of that very directory (device and mount being the walk's): its inode and its
// change time. Readers keep the directories they read open until the walk compares,
// as far as the descriptors allow, so that no other directory can be given that
// inode meanwhile; a directory seen to have changed since it was read is read again.
struct OpenedDirectory
{
    ino_t inode = 0;
    std::uint64_t changed = 0; // change time in nanoseconds
};

// The walk says where it stands (enter, leave) and asks for listings (take); the
// readers read, in the walk's order, the directories it will enter next, and nothing
// else happens on their threads. A listing reaches the walk only through take(), and
// only when it was read from the very directory the walk opened itself. Readers open
// each directory below the one read before it, without following a link, and read
// nothing outside the walk's device and mount. Only the thread that made it calls its
// members.
class DirectoryReadAhead
{
public:
    struct Node;

    // Most reader threads: a cold disk answers several reads at once, and more than this
    // gained nothing on the disks measured (see bench/README.md).
    static constexpr std::size_t kReaders = 8;
    // Most directories read ahead and not yet reached by the walk.
    static constexpr std::size_t kAhead = 4096;
    // The deepest walked directories whose subdirectories readers open.
    static constexpr std::size_t kOpenWalked = 32;

    // With `eager`, readers start with the walk's first reads, slow or not (for tests).
    // `descriptors` bounds the descriptors the read-ahead holds; 0 takes a share of
    // what the process may open.
    DirectoryReadAhead(dev_t device, std::uint64_t mount, std::shared_ptr<const ReadAheadPlan> plan,
        bool eager, std::size_t descriptors = 0);
    // Ends the readers: each finishes the one directory it may be reading.
    ~DirectoryReadAhead();
    DirectoryReadAhead(const DirectoryReadAhead&) = delete;
    DirectoryReadAhead& operator=(const DirectoryReadAhead&) = delete;

    void setPlan(std::shared_ptr<const ReadAheadPlan> plan);

    // The walk read a directory of `entries` entries itself, which took `nanoseconds`:
    // readers start once such reads show a slow disk (at once when eager).
    void noteWalkRead(std::uint64_t nanoseconds, std::size_t entries);
    // Whether readers run; until they do, the walk needs no nodes.
    bool reading() const
    {
        walk_.check();
        return !threads_.empty();
    }
    // Whether the walk's own reads are still timed: until every reader runs.
    bool timesReads() const
    {
        walk_.check();
        return threads_.size() < kReaders;
    }
    // The node of a directory the walk stands in, which no node stands for yet.
    Node* start();
    // The walk opened `name` below `parent` (null when the parent has no node): its node.
    Node* enter(Node* parent, std::string_view name);
    // Fills `listing` with what was read ahead for `node`, when it was read from
    // `opened` (device and mount being the walk's); false otherwise.
    bool take(Node* node, const OpenedDirectory& opened, DirectoryListing& listing);
    // The walk read `node` itself through `fd`: its subdirectories are read ahead from
    // there.
    void readByWalk(Node* node, int fd, const DirectoryListing& listing);
    // The walk left `node` for good: it and all that was read ahead below it go.
    void leave(Node* node);

    // How many reader threads run now.
    std::size_t readers() const
    {
        walk_.check();
        return threads_.size();
    }
    // How many listings the walk took from the readers.
    std::size_t takenListings() const
    {
        walk_.check();
        return taken_;
    }
    // Waits until the readers have read all they may for now (for tests).
    void waitUntilIdle();

private:
    struct Reading;
    // The hold on mutex_ that every ...Locked member takes.
    using Lock = std::unique_lock<std::mutex>;

    void run();
    Node* pickLocked(const Lock& lock);
    void finishLocked(const Lock& lock, Node* node, Reading& reading);
    bool sameSubdirectoriesLocked(const Lock& lock, const Node* node, const DirectoryListing& listing) const;
    void addChildrenLocked(const Lock& lock, Node* node, const DirectoryListing& listing, Node* after);
    void openedLocked(const Lock& lock, Node* child);
    void reviewDescriptorLocked(const Lock& lock, Node* node);
    void releaseDescriptorLocked(const Lock& lock, Node* node);
    void discardListingLocked(const Lock& lock, Node* node);
    void dropLocked(const Lock& lock, std::unique_ptr<Node> node);
    void dropChildrenLocked(const Lock& lock, Node* node, bool unopenedOnly);
    void queueAfterLocked(const Lock& lock, Node* node, Node* after);
    void unqueueLocked(const Lock& lock, Node* node);
    void spareListingLocked(const Lock& lock, DirectoryListing& listing);
    void wakeLocked(const Lock& lock);

    const dev_t device_;
    const std::uint64_t mount_;
    const bool eager_;
    // Descriptors held by nodes with subdirectories left to open, and by nodes whose
    // listings wait for the walk (beyond this, those wait without).
    const std::size_t parentBudget_;
    const std::size_t heldBudget_;
    const std::size_t closeBatch_; // descriptors let go that wake a reader to close them

    std::mutex mutex_;
    std::condition_variable wake_; // readers wait here for work
    std::condition_variable idle_; // waitUntilIdle() waits here
    std::shared_ptr<const ReadAheadPlan> plan_;
    Node* queueHead_ = nullptr; // directories to read (and being read), in the walk's order
    Node* queueTail_ = nullptr;
    // The walk's path of nodes, root first; every other node belongs to its parent's
    // children, or to abandoned_ once dropped while a reader has it.
    std::vector<std::unique_ptr<Node>> walked_;
    std::vector<std::unique_ptr<Node>> abandoned_; // the reader that has one lets it go
    std::vector<DirectoryListing> spare_; // storage of taken listings, for readers to reuse
    std::vector<std::shared_ptr<UniqueFd>> toClose_; // let go, for a reader to close unlocked
    std::size_t parentFds_ = 0;
    std::size_t heldFds_ = 0;
    std::size_t reading_ = 0; // nodes being read
    std::size_t ahead_ = 0; // nodes being read, or read and not yet reached by the walk
    std::size_t listingBytes_ = 0; // held by the listings read and not yet taken
    std::size_t sleeping_ = 0;
    bool stopping_ = false;
    // The walk's thread alone touches these.
    OwnerThread walk_;
    std::size_t slowReads_ = 0; // reads by the walk that waited for the disk, less fast ones
    std::size_t taken_ = 0;
    std::vector<std::thread> threads_;
};

} // namespace host::linux_host
