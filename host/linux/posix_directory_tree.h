// DirectoryTree over POSIX file descriptors: openat from the parent, getdents64,
// d_type first and lstat only where it is unknown.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "host/directory.h"

namespace host::linux_host {

class PosixDirectoryTree final : public DirectoryTree
{
public:
    PosixDirectoryTree();
    ~PosixDirectoryTree() override;
    PosixDirectoryTree(const PosixDirectoryTree&) = delete;
    PosixDirectoryTree& operator=(const PosixDirectoryTree&) = delete;

    bool openRoot(const std::string& path) override;
    // Takes over `fd`, an open directory, as the root; false (and `fd` closed) when it
    // cannot be examined.
    bool adoptRoot(int fd);
    // The current directory's descriptor, reopened when it was given up; -1 when it
    // can no longer be reached as the same directory.
    int descriptor() { return levels_.empty() ? -1 : levelDescriptor(levels_.size() - 1); }
    bool enter(std::string_view name) override;
    void leave() override;
    bool read(DirectoryListing& listing) override;
    DirectoryId currentDirectory() const override;
    std::optional<std::uint64_t> fileSize(std::string_view name) override;

    // Most descriptors a walk keeps open at once; deeper trees reopen ancestors on demand.
    static constexpr std::size_t kMaxOpenLevels = 128;

private:
    struct Level
    {
        std::string name; // relative to the parent level; empty for the root
        int fd = -1;
        ino_t inode = 0; // a reopened level must still be the same directory
    };

    int levelDescriptor(std::size_t index);
    int openBelow(int parentFd, const std::string& name, ino_t* inode) const;
    void keepOpen(std::size_t index, int fd);
    void closeAll();

    std::vector<Level> levels_;
    std::size_t openCount_ = 0;
    dev_t device_ = 0;
    std::vector<char> buffer_;
    std::string nameBuffer_; // a name with its terminating NUL, for the *at calls
};

} // namespace host::linux_host
