// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary directory trees for tests: made by real system calls, removed even when
// they are deeper than PATH_MAX. The same interface on Windows (in the temporary folder
// GetTempPathA names, paths joined with "\\") serves the tests of both systems.
#pragma once

#if defined(_WIN32)
#include "testsupport/windows/temp_tree.h"
#else

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Removes everything below the directory `fd` refers to, one component at a time.
inline void RemoveContents(int fd)
{
    DIR* dir = ::fdopendir(::dup(fd));
    if (!dir)
        return;
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st
        {
        };
        const bool isDir = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        entries.emplace_back(name, isDir);
    }
    ::closedir(dir);
    for (const auto& [name, isDir] : entries) {
        if (isDir) {
            ::fchmodat(fd, name.c_str(), 0755, 0);
            const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                RemoveContents(child);
                ::close(child);
            }
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
}

// A directory under $TMPDIR (or /tmp), world-readable so that tests may run a case
// as an unprivileged user, removed with everything in it at the end.
class TempTree
{
public:
    TempTree()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantrel-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        ::chmod(root_.c_str(), 0755);
    }
    ~TempTree()
    {
        const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            RemoveContents(fd);
            ::close(fd);
        }
        ::rmdir(root_.c_str());
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Creates a directory (and its parents) below the root.
    std::string dir(const std::string& relative) const
    {
        std::string built = root_;
        std::size_t start = 0;
        while (start <= relative.size()) {
            const auto slash = relative.find('/', start);
            const auto part
                = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            built += "/" + part;
            ::mkdir(built.c_str(), 0755);
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return built;
    }

    // Creates a file with some content, its directory too.
    std::string file(const std::string& relative, const std::string& content = "x") const
    {
        const auto slash = relative.rfind('/');
        if (slash != std::string::npos)
            dir(relative.substr(0, slash));
        std::string full = path(relative);
        const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + full);
        if (::write(fd, content.data(), content.size()) < 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + full);
        }
        ::close(fd);
        return full;
    }

    std::string symlink(const std::string& target, const std::string& relative) const
    {
        std::string full = path(relative);
        if (::symlink(target.c_str(), full.c_str()) != 0)
            throw std::runtime_error("cannot link " + full);
        return full;
    }

    // Hides the entry `relative` as the system hides entries: on Linux its name does,
    // which must begin with "." (on Windows the attribute does, whatever the name).
    void hide(const std::string& relative) const
    {
        const auto slash = relative.rfind('/');
        if (relative[slash == std::string::npos ? 0 : slash + 1] != '.')
            throw std::runtime_error("only a name beginning with . is hidden on Linux: " + relative);
    }

    // A link named `relative` to the directory `target`: a symbolic link on Linux, a
    // junction on Windows.
    std::string directoryLink(const std::string& target, const std::string& relative) const
    {
        return symlink(target, relative);
    }

private:
    std::string root_;
};

// A reproducible tree of `count` directories, each below one made before it, with
// files of several sizes (some matching *.tmp, some *.log), hidden directories and
// links among them.
inline void MakeManyDirectories(const TempTree& tree, int count)
{
    std::vector<std::string> dirs{""};
    std::uint32_t state = 2024;
    auto next = [&state] { return state = state * 1103515245U + 12345U; };
    for (int i = 1; i < count; ++i) {
        const std::string parent = dirs[(next() >> 8) % dirs.size()];
        const std::string path = parent + (next() % 16 == 0 ? "/.h" : "/d") + std::to_string(i);
        tree.dir(path.substr(1));
        for (std::uint32_t f = next() % 5; f > 0; --f) {
            const char* type = f % 2 == 0 ? ".tmp" : ".log";
            tree.file(path.substr(1) + "/f" + std::to_string(f) + type, std::string(next() % 300, 'x'));
        }
        if (next() % 8 == 0)
            tree.symlink(tree.root() + parent, path.substr(1) + "/up.tmp");
        dirs.push_back(path);
    }
}

// A chain of `depth` folders named "d" below `top`, deeper than a walk keeps open when
// it may open few files; the first folder and every `every`-th after it hold junk.tmp.
inline void MakeChain(const std::string& top, int depth, int every)
{
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && fd >= 0; ++level) {
        const int next
            = ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
        if (fd >= 0 && level % every == 0)
            ::close(::openat(fd, "junk.tmp", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    if (fd < 0)
        throw std::runtime_error("cannot make a chain of folders in " + top);
    ::close(fd);
}

// The names of a directory in the order the file system returns them.
inline std::vector<std::string> DirectoryOrder(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Whether `path` names a directory itself (not through a link).
inline bool IsDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether anything, a dangling link included, is at `path`.
inline bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// Removes the directory `path` with everything in it.
inline void RemoveTree(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        RemoveContents(fd);
        ::close(fd);
    }
    ::rmdir(path.c_str());
}

// Renames `from` to `to`; false when it cannot.
inline bool Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace testsupport

#endif
