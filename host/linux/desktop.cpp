// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop folder and shortcuts on it as freedesktop.org desktop entries.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "host/control_character.h"
#include "host/linux/linux_host.h"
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
    const QString folder = QFile::decodeName(QByteArray::fromStdString(directory));
    // A missing desktop is not made: the shortcut is simply not written.
    if (directory.empty() || !QFileInfo(folder).isDir())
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

    // Written beside the old one and renamed over it: a reader never sees half an entry.
    QSaveFile file(
        folder + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(FileNameFor(name))));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const auto size = static_cast<qint64>(entry.size());
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    if (file.write(entry.data(), size) != size || !file.setPermissions(executable)) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace host::linux_host
