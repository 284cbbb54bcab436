// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/linux/removal/removal_protections.h"

#include <fcntl.h>

#include <string>
#include <utility>

namespace host::linux_host {
namespace {

// When the package databases last changed: the newest change time of the folders and
// files that installing or removing a package rewrites.
struct timespec DatabaseStamp(const PackageDatabases& where)
{
    struct timespec newest
    {
    };
    for (const std::string& path :
        {where.dpkgAdminDirectory + "/info", where.dpkgAdminDirectory + "/diversions",
            std::string(where.rpmProgram.empty() ? "" : "/var/lib/rpm")}) {
        struct stat st
        {
        };
        if (!path.empty() && ::stat(path.c_str(), &st) == 0
            && (st.st_mtim.tv_sec > newest.tv_sec
                || (st.st_mtim.tv_sec == newest.tv_sec && st.st_mtim.tv_nsec > newest.tv_nsec)))
            newest = st.st_mtim;
    }
    return newest;
}

// The package tables outlive a pass: reading them costs as much as deleting thousands
// of files, and they change only when packages are installed or removed. Removers are
// made and used on one thread.
std::shared_ptr<PackageFiles> SharedPackageFiles(const PackageDatabases& where)
{
    struct Cached
    {
        std::string admin, install, rpm;
        struct timespec stamp;
        std::shared_ptr<PackageFiles> files;
    };
    static Cached cached{};
    const struct timespec stamp = DatabaseStamp(where);
    const bool same = cached.files && cached.admin == where.dpkgAdminDirectory
        && cached.install == where.installDirectory && cached.rpm == where.rpmProgram
        && cached.stamp.tv_sec == stamp.tv_sec && cached.stamp.tv_nsec == stamp.tv_nsec;
    if (!same)
        cached = {where.dpkgAdminDirectory, where.installDirectory, where.rpmProgram, stamp,
            std::make_shared<PackageFiles>(where)};
    return cached.files;
}

} // namespace

RemovalProtections::RemovalProtections(const PackageDatabases& packages)
    : packages_(SharedPackageFiles(packages))
{
}

std::optional<Removal> RemovalProtections::refusal(int directoryFd, const char* name)
{
    if (auto package = packages_->owner(directoryFd, name))
        return Removal::Refused(Refusal::PackageFile, std::move(*package));
    return inUse(directoryFd, name);
}

// A regular file a running program holds open resists, as a sharing violation does.
std::optional<Removal> RemovalProtections::inUse(int directoryFd, const char* name)
{
    if (!openFiles_)
        openFiles_ = OpenFiles::Scan();
    if (!openFiles_->mayHold(name))
        return std::nullopt;
    struct stat file
    {
    };
    if (::fstatat(directoryFd, name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode)
        || !openFiles_->anyOn(file.st_dev))
        return std::nullopt;
    const auto pid = openFiles_->holder(file.st_dev, file.st_ino);
    if (!pid)
        return std::nullopt;
    return Removal::Refused(Refusal::InUse, ProgramName(*pid) + " (" + std::to_string(*pid) + ")");
}

} // namespace host::linux_host
