// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes listed files through the directories the search walked: the root as
// given, then each directory without following links and without leaving the
// root's mount, and only when the last one is still the directory the file was
// listed in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/linux/removal/removal_protections.h"
#include "host/linux/walk/posix_directory_tree.h"

namespace host::linux_host {

// What a refused system call means for the file, from its errno.
Removal RefusalFor(int error);

class ListedFileRemover final : public FileRemover
{
public:
    explicit ListedFileRemover(RemovalProtections protections)
        : protections_(std::move(protections))
    {
    }
    Removal deleteFile(const ListedFile& file) override;
    Removal recycle(const ListedFile& file) override;

private:
    // The descriptor of the directory `file` was listed in, with the file's name;
    // -1 when the path no longer leads to that directory.
    int listedDirectory(const ListedFile& file, const char*& name);
    bool openChain(std::string_view root, const std::vector<std::string_view>& directories);

    // The directories opened for the previous file, kept for the next one, which
    // usually lies in the same directory or close to it.
    PosixDirectoryTree chain_;
    std::string chainRoot_;
    std::vector<std::string> chainNames_;
    bool chainOpen_ = false;
    std::vector<std::string_view> directories_; // of the file at hand, reused
    RemovalProtections protections_;
};

} // namespace host::linux_host
