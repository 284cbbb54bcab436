#include "host/linux/linux_host.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/linux/posix_directory_tree.h"

namespace host {

Host& SystemHost()
{
    static linux_host::LinuxHost host;
    return host;
}

namespace linux_host {

std::unique_ptr<DirectoryTree> LinuxHost::newDirectoryTree()
{
    return std::make_unique<PosixDirectoryTree>();
}

bool LinuxHost::deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool LinuxHost::recycle(const std::string& path)
{
    // Only files are recycled: a listed path that has since become a directory is not
    // what the user saw, and its whole tree would go with it.
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // Qt names files by UTF-8 text: a name that does not survive the round trip
    // would name another file, so it is not handed over.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFile::encodeName(name).toStdString() != path)
        return false;
    return QFile::moveToTrash(name);
}

std::string LinuxHost::modulePath()
{
    std::error_code error;
    const auto resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : resolved.string();
}

} // namespace linux_host
} // namespace host
