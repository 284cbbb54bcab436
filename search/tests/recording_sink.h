// SPDX-License-Identifier: GPL-3.0-or-later
// A sink that records what a search reports, in order, and lets a test act at its
// event points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/search_sink.h"

namespace searchtest {

class RecordingSink : public search::SearchSink
{
public:
    void setStatus(std::string_view text) override
    {
        status = text;
        trace.push_back("status " + std::string(text));
    }
    bool wantsSizes() const override { return sized; }
    void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size) override
    {
        paths.emplace_back(path);
        found.push_back(foundIn);
        sizes.push_back(size);
        trace.push_back("append " + std::string(path));
    }
    bool takesSizesLater() const override { return sizesLater; }
    // The ticket is the file's index in `paths`; its size stays unknown until sizeRead.
    std::uint64_t appendSizeLater(std::string_view path, const host::FoundIn& foundIn, bool repeat) override
    {
        append(path, foundIn, {0, false, repeat});
        return paths.size() - 1;
    }
    void sizeRead(std::uint64_t ticket, std::optional<std::uint64_t> bytes) override
    {
        host::FoundSize& size = sizes.at(ticket);
        size.bytes = bytes.value_or(0);
        size.known = bytes.has_value();
        ++lateSizes;
        trace.push_back("size " + paths.at(ticket));
    }
    void incomplete() override
    {
        ++incompleteWalks;
        trace.emplace_back("incomplete");
    }
    void clear() override
    {
        paths.clear();
        found.clear();
        sizes.clear();
        trace.emplace_back("clear");
    }
    void processEvents() override
    {
        trace.emplace_back("events");
        ++eventCount;
        if (onEvents)
            onEvents(eventCount);
    }

    std::string status;
    std::vector<std::string> paths;
    std::vector<host::FoundIn> found; // where each path was found
    std::vector<host::FoundSize> sizes; // each path's size, when `sized`
    bool sized = false;
    bool sizesLater = false; // with `sized`: sizes may come after their files
    std::size_t lateSizes = 0; // sizes that came after their files
    int incompleteWalks = 0; // walks that missed directories for want of descriptors
    std::vector<std::string> trace;
    int eventCount = 0;
    std::function<void(int)> onEvents;
};

class Patterns : public search::PatternSource
{
public:
    explicit Patterns(std::vector<std::string> initial)
        : current(std::move(initial))
    {
    }
    const std::vector<std::string>& activePatterns() override
    {
        ++asked;
        return current;
    }
    std::vector<std::string> current;
    int asked = 0;
};

} // namespace searchtest
