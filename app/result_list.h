// SPDX-License-Identifier: GPL-3.0-or-later
// The result list's data: found paths as exact bytes with a tick, a size and a reason
// each, in one compact store. Rows arrive in batches: appended entries are queued and
// shown at the next flush(). A window adapts it by overriding the change hooks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/directory.h"

namespace app {

class ResultList
{
public:
    struct Entry
    {
        std::string path;
        host::FoundIn foundIn;
        bool ticked = false;
        host::FoundSize size;
        std::string reason; // why a delete pass left it, or empty
    };
    // What changed in rows already shown.
    enum class RowChange { Ticks, Sizes };

    ResultList() = default;
    virtual ~ResultList() = default;
    ResultList(const ResultList&) = delete;
    ResultList& operator=(const ResultList&) = delete;

    // Queues a path found in `foundIn`; it becomes a row at the next flush(). `reason`
    // says why a delete pass kept it.
    void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size = {},
        std::string_view reason = {});
    // Queues a path whose size comes later, through setLateSize with the ticket returned.
    std::uint64_t appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat);
    // The size for `ticket` (none: the file could not be examined); dropped when the list
    // was cleared or replaced since. A row already shown shows it at the next flush().
    void setLateSize(std::uint64_t ticket, std::optional<std::uint64_t> bytes);
    // Shows the queued paths as rows, in one batch, and the late sizes of rows shown.
    void flush();
    // Removes every row, queued ones too.
    void clear();
    // Replaces the content with `entries`, in order, all shown.
    void reset(const std::vector<Entry>& entries);

    std::size_t size() const { return entries_.size(); } // rows and queued paths
    std::size_t shownRows() const { return shownRows_; }
    std::string_view path(std::size_t row) const
    {
        const Stored& e = entries_[row];
        return std::string_view(blocks_[e.block].get() + e.offset, e.length);
    }
    const host::FoundIn& foundIn(std::size_t row) const { return directories_[entries_[row].directory]; }
    bool isTicked(std::size_t row) const { return entries_[row].ticked != 0; }
    void setTicked(std::size_t row, bool ticked);
    // Ticks every entry, or none.
    void setAllTicked(bool ticked);
    // Flips the tick of each of `rows`; every entry when `rows` is empty.
    void invertTicks(const std::vector<std::size_t>& rows = {});
    host::FoundSize size(std::size_t row) const
    {
        const Stored& e = entries_[row];
        return {e.bytes, e.sizeKnown != 0, e.repeat != 0};
    }
    // Why a delete pass kept the row, or empty text.
    std::string_view reason(std::size_t row) const;
    // Files listed (a file listed twice counts once) and their total known size.
    std::uint64_t fileCount() const { return fileCount_; }
    std::uint64_t totalBytes() const { return totalBytes_; }
    // Every entry, as the list holds it now.
    std::vector<Entry> snapshot() const;

    // The ticked rows and the known size of the files they name, a file that several
    // patterns listed counted once, whichever of its rows are ticked.
    struct Ticked
    {
        std::uint64_t rows = 0;
        std::uint64_t bytes = 0;
        friend bool operator==(const Ticked&, const Ticked&) = default;
    };
    Ticked ticked() const;
    // `observer` runs after ticks changed: one row's, every row's, or all rows replaced.
    void onTicksChanged(std::function<void()> observer) { ticksObserver_ = std::move(observer); }

protected:
    // Rows first..last (inclusive) are about to be shown, and have been.
    virtual void rowsAboutToBeShown(std::size_t /*first*/, std::size_t /*last*/) { }
    virtual void rowsShown() { }
    // Every row is about to go or be replaced, and has.
    virtual void aboutToReplaceAll() { }
    virtual void allReplaced() { }
    // Shown rows first..last (inclusive) changed.
    virtual void rowsChanged(std::size_t /*first*/, std::size_t /*last*/, RowChange /*what*/) { }

private:
    // 24 bytes per entry; the path bytes live in fixed blocks, so growing the list
    // never doubles a buffer and never moves what is stored. Files arrive directory
    // by directory, so each names its directory by an index into directories_.
    struct Stored
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t directory : 29;
        std::uint32_t ticked : 1;
        std::uint32_t sizeKnown : 1;
        std::uint32_t repeat : 1;
        std::uint64_t bytes;
    };
    static constexpr std::size_t kBlockSize = 1 << 20;

    void store(std::string_view path, const host::FoundIn& foundIn, bool ticked, const host::FoundSize& size,
        std::string_view reason);
    void ticksChanged();
    void release();
    Ticked countTicked() const;
    void tellTicksChanged();

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = kBlockSize; // bytes used in the last block
    std::size_t blockSize_ = 0; // size of the last block
    std::deque<Stored> entries_;
    std::vector<host::FoundIn> directories_;
    std::unordered_map<std::size_t, std::string> reasons_; // by row; only kept rows have one
    std::size_t shownRows_ = 0;
    std::uint64_t fileCount_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::uint32_t generation_ = 0; // counts clears and replacements, for late sizes' tickets
    std::size_t sizedFrom_ = SIZE_MAX; // shown rows whose late sizes the view has not been told of
    std::size_t sizedTo_ = 0;
    mutable std::optional<Ticked> ticked_; // counted when first asked for since ticks or sizes changed
    std::function<void()> ticksObserver_;
};

} // namespace app
