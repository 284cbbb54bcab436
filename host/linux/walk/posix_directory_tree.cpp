// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/walk/posix_directory_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "host/linux/walk/directory_reading.h"

namespace host::linux_host {
namespace {

// Whether an open failed for want of descriptors, in the process or in the system.
bool OutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

// Fills `after` with the entries of `listing` that follow the one named `name`; empty
// when there is no such entry.
void EntriesAfter(const DirectoryListing& listing, std::string_view name, DirectoryListing& after)
{
    after.clear();
    std::size_t i = 0;
    while (i < listing.size() && listing.name(i) != name)
        ++i;
    for (++i; i < listing.size(); ++i)
        after.add(listing.name(i), listing.attributes(i));
}

} // namespace

PosixDirectoryTree::PosixDirectoryTree(
    MountCheck check, ReadAhead readAhead, std::size_t readAheadDescriptors)
    : check_(check)
    , readAheadStart_(readAhead)
    , readAheadDescriptors_(readAheadDescriptors)
    , maxOpenLevels_(std::clamp<std::size_t>(QuarterOfDescriptorLimit(), 2, kMaxOpenLevels))
    , buffer_(kDirectoryBufferSize)
{
}

PosixDirectoryTree::~PosixDirectoryTree()
{
    closeAll();
}

void PosixDirectoryTree::closeAll()
{
    readAhead_.reset();
    for (auto& level : levels_)
        release(level);
    levels_.clear();
    openCount_ = 0;
    firstOpen_ = 1;
    readersEnded_ = false;
    incomplete_ = false;
}

bool PosixDirectoryTree::openRoot(const std::string& path)
{
    walk_.check();
    closeAll();
    // The root is the directory the user named: its own path is resolved as given.
    UniqueFd fd(::open(path.c_str(), kDirectoryOpenFlags));
    if (!fd.valid()) {
        incomplete_ = OutOfDescriptors(errno);
        return false;
    }
    return adoptRoot(std::move(fd));
}

bool PosixDirectoryTree::adoptRoot(UniqueFd fd)
{
    walk_.check();
    closeAll();
    // The walk stays on the root's mount, so one look at its file system serves every level.
    renumbered_ = RenumbersDirectories(fd.get());
    FileIdentity root;
    if (!Examine(fd.get(), root, true) || !root.directory)
        return false;
    device_ = root.device;
    rootMount_ = root.mount;
    byMountId_ = check_ == MountCheck::Automatic && root.mount != 0;
    mountTable_ = byMountId_ ? MountPointsBelow() : MountPointsBelow::ForDirectory(fd.get());
    if (!byMountId_)
        rootMount_ = mountTable_.rootMountId();
    levels_.push_back({std::string(), UniqueFd(), root.inode, root.changed, mountTable_.rootNode()});
    levels_.back().born = root.born;
    keepOpen(0, std::move(fd));
    return true;
}

// Whether the open directory `fd` lies on the root's mount; what it is in `id`.
bool PosixDirectoryTree::onRootMount(int fd, FileIdentity& id) const
{
    return Examine(fd, id, true) && id.directory && id.device == device_
        && (!byMountId_ || id.mount == rootMount_);
}

// Opens `child.name` below `parentFd` as a real directory of the root's mount, and
// fills in the rest of `child`; -1 for a link, a mount point or anything else, with
// `error` telling why the open itself failed (0 when it did not).
UniqueFd PosixDirectoryTree::openBelow(int parentFd, const Level& parent, Level& child, int& error) const
{
    error = 0;
    // A mount point below the root is skipped like an unreadable directory.
    child.mountNode = mountTable_.child(parent.mountNode, child.name);
    if (mountTable_.isMountPoint(child.mountNode))
        return UniqueFd();
    UniqueFd fd(::openat(parentFd, child.name.c_str(), kDirectoryOpenFlags | O_NOFOLLOW));
    if (!fd.valid()) {
        error = errno;
        return UniqueFd();
    }
    FileIdentity id;
    if (!onRootMount(fd.get(), id))
        return UniqueFd();
    child.inode = id.inode;
    child.changed = id.changed;
    child.born = id.born;
    return fd;
}

// Opens `child` below level `parent`, whose descriptor is `parentFd`, as openBelow does;
// when the system has no descriptor left, tries once more after letting go of all the
// tree can spare, and when that fails too, the walk is incomplete.
UniqueFd PosixDirectoryTree::openLevel(int parentFd, std::size_t parent, Level& child)
{
    int error = 0;
    UniqueFd fd = openBelow(parentFd, levels_[parent], child, error);
    if (fd.valid() || !OutOfDescriptors(error))
        return fd;
    spareDescriptors(parent);
    fd = openBelow(parentFd, levels_[parent], child, error);
    if (!fd.valid() && OutOfDescriptors(error))
        incomplete_ = true;
    return fd;
}

// Lets go of what holds descriptors only to save work: the readers (for the rest of the
// walk, as they would take the descriptors again), the directories that size requests
// share (once their sizes are read), and every open level but the root and `keep`.
void PosixDirectoryTree::spareDescriptors(std::size_t keep)
{
    if (readAhead_) {
        readAhead_.reset();
        for (auto& level : levels_)
            level.ahead = nullptr;
    }
    readersEnded_ = true;
    std::vector<LateSize> read;
    sizeReader_.take(read, kWaitForAllSizes);
    unread_.insert(unread_.end(), read.begin(), read.end());
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        if (i != keep)
            closeLevel(i);
    }
    firstOpen_ = keep > 0 ? keep : levels_.size();
}

// The parent of the open directory `childFd` through "..", when it is still the
// directory `parent` was: one step, however deep the walk is.
UniqueFd PosixDirectoryTree::openParent(int childFd, const Level& parent) const
{
    UniqueFd fd(::openat(childFd, "..", kDirectoryOpenFlags | O_NOFOLLOW));
    FileIdentity id;
    if (!fd.valid() || !onRootMount(fd.get(), id) || id.inode != parent.inode)
        return UniqueFd();
    return fd;
}

// Closes the level's descriptor, or leaves it to the size requests that still share it.
void PosixDirectoryTree::release(Level& level)
{
    level.lent.reset();
    level.fd.reset();
}

void PosixDirectoryTree::closeLevel(std::size_t index)
{
    if (!levels_[index].open())
        return;
    release(levels_[index]);
    --openCount_;
}

void PosixDirectoryTree::keepOpen(std::size_t index, UniqueFd fd)
{
    if (openCount_ >= maxOpenLevels_) {
        // Give up the shallowest descriptor below the root: the walk needs it last, and
        // climbing back through ".." brings it back without walking down again.
        for (std::size_t i = firstOpen_; i < levels_.size(); ++i) {
            if (levels_[i].open() && i != index) {
                closeLevel(i);
                firstOpen_ = i + 1;
                break;
            }
        }
    }
    levels_[index].fd = std::move(fd);
    ++openCount_;
    if (index > 0 && index < firstOpen_)
        firstOpen_ = index;
}

// The descriptor of level `index`, reopening it from its nearest open ancestor one
// component at a time (each without following links) when it was given up.
int PosixDirectoryTree::levelDescriptor(std::size_t index)
{
    if (levels_[index].open())
        return levels_[index].descriptor();
    std::size_t open = index;
    while (!levels_[open].open())
        --open; // the root always stays open
    UniqueFd reopened; // the deepest level reopened so far, below the open one
    int fd = levels_[open].descriptor();
    for (std::size_t i = open + 1; i <= index; ++i) {
        Level level{levels_[i].name, UniqueFd(), 0, 0, MountPointsBelow::kNone};
        UniqueFd child = openLevel(fd, i - 1, level);
        if (child.valid() && level.inode != levels_[i].inode)
            child.reset(); // renamed or replaced since: not the directory we were in
        if (!child.valid())
            return -1;
        reopened = std::move(child);
        fd = reopened.get();
    }
    keepOpen(index, std::move(reopened));
    return fd;
}

bool PosixDirectoryTree::enter(std::string_view name)
{
    walk_.check();
    if (levels_.empty())
        return false;
    const int parent = levelDescriptor(levels_.size() - 1);
    if (parent < 0)
        return false;
    Level child{std::string(name), UniqueFd(), 0, 0, MountPointsBelow::kNone};
    UniqueFd fd = openLevel(parent, levels_.size() - 1, child);
    if (!fd.valid())
        return false;
    if (readAhead_ && readAhead_->reading())
        child.ahead = readAhead_->enter(levels_.back().ahead, name);
    levels_.push_back(std::move(child));
    keepOpen(levels_.size() - 1, std::move(fd));
    return true;
}

void PosixDirectoryTree::leave()
{
    walk_.check();
    if (levels_.size() <= 1)
        return;
    const std::size_t parent = levels_.size() - 2;
    const int child = levels_.back().descriptor();
    UniqueFd up = !levels_[parent].open() && child >= 0 ? openParent(child, levels_[parent]) : UniqueFd();
    if (readAhead_ && levels_.back().ahead)
        readAhead_->leave(levels_.back().ahead);
    closeLevel(levels_.size() - 1);
    levels_.pop_back();
    if (up.valid())
        keepOpen(parent, std::move(up));
}

void PosixDirectoryTree::readAhead(std::shared_ptr<const ReadAheadPlan> plan)
{
    walk_.check();
    if (levels_.empty() || !byMountId_ || readAheadStart_ == ReadAhead::Off || readersEnded_)
        return;
    if (readAhead_) {
        readAhead_->setPlan(std::move(plan));
        return;
    }
    readAhead_ = std::make_unique<DirectoryReadAhead>(
        device_, rootMount_, std::move(plan), readAheadStart_ == ReadAhead::Eager, readAheadDescriptors_);
}

DirectoryId PosixDirectoryTree::currentDirectory() const
{
    if (levels_.empty())
        return {};
    DirectoryId id;
    id.device = static_cast<std::uint64_t>(device_);
    id.inode = static_cast<std::uint64_t>(levels_.back().inode);
    id.born = levels_.back().born;
    id.renumbered = renumbered_;
    return id;
}

std::optional<std::uint64_t> PosixDirectoryTree::fileSize(std::string_view name)
{
    walk_.check();
    if (levels_.empty())
        return std::nullopt;
    const int fd = levelDescriptor(levels_.size() - 1);
    nameBuffer_.assign(name);
    struct stat st
    {
    };
    if (fd < 0 || ::fstatat(fd, nameBuffer_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

void PosixDirectoryTree::requestSize(std::string_view name, std::uint64_t ticket)
{
    walk_.check();
    const int fd = levels_.empty() ? -1 : levelDescriptor(levels_.size() - 1);
    if (fd < 0) {
        unread_.push_back({ticket, std::nullopt});
        return;
    }
    Level& level = levels_.back();
    if (!level.lent)
        level.lent = std::make_shared<const UniqueFd>(std::move(level.fd));
    sizeReader_.request(level.lent, name, ticket);
}

bool PosixDirectoryTree::takeSizes(std::vector<LateSize>& out, std::chrono::milliseconds waitForAll)
{
    walk_.check();
    const bool allRead = sizeReader_.take(out, waitForAll);
    if (!unread_.empty()) {
        out.insert(out.end(), unread_.begin(), unread_.end());
        unread_.clear();
    }
    return allRead;
}

bool PosixDirectoryTree::read(DirectoryListing& listing)
{
    walk_.check();
    listing.clear();
    if (levels_.empty())
        return false;
    const std::size_t index = levels_.size() - 1;
    DirectoryReadAhead::Node* ahead = levels_[index].ahead;
    if (ahead && readAhead_->take(ahead, {levels_[index].inode, levels_[index].changed}, listing))
        return true;
    const bool timed = readAhead_ && readAhead_->timesReads();
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    int fd = levelDescriptor(index);
    // A descriptor read before is read again from its start.
    if (fd < 0 || (levels_[index].read && ::lseek(fd, 0, SEEK_SET) < 0))
        return false;
    levels_[index].read = true;
    if (!ReadEntries(fd, buffer_, listing))
        return false;
    if (!readAhead_)
        return true;
    if (timed) {
        const auto took = std::chrono::steady_clock::now() - started;
        readAhead_->noteWalkRead(
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()),
            listing.size());
    }
    // Once readers run, they read ahead from here.
    if (readAhead_->reading()) {
        if (!ahead) {
            ahead = followWalk(index);
            // Reaching the ancestors may have given up this level's descriptor, or ended
            // the readers for want of descriptors.
            fd = ahead ? levelDescriptor(index) : -1;
        }
        if (fd >= 0)
            readAhead_->readByWalk(ahead, fd, listing);
    }
    return true;
}

// Readers have just started below the levels up to `index`: gives every level its node,
// and the readers what the walk will enter once it comes back up to each of the
// deepest ancestors, the subdirectories after the one it went down into, so that they
// read on past the directory where they started. The node of level `index`; null when
// the readers ended meanwhile.
DirectoryReadAhead::Node* PosixDirectoryTree::followWalk(std::size_t index)
{
    for (std::size_t i = 0; i <= index; ++i)
        levels_[i].ahead = readAhead_->start();
    const std::size_t first
        = index > DirectoryReadAhead::kOpenWalked ? index - DirectoryReadAhead::kOpenWalked : 0;
    DirectoryListing listing;
    DirectoryListing after;
    for (std::size_t i = first; i < index; ++i) {
        const int fd = levelDescriptor(i);
        if (!readAhead_)
            return nullptr;
        // Read again, from its start: it was read a moment ago, so its blocks are cached.
        if (fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0 || !ReadEntries(fd, buffer_, listing))
            continue;
        EntriesAfter(listing, levels_[i + 1].name, after);
        readAhead_->readByWalk(levels_[i].ahead, fd, after);
    }
    return levels_[index].ahead;
}

} // namespace host::linux_host
