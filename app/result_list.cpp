// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/result_list.h"

#include <algorithm>
#include <unordered_set>

namespace app {

// Every path goes through here, queued or replayed by reset(). A non-empty reason is keyed by the
// index the new row will have. A repeat adds neither to the file count nor to the total. A
// directory is pushed only when it differs from the last one, so consecutive rows from one
// directory share one index.
void ResultList::store(std::string_view path, const host::FoundIn& foundIn, bool ticked,
    const host::FoundSize& size, std::string_view reason)
{
    if (!reason.empty())
        reasons_.emplace(entries_.size(), reason);
    // Only a ticked entry can change the ticked count, so only then is the cached count dropped
    // for ticked() to recount.
    if (ticked)
        ticked_.reset();
    if (!size.repeat) {
        ++fileCount_;
        totalBytes_ += size.bytes;
    }
    if (directories_.empty() || !(directories_.back() == foundIn))
        directories_.push_back(foundIn);
    // The empty check comes first, so the subtraction is only made once a block exists. A path
    // that does not fit in what is left starts a new block, sized to the path when the path is
    // longer than kBlockSize. Example: 10 bytes left and a 30-byte path start a fresh 1 MiB block,
    // and the 10 bytes stay unused.
    if (blocks_.empty() || blockSize_ - blockUsed_ < path.size()) {
        blockSize_ = std::max(kBlockSize, path.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    std::copy(path.begin(), path.end(), blocks_.back().get() + blockUsed_);
    // The entry holds a block index, offset and length rather than a pointer; blocks never move,
    // so path() stays valid until release().
    entries_.push_back(
        {static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(blockUsed_),
            static_cast<std::uint32_t>(path.size()), static_cast<std::uint32_t>(directories_.size() - 1),
            ticked ? 1u : 0u, size.known ? 1u : 0u, size.repeat ? 1u : 0u, size.bytes});
    blockUsed_ += path.size();
}

// Frees all memory, not just the contents. Bumping generation_ makes every ticket handed out
// before now stale, so a late size for the old list is ignored.
void ResultList::release()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockSize_ = 0;
    blockUsed_ = 0;
    entries_.clear();
    entries_.shrink_to_fit();
    directories_.clear();
    directories_.shrink_to_fit();
    reasons_.clear();
    shownRows_ = 0;
    fileCount_ = 0;
    totalBytes_ = 0;
    ++generation_;
    // From above to is the empty range, so flush() reports no size change.
    sizedFrom_ = SIZE_MAX;
    sizedTo_ = 0;
    ticked_.reset();
}

void ResultList::append(
    std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size, std::string_view reason)
{
    store(path, foundIn, false, size, reason);
}

std::string_view ResultList::reason(std::size_t row) const
{
    const auto found = reasons_.find(row);
    return found == reasons_.end() ? std::string_view() : std::string_view(found->second);
}

std::uint64_t ResultList::appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat)
{
    store(path, foundIn, false, {0, false, repeat}, {});
    // The ticket packs generation_ into the high 32 bits and the row into the low 32: generation
    // 2, row 5 gives 0x0000000200000005.
    return (std::uint64_t{generation_} << 32) | (entries_.size() - 1);
}

void ResultList::setLateSize(std::uint64_t ticket, std::optional<std::uint64_t> bytes)
{
    const auto row = static_cast<std::size_t>(ticket & 0xFFFFFFFFu);
    // A stale generation, a row past the end, or no size at all leaves the entry unknown and
    // untouched.
    if (ticket >> 32 != generation_ || row >= entries_.size() || !bytes)
        return;
    Stored& entry = entries_[row];
    entry.bytes = *bytes;
    entry.sizeKnown = 1;
    // Repeats stay out of the total, as in store().
    if (!entry.repeat)
        totalBytes_ += *bytes;
    if (entry.ticked != 0)
        ticked_.reset();
    // A queued row needs no notice, since flush() shows it with its size already in place. Shown
    // rows widen the pending range: sizes for rows 3 then 7 give 3..7.
    if (row < shownRows_) {
        sizedFrom_ = std::min(sizedFrom_, row);
        sizedTo_ = std::max(sizedTo_, row);
    }
}

void ResultList::flush()
{
    if (sizedFrom_ <= sizedTo_) {
        const std::size_t from = sizedFrom_;
        const std::size_t to = sizedTo_;
        // The range is emptied before the hook runs, so sizes set during it start a new range.
        sizedFrom_ = SIZE_MAX;
        sizedTo_ = 0;
        rowsChanged(from, to, RowChange::Sizes);
    }
    if (shownRows_ == entries_.size())
        return;
    // Queued entries are announced as one batch: with 4 shown and 10 stored, rows 4..9; shownRows_
    // moves between the two hooks.
    rowsAboutToBeShown(shownRows_, entries_.size() - 1);
    shownRows_ = entries_.size();
    rowsShown();
}

void ResultList::clear()
{
    // The hooks bracket release(), so a view sees the whole list go at once. The observer runs
    // last, since the ticked count may have changed.
    aboutToReplaceAll();
    release();
    allReplaced();
    tellTicksChanged();
}

void ResultList::reset(const std::vector<Entry>& entries)
{
    aboutToReplaceAll();
    release();
    for (const auto& entry : entries)
        store(entry.path, entry.foundIn, entry.ticked, entry.size, entry.reason);
    // Every entry counts as shown without rowsAboutToBeShown, since allReplaced covers them all.
    shownRows_ = entries_.size();
    allReplaced();
    tellTicksChanged();
}

void ResultList::setTicked(std::size_t row, bool ticked)
{
    // `row` must be below size(). A queued row changes without a row notice.
    entries_[row].ticked = ticked ? 1 : 0;
    ticked_.reset();
    if (row < shownRows_)
        rowsChanged(row, row, RowChange::Ticks);
    tellTicksChanged();
}

void ResultList::setAllTicked(bool ticked)
{
    for (auto& entry : entries_)
        entry.ticked = ticked ? 1 : 0;
    ticksChanged();
}

void ResultList::invertTicks(const std::vector<std::size_t>& rows)
{
    if (rows.empty()) {
        // Duplicates in `rows` flip twice and cancel out.
        for (auto& entry : entries_)
            entry.ticked ^= 1u;
    } else {
        for (const std::size_t row : rows)
            entries_[row].ticked ^= 1u;
    }
    ticksChanged();
}

// One change for what may touch every row.
void ResultList::ticksChanged()
{
    ticked_.reset();
    // With no shown rows there is no range to report, and shownRows_ - 1 would wrap.
    if (shownRows_ > 0)
        rowsChanged(0, shownRows_ - 1, RowChange::Ticks);
    tellTicksChanged();
}

void ResultList::tellTicksChanged()
{
    if (ticksObserver_)
        ticksObserver_();
}

ResultList::Ticked ResultList::ticked() const
{
    // The count is cached in a mutable optional, so a const caller can fill it.
    if (!ticked_)
        ticked_ = countTicked();
    return *ticked_;
}

// A file listed by several patterns has its first row and repeats, all from one scan of
// its directory: only a scan with a ticked repeat needs the paths of its ticked rows.
ResultList::Ticked ResultList::countTicked() const
{
    Ticked out;
    std::vector<std::size_t> firstRows; // the scan's ticked first rows, until a repeat needs their paths
    std::unordered_set<std::string_view> files; // the scan's ticked files, once needed
    bool hashed = false;
    // UINT32_MAX exceeds every 29-bit directory index, so the first row always starts a new run.
    std::uint32_t directory = UINT32_MAX;
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        const Stored& entry = entries_[row];
        // store() gives a new index whenever the directory changes, so one index forms one run of
        // rows; all state resets at each run.
        if (entry.directory != directory) {
            directory = entry.directory;
            firstRows.clear();
            files.clear();
            hashed = false;
        }
        if (entry.ticked == 0)
            continue;
        ++out.rows;
        // A first row always adds its bytes; its path is only hashed once the run has a ticked
        // repeat.
        if (entry.repeat == 0) {
            out.bytes += entry.bytes;
            if (hashed)
                files.insert(path(row));
            else
                firstRows.push_back(row);
            continue;
        }
        // On the run's first ticked repeat, the ticked first rows are hashed. A repeat then adds
        // bytes only when its file is not yet counted: ticked first row a (100 bytes) plus ticked
        // repeat a gives 2 rows and 100 bytes.
        if (!hashed) {
            for (const std::size_t first : firstRows)
                files.insert(path(first));
            hashed = true;
        }
        if (files.insert(path(row)).second)
            out.bytes += entry.bytes;
    }
    return out;
}

std::vector<ResultList::Entry> ResultList::snapshot() const
{
    // Owning strings let the result outlive release() and be passed back to reset(); queued
    // entries are included.
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (std::size_t row = 0; row < entries_.size(); ++row)
        out.push_back(
            {std::string(path(row)), foundIn(row), isTicked(row), size(row), std::string(reason(row))});
    return out;
}

} // namespace app
