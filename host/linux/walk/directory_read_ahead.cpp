// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/walk/directory_read_ahead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <system_error>

#include "host/linux/walk/directory_reading.h"

namespace host::linux_host {

// One directory the walk will enter, has entered, or has passed by.
struct DirectoryReadAhead::Node
{
    enum class State {
        Pending, // known from its parent's listing, not opened yet (queued)
        Reading, // a reader has it (queued, so that its subdirectories take its place)
        Ready, // read ahead, not reached by the walk yet
        Failed, // a reader could not read it: the walk will try itself
        Walked, // the walk stands in it or below it
    };
    // Why the node holds its directory open.
    enum class Holds {
        Nothing,
        Parent, // subdirectories wait to be opened from it
        Listing, // a listing read ahead waits for the walk's comparison
    };

    Node(std::string_view entry, Node* above)
        : name(entry)
        , parent(above)
    {
    }

    const std::string name; // relative to the parent; never changes, so readers read it unlocked
    Node* const parent;
    State state = State::Pending;
    bool abandoned = false; // dropped while a reader had it: the reader lets it go
    std::shared_ptr<UniqueFd> fd;
    Holds holds = Holds::Nothing;
    OpenedDirectory opened; // what the listing was read from, once Ready
    DirectoryListing listing; // while Ready and its directory is held open
    std::size_t listingBytes = 0; // what `listing` counts in the budget
    // Subdirectories in listing order; null once entered or dropped.
    std::vector<std::unique_ptr<Node>> children;
    std::size_t nextChild = 0; // the walk has entered or passed by those before
    std::size_t unopened = 0; // children still Pending
    Node* previous = nullptr; // in the queue
    Node* next = nullptr;
    bool queued = false;
};

// What a reader brings back from one directory.
struct DirectoryReadAhead::Reading
{
    bool read = false;
    std::shared_ptr<UniqueFd> fd;
    OpenedDirectory opened;
    DirectoryListing listing;
};

namespace {

// Listings read ahead but not taken hold at most about this much memory.
constexpr std::size_t kListingBytes = std::size_t{32} * 1024 * 1024;
// Descriptors let go wait for a reader to close this many at once, or an eighth of the
// budget when that is less.
constexpr std::size_t kCloseBatch = 32;
// Readers look this far down the queue for a directory they can open.
constexpr std::size_t kLookAhead = 64;
// A read by the walk that took longer than this (plus a little per entry) waited for
// the disk: a warm one takes a few microseconds, a cold one tens. Readers start when
// slow reads outnumber fast ones by a few, so that a warm walk that is held up now and
// then starts none.
constexpr std::uint64_t kSlowReadNs = 30'000;
constexpr std::uint64_t kSlowReadPerEntryNs = 1'000;
constexpr std::size_t kSlowReadsBeforeReaders = 4;

// Reads the sizes the plan names, without following links.
void ReadSizes(int fd, const ReadAheadPlan& plan, DirectoryListing& listing)
{
    ScreenedName screened;
    std::string name;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (!IsRequested(listing.attributes(i), plan.sizedAttributes))
            continue;
        screened.assign(listing.name(i));
        if (!plan.sizedPatterns.matchesAny(screened))
            continue;
        struct stat st
        {
        };
        name.assign(listing.name(i));
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            listing.setSize(i, static_cast<std::uint64_t>(st.st_size));
    }
}

// Descriptors the read-ahead may hold at once: its quarter of what the process may
// open (the walk keeps as much for its own), and no more than it can use: half for
// directories to open subdirectories from, half to keep directories whose listings
// wait for the walk.
std::size_t DescriptorBudget()
{
    return std::clamp<std::size_t>(QuarterOfDescriptorLimit(), 2, 2 * DirectoryReadAhead::kAhead);
}

} // namespace

DirectoryReadAhead::DirectoryReadAhead(dev_t device, std::uint64_t mount,
    std::shared_ptr<const ReadAheadPlan> plan, bool eager, std::size_t descriptors)
    : device_(device)
    , mount_(mount)
    , eager_(eager)
    , parentBudget_(std::max<std::size_t>((descriptors ? descriptors : DescriptorBudget()) / 2, 1))
    , heldBudget_((descriptors ? descriptors : DescriptorBudget()) - parentBudget_)
    , closeBatch_(std::clamp<std::size_t>((parentBudget_ + heldBudget_) / 8, 1, kCloseBatch))
    , plan_(std::move(plan))
{
}

DirectoryReadAhead::~DirectoryReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
    // Readers have finished: whatever is left hangs below the walked nodes.
    const Lock lock(mutex_);
    while (!walked_.empty()) {
        std::unique_ptr<Node> node = std::move(walked_.back());
        walked_.pop_back();
        dropLocked(lock, std::move(node));
    }
}

void DirectoryReadAhead::setPlan(std::shared_ptr<const ReadAheadPlan> plan)
{
    walk_.check();
    const std::lock_guard lock(mutex_);
    plan_ = std::move(plan);
}

void DirectoryReadAhead::waitUntilIdle()
{
    walk_.check();
    Lock lock(mutex_);
    idle_.wait(lock, [this, &lock] { return sleeping_ == threads_.size() && !pickLocked(lock); });
}

DirectoryReadAhead::Node* DirectoryReadAhead::start()
{
    walk_.check();
    const std::lock_guard lock(mutex_);
    auto node = std::make_unique<Node>(std::string_view(), nullptr);
    node->state = Node::State::Walked;
    walked_.push_back(std::move(node));
    return walked_.back().get();
}

DirectoryReadAhead::Node* DirectoryReadAhead::enter(Node* parent, std::string_view name)
{
    walk_.check();
    const Lock lock(mutex_);
    std::unique_ptr<Node> node;
    if (parent) {
        auto& children = parent->children;
        for (std::size_t i = parent->nextChild; i < children.size(); ++i) {
            if (!children[i] || children[i]->name != name)
                continue;
            // The walk passed by those before (it could not open them).
            for (std::size_t j = parent->nextChild; j < i; ++j) {
                if (children[j])
                    dropLocked(lock, std::move(children[j]));
            }
            node = std::move(children[i]);
            parent->nextChild = i + 1;
            break;
        }
    }
    if (node) {
        switch (node->state) {
        case Node::State::Pending:
            unqueueLocked(lock, node.get());
            openedLocked(lock, node.get());
            node->state = Node::State::Walked;
            break;
        case Node::State::Reading:
            // The walk reads it itself rather than wait; the reader throws its read away.
            unqueueLocked(lock, node.get());
            node->abandoned = true;
            abandoned_.push_back(std::move(node));
            break;
        case Node::State::Failed:
            node->state = Node::State::Walked;
            break;
        case Node::State::Ready:
        case Node::State::Walked:
            break;
        }
    }
    if (!node) {
        node = std::make_unique<Node>(name, parent);
        node->state = Node::State::Walked;
    }
    walked_.push_back(std::move(node));
    Node* const entered = walked_.back().get();
    // Readers open subdirectories of the deepest walked directories only: the walk
    // reads those of the others itself when it comes back to them.
    if (walked_.size() > kOpenWalked && walked_[walked_.size() - 1 - kOpenWalked]->unopened > 0)
        dropChildrenLocked(lock, walked_[walked_.size() - 1 - kOpenWalked].get(), true);
    wakeLocked(lock);
    return entered;
}

bool DirectoryReadAhead::take(Node* node, const OpenedDirectory& opened, DirectoryListing& listing)
{
    walk_.check();
    const Lock lock(mutex_);
    if (node->state != Node::State::Ready)
        return false;
    node->state = Node::State::Walked;
    --ahead_;
    const bool same = node->opened.inode == opened.inode && node->opened.changed == opened.changed;
    if (same) {
        swap(listing, node->listing);
        ++taken_;
    } else {
        // Another directory: the walk opens subdirectories from its own.
        releaseDescriptorLocked(lock, node);
    }
    discardListingLocked(lock, node);
    reviewDescriptorLocked(lock, node);
    wakeLocked(lock);
    return same;
}

void DirectoryReadAhead::readByWalk(Node* node, int fd, const DirectoryListing& listing)
{
    walk_.check();
    bool opensSubdirectories = false;
    {
        const Lock lock(mutex_);
        // What readers found below it stays when the walk finds the same subdirectories:
        // each listing is still compared when the walk gets there.
        if (!sameSubdirectoriesLocked(lock, node, listing)) {
            dropChildrenLocked(lock, node, false);
            addChildrenLocked(lock, node, listing, nullptr);
        }
        opensSubdirectories = node->unopened > 0 && !node->fd;
    }
    // No reader opens the subdirectories before the node has a descriptor.
    if (!opensSubdirectories)
        return;
    auto copy = std::make_shared<UniqueFd>(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy->valid())
        return;
    const Lock lock(mutex_);
    if (!node->fd) {
        node->fd = std::move(copy);
        reviewDescriptorLocked(lock, node);
        wakeLocked(lock);
    }
}

void DirectoryReadAhead::leave(Node* node)
{
    walk_.check();
    const Lock lock(mutex_);
    // The walk leaves the deepest directory it stands in.
    const auto walked = std::find_if(walked_.rbegin(), walked_.rend(),
        [node](const std::unique_ptr<Node>& each) { return each.get() == node; });
    if (walked == walked_.rend())
        return;
    std::unique_ptr<Node> left = std::move(*walked);
    walked_.erase(std::next(walked).base());
    dropLocked(lock, std::move(left));
}

// A reader: takes the next directory in the walk's order, reads it, hands it over.
void DirectoryReadAhead::run()
{
    std::vector<char> buffer(kDirectoryBufferSize);
    std::vector<std::shared_ptr<UniqueFd>> closing;
    Lock lock(mutex_);
    while (!stopping_) {
        if (!toClose_.empty()) {
            closing.swap(toClose_);
            lock.unlock();
            closing.clear();
            lock.lock();
            continue;
        }
        Node* node = pickLocked(lock);
        if (!node) {
            ++sleeping_;
            idle_.notify_all();
            wake_.wait(lock);
            --sleeping_;
            continue;
        }
        std::shared_ptr<UniqueFd> parent = node->parent->fd;
        node->state = Node::State::Reading;
        openedLocked(lock, node);
        ++reading_;
        ++ahead_;
        const std::shared_ptr<const ReadAheadPlan> plan = plan_;
        Reading reading;
        if (!spare_.empty()) {
            swap(reading.listing, spare_.back());
            spare_.pop_back();
        }
        wakeLocked(lock); // there may be more for another reader
        lock.unlock();

        UniqueFd fd(::openat(parent->get(), node->name.c_str(), kDirectoryOpenFlags | O_NOFOLLOW));
        parent.reset();
        FileIdentity id;
        if (fd.valid() && Examine(fd.get(), id) && id.directory && id.device == device_ && id.mount == mount_
            && ReadEntries(fd.get(), buffer, reading.listing)) {
            if (!plan->sizedPatterns.empty())
                ReadSizes(fd.get(), *plan, reading.listing);
            reading.read = true;
            reading.opened = {id.inode, id.changed};
            reading.fd = std::make_shared<UniqueFd>(std::move(fd));
        }

        lock.lock();
        finishLocked(lock, node, reading);
    }
}

// The first directory in the walk's order that a reader can open now, when the
// budgets allow one more.
DirectoryReadAhead::Node* DirectoryReadAhead::pickLocked(const Lock& lock)
{
    AssertHolds(lock, mutex_);
    if (parentFds_ + reading_ >= parentBudget_ || ahead_ >= kAhead || listingBytes_ >= kListingBytes)
        return nullptr;
    std::size_t looked = 0;
    for (Node* node = queueHead_; node && looked < kLookAhead; node = node->next, ++looked) {
        if (node->state == Node::State::Pending && node->parent->fd)
            return node;
    }
    return nullptr;
}

void DirectoryReadAhead::finishLocked(const Lock& lock, Node* node, Reading& reading)
{
    AssertHolds(lock, mutex_);
    --reading_;
    if (node->abandoned || !reading.read) {
        --ahead_;
        toClose_.push_back(std::move(reading.fd));
        spareListingLocked(lock, reading.listing);
        if (node->abandoned) {
            std::erase_if(
                abandoned_, [node](const std::unique_ptr<Node>& each) { return each.get() == node; });
            return;
        }
        unqueueLocked(lock, node);
        node->state = Node::State::Failed;
        return;
    }
    node->state = Node::State::Ready;
    node->opened = reading.opened;
    node->fd = std::move(reading.fd);
    swap(node->listing, reading.listing);
    node->listingBytes = node->listing.footprint();
    listingBytes_ += node->listingBytes;
    spareListingLocked(lock, reading.listing);
    // Its subdirectories take its place in the queue.
    Node* const before = node->previous;
    unqueueLocked(lock, node);
    addChildrenLocked(lock, node, node->listing, before);
    reviewDescriptorLocked(lock, node);
    wakeLocked(lock);
}

// Whether `node` already has exactly the subdirectories of `listing`, in its order.
bool DirectoryReadAhead::sameSubdirectoriesLocked(
    const Lock& lock, const Node* node, const DirectoryListing& listing) const
{
    AssertHolds(lock, mutex_);
    const unsigned attributes = plan_->subdirectoryAttributes;
    std::size_t next = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (!listing.isDirectory(i) || !IsRequested(listing.attributes(i), attributes))
            continue;
        if (next >= node->children.size() || !node->children[next]
            || node->children[next]->name != listing.name(i))
            return false;
        ++next;
    }
    return next == node->children.size() && node->nextChild == 0;
}

// Makes nodes for the subdirectories the walk will enter, queued after `after` (at
// the front when null): before everything that follows in the walk's order.
void DirectoryReadAhead::addChildrenLocked(
    const Lock& lock, Node* node, const DirectoryListing& listing, Node* after)
{
    AssertHolds(lock, mutex_);
    const unsigned attributes = plan_->subdirectoryAttributes;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (!listing.isDirectory(i) || !IsRequested(listing.attributes(i), attributes))
            continue;
        Node* const child = node->children.emplace_back(std::make_unique<Node>(listing.name(i), node)).get();
        ++node->unopened;
        queueAfterLocked(lock, child, after);
        after = child;
    }
}

// `child` is no longer waiting to be opened.
void DirectoryReadAhead::openedLocked(const Lock& lock, Node* child)
{
    AssertHolds(lock, mutex_);
    --child->parent->unopened;
    reviewDescriptorLocked(lock, child->parent);
}

// Keeps the node's directory open while subdirectories wait to be opened from it, or
// while its listing waits for the walk and the budget allows; otherwise lets it go.
void DirectoryReadAhead::reviewDescriptorLocked(const Lock& lock, Node* node)
{
    AssertHolds(lock, mutex_);
    using Holds = Node::Holds;
    Holds holds = Holds::Nothing;
    if (node->fd && node->unopened > 0)
        holds = Holds::Parent;
    else if (node->fd && node->state == Node::State::Ready
        && (node->holds == Holds::Listing || heldFds_ < heldBudget_))
        holds = Holds::Listing;
    if (holds == Holds::Nothing) {
        releaseDescriptorLocked(lock, node);
        return;
    }
    parentFds_ -= node->holds == Holds::Parent;
    heldFds_ -= node->holds == Holds::Listing;
    parentFds_ += holds == Holds::Parent;
    heldFds_ += holds == Holds::Listing;
    node->holds = holds;
}

// Lets the node's descriptor go: a reader closes it after it lets go of the lock, so
// that neither the lock nor the walk waits for close().
void DirectoryReadAhead::releaseDescriptorLocked(const Lock& lock, Node* node)
{
    AssertHolds(lock, mutex_);
    parentFds_ -= node->holds == Node::Holds::Parent;
    heldFds_ -= node->holds == Node::Holds::Listing;
    node->holds = Node::Holds::Nothing;
    if (node->fd)
        toClose_.push_back(std::move(node->fd));
}

void DirectoryReadAhead::discardListingLocked(const Lock& lock, Node* node)
{
    AssertHolds(lock, mutex_);
    listingBytes_ -= node->listingBytes;
    node->listingBytes = 0;
    spareListingLocked(lock, node->listing);
}

// Removes `node` and everything below it; a node a reader has is left to the reader.
void DirectoryReadAhead::dropLocked(const Lock& lock, std::unique_ptr<Node> node)
{
    AssertHolds(lock, mutex_);
    unqueueLocked(lock, node.get());
    switch (node->state) {
    case Node::State::Pending:
        openedLocked(lock, node.get());
        break;
    case Node::State::Reading:
        node->abandoned = true;
        abandoned_.push_back(std::move(node));
        return;
    case Node::State::Ready:
        --ahead_;
        break;
    case Node::State::Failed:
    case Node::State::Walked:
        break;
    }
    dropChildrenLocked(lock, node.get(), false);
    releaseDescriptorLocked(lock, node.get());
    discardListingLocked(lock, node.get());
    node.reset();
    wakeLocked(lock);
}

// Drops the subdirectories of `node` the walk has not entered; with `unopenedOnly`,
// only those no reader has opened.
void DirectoryReadAhead::dropChildrenLocked(const Lock& lock, Node* node, bool unopenedOnly)
{
    AssertHolds(lock, mutex_);
    for (std::size_t i = node->nextChild; i < node->children.size(); ++i) {
        std::unique_ptr<Node>& child = node->children[i];
        if (child && (!unopenedOnly || child->state == Node::State::Pending))
            dropLocked(lock, std::move(child));
    }
    if (!unopenedOnly) {
        node->children.clear();
        node->nextChild = 0;
    }
}

void DirectoryReadAhead::queueAfterLocked(const Lock& lock, Node* node, Node* after)
{
    AssertHolds(lock, mutex_);
    node->previous = after;
    node->next = after ? after->next : queueHead_;
    (node->next ? node->next->previous : queueTail_) = node;
    (after ? after->next : queueHead_) = node;
    node->queued = true;
}

void DirectoryReadAhead::unqueueLocked(const Lock& lock, Node* node)
{
    AssertHolds(lock, mutex_);
    if (!node->queued)
        return;
    (node->previous ? node->previous->next : queueHead_) = node->next;
    (node->next ? node->next->previous : queueTail_) = node->previous;
    node->previous = node->next = nullptr;
    node->queued = false;
}

// Keeps the storage of a listing no longer needed for a reader's next read.
void DirectoryReadAhead::spareListingLocked(const Lock& lock, DirectoryListing& listing)
{
    AssertHolds(lock, mutex_);
    const std::size_t bytes = listing.footprint();
    if (bytes > 0 && bytes <= kListingBytes / 256 && spare_.size() < kReaders * 4) {
        spare_.emplace_back();
        swap(spare_.back(), listing);
    }
    listing.clear();
}

// Wakes a sleeping reader when the budget leaves room for a few more reads and there
// is a directory to read, so that the walk does not wake one for every directory it
// takes, nor for nothing where it walks faster than readers can read ahead (a deep
// chain): a wake-up costs the walk more than the read it saves there.
void DirectoryReadAhead::wakeLocked(const Lock& lock)
{
    AssertHolds(lock, mutex_);
    if (sleeping_ == 0)
        return;
    if ((parentFds_ + reading_ + parentBudget_ / 4 <= parentBudget_ && ahead_ < kAhead && pickLocked(lock))
        || toClose_.size() >= closeBatch_)
        wake_.notify_one();
}

// Starts readers once the walk's own reads show that the disk is slow: one more for
// every slow read, up to the limit.
void DirectoryReadAhead::noteWalkRead(std::uint64_t nanoseconds, std::size_t entries)
{
    walk_.check();
    if (!eager_ && nanoseconds < kSlowReadNs + kSlowReadPerEntryNs * entries) {
        slowReads_ -= slowReads_ > 0;
        return;
    }
    if (threads_.size() >= kReaders || (!eager_ && ++slowReads_ < kSlowReadsBeforeReaders))
        return;
    try {
        threads_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the walk reads on its own.
    }
}

} // namespace host::linux_host
