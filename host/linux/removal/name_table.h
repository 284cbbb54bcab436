// SPDX-License-Identifier: GPL-3.0-or-later
// A set of names, each numbered in the order it came, in one flat table with the names'
// text in large blocks: the package lists hold a hundred thousand names and more, read
// at once, and a name that is in none of them must be told in one probe.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace host::linux_host {

class NameTable
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The number of `name`; kNone when it is not in the table.
    std::uint32_t find(std::string_view name) const
    {
        if (slots_.empty())
            return kNone;
        const std::uint32_t hash = Hash(name);
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.number == kNone)
                return kNone;
            if (slot.hash == hash && names_[slot.number] == name)
                return slot.number;
        }
    }

    // The number of `name`, which is added (copied) when it is new.
    std::uint32_t add(std::string_view name)
    {
        if (2 * (names_.size() + 1) > slots_.size())
            grow(names_.size() + 1);
        const std::uint32_t hash = Hash(name);
        std::size_t at = hash & mask();
        for (; slots_[at].number != kNone; at = (at + 1) & mask()) {
            if (slots_[at].hash == hash && names_[slots_[at].number] == name)
                return slots_[at].number;
        }
        slots_[at] = {hash, std::uint32_t(names_.size())};
        names_.push_back(copy(name));
        return slots_[at].number;
    }

    std::string_view operator[](std::uint32_t number) const { return names_[number]; }

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t number = kNone;
    };

    static std::uint32_t Hash(std::string_view name)
    {
        const std::size_t full = std::hash<std::string_view>{}(name);
        return std::uint32_t(full ^ (full >> 32));
    }

    std::size_t mask() const { return slots_.size() - 1; }

    // At most half the slots in use, so that a probe ends soon.
    void grow(std::size_t count)
    {
        std::size_t size = 1024;
        while (size < 2 * count)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.number == kNone)
                continue;
            std::size_t at = slot.hash & mask();
            while (slots_[at].number != kNone)
                at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }

    // A copy of `name` in the last block, or in a new one when it has no room left.
    std::string_view copy(std::string_view name)
    {
        constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
        if (name.size() > blockRoom_) {
            blockRoom_ = std::max(kBlockSize, name.size());
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockRoom_));
            blockEnd_ = blocks_.back().get() + blockRoom_;
        }
        char* const start = blockEnd_ - blockRoom_;
        std::copy(name.begin(), name.end(), start);
        blockRoom_ -= name.size();
        return {start, name.size()};
    }

    std::vector<Slot> slots_; // a power of two of them
    std::deque<std::string_view> names_; // grows without moving what it holds
    std::vector<std::unique_ptr<char[]>> blocks_; // the names' text
    char* blockEnd_ = nullptr;
    std::size_t blockRoom_ = 0; // before the end of the last block
};

} // namespace host::linux_host
