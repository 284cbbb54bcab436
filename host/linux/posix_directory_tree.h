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
    bool enter(std::string_view name) override;
    void leave() override;
    bool read(DirectoryListing& listing) override;

    // Most descriptors a walk keeps open at once; deeper trees reopen ancestors on demand.
    static constexpr std::size_t kMaxOpenLevels = 128;

private:
    struct Level
    {
        std::string name; // relative to the parent level; the full path for the root
        int fd = -1;
    };

    int levelDescriptor(std::size_t index);
    int openBelow(int parentFd, const std::string& name) const;
    void keepOpen(std::size_t index, int fd);
    void closeAll();

    std::vector<Level> levels_;
    std::size_t openCount_ = 0;
    dev_t device_ = 0;
    std::vector<char> buffer_;
};

} // namespace host::linux_host
