// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/removal/listed_file_remover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/linux/removal/trash.h"

namespace host::linux_host {
namespace {

// Splits the part of `path` below its root into directory names and the file's
// name; false for a path that a walk cannot have produced.
bool SplitBelowRoot(std::string_view path, std::size_t rootLength, std::vector<std::string_view>& directories,
    const char*& name)
{
    if (rootLength == 0 || rootLength >= path.size())
        return false;
    std::string_view rest = path.substr(rootLength);
    if (rest.front() == '/')
        rest.remove_prefix(1);
    directories.clear();
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (slash == std::string_view::npos) {
            name = component.data(); // the path's last component, ended by its NUL
            return true;
        }
        directories.push_back(component);
        rest.remove_prefix(slash + 1);
    }
}

} // namespace

Removal RefusalFor(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return Removal::Refused(Refusal::Denied);
    case EROFS:
        return Removal::Refused(Refusal::ReadOnly);
    case EBUSY:
    case ETXTBSY:
        return Removal::Refused(Refusal::InUse);
    default:
        return Removal::Refused(Refusal::Failed, error ? std::strerror(error) : std::string());
    }
}

bool ListedFileRemover::openChain(std::string_view root, const std::vector<std::string_view>& directories)
{
    if (!chainOpen_ || chainRoot_ != root) {
        chainNames_.clear();
        chainRoot_.assign(root);
        chainOpen_ = chain_.openRoot(chainRoot_);
        if (!chainOpen_)
            return false;
    }
    std::size_t common = 0;
    while (common < chainNames_.size() && common < directories.size()
        && chainNames_[common] == directories[common])
        ++common;
    while (chainNames_.size() > common) {
        chain_.leave();
        chainNames_.pop_back();
    }
    for (std::size_t i = common; i < directories.size(); ++i) {
        if (!chain_.enter(directories[i])) {
            chainOpen_ = false; // start from the root again next time
            return false;
        }
        chainNames_.emplace_back(directories[i]);
    }
    return true;
}

int ListedFileRemover::listedDirectory(const ListedFile& file, const char*& name)
{
    const std::string_view path = file.path;
    if (!file.foundIn.directory.known() || !SplitBelowRoot(path, file.foundIn.rootLength, directories_, name)
        || !openChain(path.substr(0, file.foundIn.rootLength), directories_))
        return -1;
    const int fd = chain_.descriptor();
    if (fd < 0 || !SameDirectory(file.foundIn.directory, chain_.currentDirectory()))
        return -1;
    return fd;
}

Removal ListedFileRemover::deleteFile(const ListedFile& file)
{
    const char* name = nullptr;
    const int directory = listedDirectory(file, name);
    if (directory < 0)
        return Removal::Refused(Refusal::FolderChanged);
    if (auto refused = protections_.refusal(directory, name))
        return *refused;
    // unlinkat without AT_REMOVEDIR never removes a directory. A file that is no
    // longer there is gone, which is what was asked for.
    if (::unlinkat(directory, name, 0) == 0)
        return Removal::Gone();
    if (errno == ENOENT)
        return Removal::WasGone();
    return errno == EISDIR ? Removal::Refused(Refusal::FolderChanged) : RefusalFor(errno);
}

Removal ListedFileRemover::recycle(const ListedFile& file)
{
    const char* name = nullptr;
    const int directory = listedDirectory(file, name);
    if (directory < 0)
        return Removal::Refused(Refusal::FolderChanged);
    if (auto refused = protections_.refusal(directory, name))
        return *refused;
    errno = 0;
    if (MoveToTrash(directory, name, file.path))
        return Removal::InTrash();
    const int error = errno;
    // Only the file itself being gone is no failure; a trash that cannot be made is.
    struct stat st
    {
    };
    if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return Removal::WasGone();
    return RefusalFor(error);
}

} // namespace host::linux_host
