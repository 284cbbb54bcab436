// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop folder and shortcuts on it as freedesktop.org desktop entries.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include "host/control_character.h"
#include "host/linux/linux_host.h"
#include "host/linux/new_file.h"
#include "host/linux/unique_fd.h"
#include "host/path.h"

namespace host::linux_host {
namespace {

// A string value: backslashes and line breaks escaped, a leading space kept.
std::string EscapeValue(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\r':
            out.append("\\r");
            break;
        case ' ':
            out.append(out.empty() ? "\\s" : " ");
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// Text shown to the user stays on one line.
std::string DisplayText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (IsControl(c))
            c = ' ';
    }
    return EscapeValue(out);
}

// One argument of Exec: quoted, with the characters the quoting reserves escaped; the result is
// then escaped once more as any string value (so one "\" of the path becomes four).
std::string ExecArgument(std::string_view path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted.push_back('\\');
        if (c == '%')
            quoted.push_back('%'); // "%%" is a literal percent, not a field code
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return EscapeValue(quoted);
}

std::string FileNameFor(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        if (IsControl(c) || c == kSeparator)
            c = '_';
    }
    return safe + ".desktop";
}

// The desktop folder, when it is the effective user's own: the program may run as root in a
// home another user controls (sudo -E, su -m), and must then write nothing there. A desktop
// that is a link is followed only when the link is the effective user's own as well.
UniqueFd OpenOwnFolder(const std::string& directory)
{
    struct stat link
    {
    };
    const bool ownLink
        = ::lstat(directory.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid == ::geteuid();
    UniqueFd folder(
        ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | (ownLink ? 0 : O_NOFOLLOW) | O_CLOEXEC));
    struct stat st
    {
    };
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode)
        || st.st_uid != ::geteuid())
        return UniqueFd();
    return folder;
}

// Whether the entry may take the name `fileName`: nothing is there, or the effective user's
// own file or link, which a rename replaces itself (a link's target is never reached).
bool MayReplace(int folderFd, const std::string& fileName)
{
    struct stat st
    {
    };
    if (::fstatat(folderFd, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && st.st_uid == ::geteuid();
}

} // namespace

std::string LinuxHost::desktopDirectory()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QFile::encodeName(folder).toStdString();
}

void LinuxHost::createShellLink(const ShellLink& link, const std::string& directory, const std::string& name)
{
    // A missing desktop is not made, and another user's is left alone: the shortcut is
    // simply not written.
    if (directory.empty())
        return;
    const UniqueFd folder = OpenOwnFolder(directory);
    const std::string fileName = FileNameFor(name);
    if (!folder.valid() || !MayReplace(folder.get(), fileName))
        return;

    // Version 1.4: the newest that Debian 12's desktop-file-validate knows.
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Version=1.4\n";
    entry += "Name=" + DisplayText(link.description) + "\n";
    entry += "Comment=" + DisplayText(link.description) + "\n";
    entry += "Exec=" + ExecArgument(link.target) + "\n";
    entry += "Path=" + EscapeValue(link.workingDirectory) + "\n";
    entry += "Icon=" + EscapeValue(link.iconLocation) + "\n";
    entry += "Terminal=false\n";
    ReplaceWithNewFile(folder.get(), fileName, entry, 0755);
}

} // namespace host::linux_host
