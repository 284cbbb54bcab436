// SPDX-License-Identifier: GPL-3.0-or-later
// One depth-first walk over a directory tree, iterative so that deep trees cannot
// exhaust the stack.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/wildcard_set.h"
#include "search/search_sink.h"

namespace search {

class TreeWalk
{
public:
    TreeWalk(host::Host& host, PatternSource& patterns, SearchSink& sink);

    void walk(const std::string& root);
    // Scans the current directory of an opened tree (used for a single directory).
    void scanOnly(const std::string& directory);

private:
    struct Frame
    {
        std::size_t pathLength; // length of this directory's path in path_
        std::size_t first; // this frame's first subdirectory, index into subdirs_
        std::size_t next; // next subdirectory to visit, index into subdirs_
        std::size_t end; // one past this frame's last subdirectory
    };
    struct Name
    {
        std::uint32_t offset;
        std::uint32_t length;
    };

    bool openRoot(const std::string& root);
    bool protectedHere();
    void enterCurrent();
    void matchListing();
    void scan();
    void afterChild();
    host::FoundSize sizeOf(std::size_t i);
    void appendSizeLater(std::size_t i);
    void deliverSizes(std::chrono::milliseconds waitForAll);
    void processEvents();
    void finish();
    void reportIncomplete();
    bool refreshPatterns();
    void planReadAhead(bool sizes);
    std::string_view subdirName(std::size_t i) const;

    host::Host& host_;
    PatternSource& patternSource_;
    SearchSink& sink_;
    std::unique_ptr<host::DirectoryTree> tree_;

    std::string path_; // the current directory, or a file or pattern below it
    std::vector<Frame> frames_;
    std::string subdirBytes_;
    std::vector<Name> subdirs_;

    host::FoundIn foundIn_; // the directory being scanned
    host::DirectoryListing listing_;
    host::ScreenedName screened_;
    std::vector<std::vector<std::uint32_t>> matches_; // per pattern, the entries of listing_ it lists
    std::vector<host::FoundSize> sizes_; // per entry of listing_, when the sink wants sizes
    std::vector<bool> listed_; // per entry of listing_: listed by this scan already
    std::vector<std::string> patternTexts_;
    host::WildcardSet patterns_;
    bool patternsKnown_ = false;
    bool walking_ = false; // a tree walk, which the tree may read ahead of
    bool sizesPlanned_ = false; // the tree was asked to read sizes ahead
    bool sizesAsked_ = false; // sizes asked of the tree are still to be handed to the sink
    std::vector<host::LateSize> lateSizes_;
};

} // namespace search
