// del, rd and md over directory descriptors (openat with O_NOFOLLOW, unlinkat,
// mkdirat), so that no path is resolved twice and no link is followed.
#include "cleanup/batch_runner/batch_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/wildcard.h"

namespace cleanup::batch {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept
        : fd_(other.release())
    {
    }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

bool IsRoot(const struct stat& st)
{
    struct stat root = {};
    return ::stat("/", &root) == 0 && root.st_dev == st.st_dev && root.st_ino == st.st_ino;
}

struct Entry
{
    std::string name;
    bool directory = false; // a real directory, never a link to one
};

std::vector<Entry> ReadEntries(int fd)
{
    std::vector<Entry> entries;
    // A descriptor of its own, so the caller's stays untouched by the reading.
    const int own = ::openat(fd, ".", kDirectoryFlags);
    if (own < 0)
        return entries;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st = {};
            directory = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({name, directory});
    }
    ::closedir(dir);
    return entries;
}

bool SameName(const host::FoldedName& a, const host::FoldedName& b)
{
    return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

// The entry of `parent` that `name` means: the exact name when it exists, else the
// first entry equal to it without regard to case, as Wine looks names up.
std::optional<std::string> LookUp(int parent, const std::string& name)
{
    struct stat st = {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    if (errno != ENOENT)
        return std::nullopt;
    const host::FoldedName wanted(name);
    host::FoldedName candidate;
    for (const auto& entry : ReadEntries(parent)) {
        candidate.assign(entry.name);
        if (SameName(wanted, candidate))
            return entry.name;
    }
    return std::nullopt;
}

// Opens the real directory `name` below `parent`, on `device` only.
Descriptor OpenChild(int parent, const std::string& name, dev_t device, struct stat* info = nullptr)
{
    Descriptor fd(::openat(parent, name.c_str(), kDirectoryFlags | O_NOFOLLOW));
    if (!fd.valid())
        return fd;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0 || st.st_dev != device)
        return Descriptor();
    if (info)
        *info = st;
    return fd;
}

// Opens the anchor as given, then each of `components` without following links;
// `create` makes the missing ones (md).
Descriptor OpenPath(
    const TargetPath& path, const std::vector<std::string>& components, bool create, dev_t& device)
{
    Descriptor fd(::open(path.anchor.c_str(), kDirectoryFlags));
    if (!fd.valid())
        return fd;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0 || (path.anchorIsValue && IsRoot(st)))
        return Descriptor();
    device = st.st_dev;
    for (const auto& component : components) {
        auto name = LookUp(fd.get(), component);
        if (!name && create && ::mkdirat(fd.get(), component.c_str(), 0777) == 0)
            name = component;
        if (!name)
            return Descriptor();
        fd = OpenChild(fd.get(), *name, device);
        if (!fd.valid())
            return fd;
    }
    return fd;
}

// The directories of a depth-first walk, a few descriptors kept open at a time so
// that deep trees exhaust neither the stack nor the descriptor table. A level given
// up is reopened from its parent without following links and must be the same
// directory as before.
class DirectoryStack
{
public:
    static constexpr std::size_t kMaxOpen = 64;

    DirectoryStack(Descriptor root, dev_t device)
        : device_(device)
    {
        struct stat st = {};
        ::fstat(root.get(), &st);
        levels_.push_back({std::string(), root.release(), st.st_ino});
        open_ = 1;
    }
    ~DirectoryStack()
    {
        for (const auto& level : levels_) {
            if (level.fd >= 0)
                ::close(level.fd);
        }
    }
    DirectoryStack(const DirectoryStack&) = delete;
    DirectoryStack& operator=(const DirectoryStack&) = delete;

    // The innermost directory; -1 when it cannot be reopened.
    int current() { return descriptor(levels_.size() - 1); }

    bool enter(const std::string& name)
    {
        const int parent = current();
        if (parent < 0)
            return false;
        struct stat st = {};
        Descriptor child = OpenChild(parent, name, device_, &st);
        if (!child.valid())
            return false;
        levels_.push_back({name, -1, st.st_ino});
        keepOpen(levels_.size() - 1, child.release());
        return true;
    }

    void leave()
    {
        if (levels_.size() <= 1)
            return;
        if (levels_.back().fd >= 0) {
            ::close(levels_.back().fd);
            --open_;
        }
        levels_.pop_back();
    }

private:
    struct Level
    {
        std::string name;
        int fd;
        ino_t inode;
    };

    int descriptor(std::size_t index)
    {
        if (levels_[index].fd >= 0)
            return levels_[index].fd;
        std::size_t open = index;
        while (levels_[open].fd < 0)
            --open; // the root stays open
        Descriptor fd;
        int parent = levels_[open].fd;
        for (std::size_t i = open + 1; i <= index; ++i) {
            struct stat st = {};
            Descriptor child = OpenChild(parent, levels_[i].name, device_, &st);
            if (!child.valid() || st.st_ino != levels_[i].inode)
                return -1;
            fd = std::move(child);
            parent = fd.get();
        }
        keepOpen(index, fd.release());
        return levels_[index].fd;
    }

    void keepOpen(std::size_t index, int fd)
    {
        if (open_ >= kMaxOpen) {
            for (std::size_t i = 1; i < levels_.size(); ++i) {
                if (levels_[i].fd >= 0 && i != index) {
                    ::close(levels_[i].fd);
                    levels_[i].fd = -1;
                    --open_;
                    break;
                }
            }
        }
        levels_[index].fd = fd;
        ++open_;
    }

    std::vector<Level> levels_;
    std::size_t open_ = 0;
    dev_t device_;
};

// Visits `root` and, depth first, every subdirectory that `visit` names; `visit(fd)`
// handles one directory and returns the subdirectories to go into. `done(parentFd,
// name)` runs when a subdirectory has been visited with all below it.
template <typename Visit, typename Done>
void WalkTree(Descriptor root, dev_t device, Visit visit, Done done)
{
    struct Frame
    {
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };
    DirectoryStack stack(std::move(root), device);
    std::vector<Frame> frames;
    frames.push_back({visit(stack.current()), 0});
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next < top.subdirectories.size()) {
            const std::string name = top.subdirectories[top.next++];
            if (stack.enter(name)) {
                const int fd = stack.current();
                frames.push_back({fd >= 0 ? visit(fd) : std::vector<std::string>(), 0});
            }
            continue;
        }
        frames.pop_back();
        if (frames.empty())
            break;
        const Frame& parent = frames.back();
        stack.leave();
        if (const int fd = stack.current(); fd >= 0)
            done(fd, parent.subdirectories[parent.next - 1]);
    }
}

bool Wanted(const std::string& name, HiddenEntries hidden)
{
    const bool isHidden = !name.empty() && name.front() == '.';
    switch (hidden) {
    case HiddenEntries::Skip:
        return !isHidden;
    case HiddenEntries::Only:
        return isHidden;
    case HiddenEntries::Include:
        break;
    }
    return true;
}

} // namespace

void DeleteFiles(const TargetPath& path, const DeleteOptions& options)
{
    if (path.trailingSeparator)
        return; // no mask
    dev_t device = 0;
    Descriptor directory = OpenPath(path, path.below, false, device);
    struct stat st = {};
    if (!directory.valid() || ::fstat(directory.get(), &st) != 0 || IsRoot(st))
        return;
    const host::WildcardPattern mask(path.last);
    host::FoldedName folded;
    auto visit = [&](int fd) {
        std::vector<std::string> subdirectories;
        for (auto& entry : ReadEntries(fd)) {
            if (entry.directory) {
                if (options.recursive)
                    subdirectories.push_back(std::move(entry.name));
                continue;
            }
            if (!Wanted(entry.name, options.hidden))
                continue;
            folded.assign(entry.name);
            // Flag 0: should the entry have become a directory meanwhile, it stays.
            if (mask.matches(folded))
                ::unlinkat(fd, entry.name.c_str(), 0);
        }
        return subdirectories;
    };
    WalkTree(std::move(directory), device, visit, [](int, const std::string&) {});
}

void RemoveDirectory(const TargetPath& path, bool tree)
{
    dev_t device = 0;
    const Descriptor parent = OpenPath(path, path.below, false, device);
    if (!parent.valid())
        return;
    const auto name = LookUp(parent.get(), path.last);
    if (!name)
        return;
    struct stat before = {};
    if (::fstatat(parent.get(), name->c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(before.st_mode)
        || before.st_dev != device || IsRoot(before))
        return;
    if (tree) {
        struct stat opened = {};
        Descriptor directory = OpenChild(parent.get(), *name, device, &opened);
        if (!directory.valid() || opened.st_ino != before.st_ino)
            return;
        auto visit = [](int fd) {
            std::vector<std::string> subdirectories;
            for (auto& entry : ReadEntries(fd)) {
                if (entry.directory)
                    subdirectories.push_back(std::move(entry.name));
                else
                    ::unlinkat(fd, entry.name.c_str(), 0);
            }
            return subdirectories;
        };
        auto done = [](int fd, const std::string& child) { ::unlinkat(fd, child.c_str(), AT_REMOVEDIR); };
        WalkTree(std::move(directory), device, visit, done);
    }
    ::unlinkat(parent.get(), name->c_str(), AT_REMOVEDIR);
}

void MakeDirectory(const TargetPath& path)
{
    std::vector<std::string> components = path.below;
    components.push_back(path.last);
    dev_t device = 0;
    OpenPath(path, components, true, device);
}

} // namespace cleanup::batch
