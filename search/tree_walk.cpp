// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/tree_walk.h"

#include "host/attributes.h"
#include "host/path.h"
#include "search/junk_search.h"

namespace search {
namespace {

// The scan asks for every entry but directories (hidden and system files included);
// the walk asks for directories only, so hidden ones are never entered.
constexpr unsigned kScanAttributes = 0x6E;
constexpr unsigned kWalkAttributes = host::faDirectory;
// How long the end of a walk waits for the last sizes before it lets events run.
constexpr std::chrono::milliseconds kDrainStep(20);

} // namespace

TreeWalk::TreeWalk(host::Host& host, PatternSource& patterns, SearchSink& sink)
    : host_(host)
    , patternSource_(patterns)
    , sink_(sink)
{
}

std::string_view TreeWalk::subdirName(std::size_t i) const
{
    return std::string_view(subdirBytes_).substr(subdirs_[i].offset, subdirs_[i].length);
}

// True when the patterns changed.
bool TreeWalk::refreshPatterns()
{
    // Compared in place: the source keeps its patterns, so a directory copies nothing.
    const std::vector<std::string>& texts = patternSource_.activePatterns();
    if (patternsKnown_ && texts == patternTexts_)
        return false;
    patternTexts_ = texts;
    std::vector<host::WildcardPattern> patterns;
    patterns.reserve(patternTexts_.size());
    for (const auto& text : patternTexts_)
        patterns.emplace_back(text);
    patterns_ = host::WildcardSet(std::move(patterns));
    patternsKnown_ = true;
    return true;
}

// Tells the tree what the walk will ask below: the subdirectories it enters and, when
// `sizes`, the sizes of what the patterns list.
void TreeWalk::planReadAhead(bool sizes)
{
    auto plan = std::make_shared<host::ReadAheadPlan>();
    plan->subdirectoryAttributes = kWalkAttributes;
    if (sizes) {
        plan->sizedAttributes = kScanAttributes;
        plan->sizedPatterns = patterns_;
    }
    sizesPlanned_ = sizes;
    tree_->readAhead(std::move(plan));
}

// The entries of listing_ that each pattern matches, in directory order.
void TreeWalk::matchListing()
{
    matches_.resize(patterns_.patterns().size());
    for (auto& matches : matches_)
        matches.clear();
    for (std::size_t i = 0; i < listing_.size(); ++i) {
        if (!host::IsRequested(listing_.attributes(i), kScanAttributes))
            continue;
        screened_.assign(listing_.name(i));
        patterns_.forEachMatch(
            screened_, [&](std::size_t p) { matches_[p].push_back(static_cast<std::uint32_t>(i)); });
    }
}

// Lists, pattern by pattern, the entries of listing_ that match, in directory order.
void TreeWalk::scan()
{
    const bool patternsChanged = refreshPatterns();
    const std::size_t directoryLength = path_.size();
    matchListing();
    const bool wantsSizes = sink_.wantsSizes();
    const bool sizesLater = wantsSizes && sink_.takesSizesLater() && tree_->readsSizesLater();
    if (walking_ && (wantsSizes != sizesPlanned_ || (wantsSizes && patternsChanged)))
        planReadAhead(wantsSizes);
    if (wantsSizes) {
        sizes_.assign(listing_.size(), host::FoundSize{});
        listed_.assign(listing_.size(), false);
    }

    for (std::size_t p = 0; p < matches_.size(); ++p) {
        host::AppendComponent(path_, patterns_.patterns()[p].text());
        sink_.setStatus(path_);
        path_.resize(directoryLength);
        processEvents();
        for (const std::uint32_t i : matches_[p]) {
            processEvents();
            host::AppendComponent(path_, listing_.name(i));
            sink_.setStatus(path_);
            if (sizesLater)
                appendSizeLater(i);
            else
                sink_.append(path_, foundIn_, wantsSizes ? sizeOf(i) : host::FoundSize{});
            path_.resize(directoryLength);
            if (StopRequested)
                break;
        }
    }
}

// The size of entry i of listing_, read once per scan however many patterns list it.
host::FoundSize TreeWalk::sizeOf(std::size_t i)
{
    if (listed_[i]) {
        host::FoundSize again = sizes_[i];
        again.repeat = true;
        return again;
    }
    listed_[i] = true;
    if (const auto known = listing_.knownSize(i))
        sizes_[i] = {*known, true, false};
    else if (const auto bytes = tree_->fileSize(listing_.name(i)))
        sizes_[i] = {*bytes, true, false};
    return sizes_[i];
}

// Appends entry i of listing_ at once, with its size when the listing holds it, and
// else asks the tree to read the size while the walk goes on.
void TreeWalk::appendSizeLater(std::size_t i)
{
    const bool repeat = listed_[i];
    listed_[i] = true;
    if (const auto known = listing_.knownSize(i)) {
        sink_.append(path_, foundIn_, {*known, true, repeat});
        return;
    }
    tree_->requestSize(listing_.name(i), sink_.appendSizeLater(path_, foundIn_, repeat));
    sizesAsked_ = true;
}

// Hands the sink the sizes the tree has read, after waiting up to `waitForAll` for the
// rest.
void TreeWalk::deliverSizes(std::chrono::milliseconds waitForAll)
{
    const bool allRead = tree_->takeSizes(lateSizes_, waitForAll);
    for (const host::LateSize& size : lateSizes_)
        sink_.sizeRead(size.ticket, size.bytes);
    sizesAsked_ = !allRead;
}

void TreeWalk::processEvents()
{
    if (sizesAsked_)
        deliverSizes(std::chrono::milliseconds(0));
    sink_.processEvents();
}

// Reads and scans the directory the tree now stands in, and queues its subdirectories.
void TreeWalk::enterCurrent()
{
    foundIn_.directory = tree_->currentDirectory();
    if (!tree_->read(listing_))
        listing_.clear();
    scan();
    const std::size_t first = subdirs_.size();
    for (std::size_t i = 0; i < listing_.size(); ++i) {
        if (!listing_.isDirectory(i) || !host::IsRequested(listing_.attributes(i), kWalkAttributes))
            continue;
        const std::string_view name = listing_.name(i);
        subdirs_.push_back(
            {static_cast<std::uint32_t>(subdirBytes_.size()), static_cast<std::uint32_t>(name.size())});
        subdirBytes_.append(name);
    }
    frames_.push_back({path_.size(), first, first, subdirs_.size()});
}

// What the walk of a directory does once a subdirectory's walk has returned.
void TreeWalk::afterChild()
{
    Frame& parent = frames_.back();
    path_.resize(parent.pathLength);
    if (StopRequested)
        parent.next = parent.end;
    else
        processEvents();
}

// Opens a new tree at `root` and stands the walk there; false when it cannot be opened.
bool TreeWalk::openRoot(const std::string& root)
{
    tree_ = host_.newDirectoryTree();
    if (!tree_->openRoot(root)) {
        reportIncomplete();
        return false;
    }
    path_ = root;
    foundIn_ = {tree_->currentDirectory(), static_cast<std::uint32_t>(root.size())};
    return true;
}

// True when the user protects the directory path_ names: the walk stays out of it.
bool TreeWalk::protectedHere()
{
    const ProtectedFolders* folders = patternSource_.protectedFolders();
    return folders && !folders->empty() && folders->protects(path_);
}

void TreeWalk::walk(const std::string& root)
{
    path_ = root;
    if (protectedHere() || !openRoot(root))
        return;
    walking_ = true;
    planReadAhead(false);
    frames_.clear();
    subdirs_.clear();
    subdirBytes_.clear();
    enterCurrent();

    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (StopRequested || frame.next == frame.end) {
            if (frame.first < subdirs_.size()) {
                subdirBytes_.resize(subdirs_[frame.first].offset);
                subdirs_.resize(frame.first);
            }
            frames_.pop_back();
            if (frames_.empty())
                break;
            tree_->leave();
            afterChild();
            continue;
        }
        const std::size_t index = frame.next++;
        path_.resize(frame.pathLength);
        const std::string_view name = subdirName(index);
        host::AppendComponent(path_, name);
        sink_.setStatus(path_);
        if (!protectedHere() && tree_->enter(name))
            enterCurrent();
        else
            afterChild();
    }
    finish();
}

void TreeWalk::scanOnly(const std::string& directory)
{
    path_ = directory;
    if (protectedHere() || !openRoot(directory))
        return;
    walking_ = false;
    if (!tree_->read(listing_))
        listing_.clear();
    scan();
    finish();
}

// Ends the walk once the sink has every size it was promised.
void TreeWalk::finish()
{
    // Every size asked for reaches the sink before the walk returns; while a slow disk
    // still reads them, events keep running, so the window never stops answering.
    while (sizesAsked_) {
        deliverSizes(kDrainStep);
        if (sizesAsked_)
            sink_.processEvents();
    }
    reportIncomplete();
    tree_.reset();
}

// Tells the sink when the tree missed directories for want of system resources.
void TreeWalk::reportIncomplete()
{
    if (tree_->incomplete())
        sink_.incomplete();
}

} // namespace search
