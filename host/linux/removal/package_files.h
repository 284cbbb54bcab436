// SPDX-License-Identifier: GPL-3.0-or-later
// Which installed package owns a file, from dpkg's database and rpm's, so that the
// remover can refuse to delete what the system's packages put there.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::linux_host {

// Where the package databases live: the system's own by default; tests point at their own.
struct PackageDatabases
{
    std::string dpkgAdminDirectory = "/var/lib/dpkg";
    std::string rpmProgram = "/usr/bin/rpm"; // asked only when it exists and is executable
    // The directory the packages' paths lie below, as dpkg's --instdir: empty for the
    // system's root.
    std::string installDirectory;
    // How long rpm may take to list its files; it is stopped then, and what it listed
    // by that time is kept.
    std::chrono::milliseconds rpmTimeout = std::chrono::seconds(60);
};

// The files that installed packages own, read from their databases once, on first use.
// Not for calls from several threads at once.
//
// A file is named by the directory it is in and its name, and a directory by its
// identity (device and inode), so that a file a package lists as /lib/x/f is found
// at /usr/lib/x/f when /lib links to usr/lib. The identity of each package directory
// is taken once, when a name in it is first asked for.
//
// A diversion (dpkg-divert) moves the copies of the packages other than the diverting
// one to the diverted-to path: that path is owned by them, the original path by the
// diverting package. A local diversion diverts every package's copy; the original
// path then stays owned by them too, as dpkg still names them its owners.
class PackageFiles
{
public:
    explicit PackageFiles(PackageDatabases where = {});
    ~PackageFiles();
    PackageFiles(PackageFiles&&) noexcept;
    PackageFiles& operator=(PackageFiles&&) noexcept;

    // The name of the package that owns the entry `name` of the open directory
    // `directoryFd`, or nothing. When the directory cannot be examined, the name of
    // any package that owns a file of that name, so that such a file is kept.
    std::optional<std::string> owner(int directoryFd, std::string_view name);

private:
    class Tables;

    PackageDatabases where_;
    std::unique_ptr<Tables> tables_; // null until the first question
};

// One file of an installed package.
struct PackagedFile
{
    std::string_view path;
    std::string_view package;

    bool operator==(const PackagedFile&) const = default;
};

// The files in the output of `rpm -qa --qf '[%{FILENAMES}\t%{=NAME}\n]'`, one
// "path<TAB>package" a line. Lines without a tab or an absolute path are skipped, and so
// is a last line without its newline, which rpm did not finish.
std::vector<PackagedFile> ParseRpmFileList(std::string_view output);

} // namespace host::linux_host
