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

#include "host/linux/posix_directory_tree.h"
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

// Visits `root` and, depth first, every subdirectory that `visit` names; `visit(fd)`
// handles one directory and returns the subdirectories to go into. `done(parentFd,
// name)` runs when a subdirectory has been visited with all below it.
template <typename Visit, typename Done>
void WalkTree(Descriptor root, Visit visit, Done done)
{
    struct Frame
    {
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };
    // Never leaves the root's file system, follows no link, and reopens a level it gave
    // up only if it is still the same directory.
    host::linux_host::PosixDirectoryTree stack;
    if (!stack.adoptRoot(root.release()))
        return;
    std::vector<Frame> frames;
    frames.push_back({visit(stack.descriptor()), 0});
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next < top.subdirectories.size()) {
            const std::string name = top.subdirectories[top.next++];
            if (stack.enter(name)) {
                const int fd = stack.descriptor();
                frames.push_back({fd >= 0 ? visit(fd) : std::vector<std::string>(), 0});
            }
            continue;
        }
        frames.pop_back();
        if (frames.empty())
            break;
        const Frame& parent = frames.back();
        stack.leave();
        if (const int fd = stack.descriptor(); fd >= 0)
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
    WalkTree(std::move(directory), visit, [](int, const std::string&) {});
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
        WalkTree(std::move(directory), visit, done);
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
