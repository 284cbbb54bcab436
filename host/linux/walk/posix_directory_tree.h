// SPDX-License-Identifier: GPL-3.0-or-later
// DirectoryTree over POSIX file descriptors: openat from the parent, getdents64,
// d_type first and lstat only where it is unknown; listings read ahead on request.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/directory.h"
#include "host/linux/walk/directory_read_ahead.h"
#include "host/linux/walk/directory_reading.h"
#include "host/linux/walk/mount_points.h"
#include "host/linux/walk/size_reader.h"
#include "host/thread_checks.h"

namespace host::linux_host {

class PosixDirectoryTree final : public DirectoryTree
{
public:
    // How a mount point below the root is told from a plain directory (a bind mount of
    // the root's own file system included): by the mount id statx gives, or by the mount
    // table where statx gives none; MountTableOnly always asks the mount table.
    enum class MountCheck { Automatic, MountTableOnly };
    // When readers start reading ahead, once asked to: when the walk's own reads show a
    // slow disk, with its first reads, or never.
    enum class ReadAhead { WhenSlow, Eager, Off };

    // `readAheadDescriptors` bounds the descriptors the readers keep; 0 takes a share of
    // what the process may open.
    explicit PosixDirectoryTree(MountCheck check = MountCheck::Automatic,
        ReadAhead readAhead = ReadAhead::WhenSlow, std::size_t readAheadDescriptors = 0);
    ~PosixDirectoryTree() override;
    PosixDirectoryTree(const PosixDirectoryTree&) = delete;
    PosixDirectoryTree& operator=(const PosixDirectoryTree&) = delete;

    bool openRoot(const std::string& path) override;
    // Takes over `fd`, an open directory, as the root; false (and `fd` closed) when it
    // cannot be examined.
    bool adoptRoot(UniqueFd fd);
    // The current directory's descriptor, reopened when it was given up; -1 when it
    // can no longer be reached as the same directory.
    int descriptor() { return levels_.empty() ? -1 : levelDescriptor(levels_.size() - 1); }
    bool enter(std::string_view name) override;
    void leave() override;
    bool read(DirectoryListing& listing) override;
    DirectoryId currentDirectory() const override;
    // The id of the mount the root lies on, as the mount table numbers mounts; 0 when
    // neither statx nor the mount table tells.
    std::uint64_t rootMountId() const { return rootMount_; }
    std::optional<std::uint64_t> fileSize(std::string_view name) override;
    // Reads ahead when statx tells mount ids (the readers check each directory's mount
    // by it); otherwise the walk reads everything itself.
    void readAhead(std::shared_ptr<const ReadAheadPlan> plan) override;
    bool readsSizesLater() const override { return true; }
    void requestSize(std::string_view name, std::uint64_t ticket) override;
    bool takeSizes(std::vector<LateSize>& out, std::chrono::milliseconds waitForAll) override;
    bool incomplete() const override { return incomplete_; }
    // How many reader threads read ahead now, and how many listings the walk took from them.
    std::size_t readers() const { return readAhead_ ? readAhead_->readers() : 0; }
    std::size_t listingsTakenAhead() const { return readAhead_ ? readAhead_->takenListings() : 0; }
    // Waits until the readers have read all they may for now (for tests).
    void waitForReaders()
    {
        if (readAhead_)
            readAhead_->waitUntilIdle();
    }

    // Most descriptors a walk keeps open at once, fewer when a quarter of the process's
    // limit is less; deeper trees reopen ancestors on demand.
    static constexpr std::size_t kMaxOpenLevels = 128;

private:
    struct Level
    {
        std::string name; // relative to the parent level; empty for the root
        UniqueFd fd; // while open and not lent
        ino_t inode = 0; // a reopened level must still be the same directory
        std::uint64_t changed = 0; // its change time when opened
        int mountNode = MountPointsBelow::kNone; // where the mount table has mount points below
        DirectoryReadAhead::Node* ahead = nullptr; // while reading ahead
        bool read = false; // its descriptor's offset has moved
        SizeReader::SharedDirectory lent = nullptr; // takes over fd once sizes are asked for in the level
        std::uint64_t born = 0; // its birth time, where the root's file system renumbers directories

        int descriptor() const { return lent ? lent->get() : fd.get(); }
        bool open() const { return descriptor() >= 0; }
    };

    int levelDescriptor(std::size_t index);
    DirectoryReadAhead::Node* followWalk(std::size_t index);
    UniqueFd openBelow(int parentFd, const Level& parent, Level& child, int& error) const;
    UniqueFd openLevel(int parentFd, std::size_t parent, Level& child);
    void spareDescriptors(std::size_t keep);
    UniqueFd openParent(int childFd, const Level& parent) const;
    bool onRootMount(int fd, FileIdentity& id) const;
    void keepOpen(std::size_t index, UniqueFd fd);
    void closeLevel(std::size_t index);
    static void release(Level& level);
    void closeAll();

    OwnerThread walk_; // the thread that walks the tree; its readers never touch it
    MountCheck check_;
    ReadAhead readAheadStart_;
    std::size_t readAheadDescriptors_;
    std::vector<Level> levels_;
    std::size_t maxOpenLevels_;
    std::size_t openCount_ = 0;
    std::size_t firstOpen_ = 1; // levels 1 up to here are all given up
    dev_t device_ = 0;
    std::uint64_t rootMount_ = 0;
    bool byMountId_ = false; // statx told the root's mount id, so every level's is compared
    bool renumbered_ = false; // the root's file system gives directories new inode numbers
    MountPointsBelow mountTable_; // used when statx tells no mount id
    std::vector<char> buffer_;
    std::string nameBuffer_; // a name with its terminating NUL, for the *at calls
    std::unique_ptr<DirectoryReadAhead> readAhead_;
    bool readersEnded_ = false; // ended to free their descriptors: none start again
    bool incomplete_ = false; // a directory was missed for want of descriptors
    SizeReader sizeReader_;
    std::vector<LateSize> unread_; // sizes not yet taken that the size reader no longer holds
};

} // namespace host::linux_host
