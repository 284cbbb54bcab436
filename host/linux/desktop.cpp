#include <QFile>
#include <QStandardPaths>

#include "host/linux/linux_host.h"

namespace host::linux_host {

std::string LinuxHost::desktopDirectory()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
        .toStdString();
}

void LinuxHost::createShellLink(const ShellLink&, const std::string&, const std::string&) {}

} // namespace host::linux_host
