// SPDX-License-Identifier: GPL-3.0-or-later
// One pass over a directory: its entries, in the order the file system returned them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/attributes.h"
#include "host/wildcard_set.h"

namespace host {

// What identifies a directory on the system for as long as it exists: on Linux its
// device and inode, on Windows its volume's serial number and file index. A listed
// file is deleted only through the directory it was found in, so a directory renamed
// away or replaced since is never reached again.
//
// A file system may hand a removed directory's inode number to the next new one, so
// where it keeps birth times the birth time must match as well.
//
// Some file systems give a directory a new inode number each time they load it (on
// Linux the FAT family and FUSE), so once a search has let go of it the number tells
// nothing. There the directory is told by its birth time, where the file system keeps
// one, and otherwise by its device alone, with the path to it walked again without
// following links and without leaving the root's mount.
struct DirectoryId
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t born = 0; // birth time in nanoseconds; 0: not told
    bool renumbered = false; // the inode number lasts only while the directory stays loaded

    bool known() const { return inode != 0; }
    friend bool operator==(const DirectoryId&, const DirectoryId&) = default;
};

// Whether `now`, the directory a listed file's path leads to at present, is `listed`,
// the one the search found the file in.
inline bool SameDirectory(const DirectoryId& listed, const DirectoryId& now)
{
    if (listed.device != now.device || listed.renumbered != now.renumbered)
        return false;
    return listed.born == now.born && (listed.renumbered || listed.inode == now.inode);
}

// Where a listed file was found: the directory that held it, and how much of its
// path names the root the walk started from (opened as given; no link below it is
// followed).
struct FoundIn
{
    DirectoryId directory;
    std::uint32_t rootLength = 0;

    friend bool operator==(const FoundIn&, const FoundIn&) = default;
};

// A listed file's size as the search read it, when it was asked to.
struct FoundSize
{
    std::uint64_t bytes = 0;
    bool known = false; // false when sizes were not asked for or the file could not be examined
    bool repeat = false; // an earlier pattern of the same directory scan listed this file already

    friend bool operator==(const FoundSize&, const FoundSize&) = default;
};

// For DirectoryTree::takeSizes: wait until every size asked for is read.
inline constexpr std::chrono::milliseconds kWaitForAllSizes = std::chrono::milliseconds::max();

// A size read after the file it belongs to was listed: `ticket` names the file.
struct LateSize
{
    std::uint64_t ticket = 0;
    std::optional<std::uint64_t> bytes; // empty when the file could not be examined
    friend bool operator==(const LateSize&, const LateSize&) = default;
};

// The entries of one directory, without "." and "..", names kept as exact bytes, and
// the sizes of those that were read with the listing. Storage is reused between
// directories, so a walk allocates only when a directory is larger than any before it.
class DirectoryListing
{
public:
    void clear()
    {
        names_.clear();
        entries_.clear();
        sizes_.clear();
    }
    void add(std::string_view name, unsigned attributes)
    {
        entries_.push_back(
            {static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size()), attributes});
        names_.append(name);
    }
    std::size_t size() const { return entries_.size(); }
    std::string_view name(std::size_t i) const
    {
        return std::string_view(names_).substr(entries_[i].offset, entries_[i].length);
    }
    unsigned attributes(std::size_t i) const { return entries_[i].attributes; }
    bool isDirectory(std::size_t i) const { return (entries_[i].attributes & faDirectory) != 0; }
    // The size of entry i as read with the listing (not following a link); empty when
    // it was not read.
    std::optional<std::uint64_t> knownSize(std::size_t i) const
    {
        if (i >= sizes_.size() || sizes_[i] == kUnknownSize)
            return std::nullopt;
        return sizes_[i];
    }
    void setSize(std::size_t i, std::uint64_t bytes)
    {
        if (sizes_.size() < entries_.size())
            sizes_.resize(entries_.size(), kUnknownSize);
        sizes_[i] = bytes;
    }
    // The bytes the listing holds, roughly.
    std::size_t footprint() const
    {
        return names_.capacity() + entries_.capacity() * sizeof(Entry)
            + sizes_.capacity() * sizeof(std::uint64_t);
    }
    friend void swap(DirectoryListing& a, DirectoryListing& b) noexcept
    {
        a.names_.swap(b.names_);
        a.entries_.swap(b.entries_);
        a.sizes_.swap(b.sizes_);
    }

private:
    static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

    struct Entry
    {
        std::uint32_t offset;
        std::uint32_t length;
        unsigned attributes;
    };
    std::string names_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> sizes_; // empty, or one per entry (kUnknownSize where not read)
};

// What a depth-first walk will ask of the directories below the one it stands in, so
// that a tree can read them ahead of it. A hint only: a tree answers every call the
// same with or without it.
struct ReadAheadPlan
{
    // The walk enters the subdirectories returned for these attributes, in listing order.
    unsigned subdirectoryAttributes = faDirectory;
    // It asks for the sizes of the other entries returned for these attributes that one
    // of these patterns matches.
    unsigned sizedAttributes = 0;
    WildcardSet sizedPatterns;
};

// A depth-first cursor over one directory tree. It never follows a symbolic link
// below the root and never enters another file system than the root's.
class DirectoryTree
{
public:
    virtual ~DirectoryTree() = default;
    // Opens the tree's root; false when it cannot be opened as a directory.
    virtual bool openRoot(const std::string& path) = 0;
    // Descends into the subdirectory `name` of the current directory; false (and the
    // cursor stays) when it cannot be opened, is a link, or lies on another file system.
    virtual bool enter(std::string_view name) = 0;
    // Returns to the parent of the current directory.
    virtual void leave() = 0;
    // Reads every entry of the current directory once; false when reading fails.
    virtual bool read(DirectoryListing& listing) = 0;
    // The identity of the current directory.
    virtual DirectoryId currentDirectory() const = 0;
    // The size of the entry `name` of the current directory, read without following a
    // link; empty when it cannot be read.
    virtual std::optional<std::uint64_t> fileSize(std::string_view name) = 0;
    // Lets the tree read ahead, on threads of its own, the directories a depth-first walk
    // from the current directory will enter, and the sizes it will ask for (a tree may
    // ignore this); a later plan replaces an earlier one.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a tree that reads ahead keeps it
    virtual void readAhead(std::shared_ptr<const ReadAheadPlan> /*plan*/) { }
    // True when the tree reads sizes on a thread of its own (requestSize, takeSizes), so
    // that a walk can go on meanwhile; otherwise a walk asks fileSize.
    virtual bool readsSizesLater() const { return false; }
    // Asks for the size of the entry `name` of the current directory, read as fileSize
    // reads it; it comes from takeSizes with `ticket`.
    virtual void requestSize(std::string_view /*name*/, std::uint64_t /*ticket*/) { }
    // Moves the sizes read since the last call to `out`, after waiting up to `waitForAll`
    // for every one asked for (kWaitForAllSizes: as long as that takes). True when no
    // size asked for is still to come.
    virtual bool takeSizes(std::vector<LateSize>& out, std::chrono::milliseconds /*waitForAll*/)
    {
        out.clear();
        return true;
    }
    // True once the tree could not open or read a directory it should have, for want of
    // system resources (too many files open in the process or the system): the walk
    // misses what that directory holds. A directory that refuses access, is gone or lies
    // elsewhere does not count.
    virtual bool incomplete() const { return false; }
};

} // namespace host
