// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: the open directory with its ancestors above it and its
// subdirectories below, as a directory list box shows them, each row indented by its
// level. Double-click or Enter opens a row; typing a name's first letters moves to it;
// the open directory is marked, and so is every folder the user protects.
#pragma once

#include <QListWidget>

#include <string>

namespace app {
struct DirectoryRow;
}
namespace host {
class Host;
}
namespace search {
class ProtectedFolders;
}

class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    DirectoryList(host::Host& host, QWidget* parent = nullptr);

    // The open directory: the one last opened, not merely the highlighted row.
    const std::string& directory() const { return directory_; }
    void openDirectory(const std::string& path);
    // The folders to mark (kept by the caller); marks them at once.
    void setProtectedFolders(const search::ProtectedFolders* folders);
    // Marks the rows of protected folders again, after the folders changed.
    void markProtected();
    // The folder of the row at `point` (viewport coordinates); empty text where no row is.
    std::string folderAt(const QPoint& point) const;

signals:
    void directoryOpened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openRow(QListWidgetItem* item);
    QListWidgetItem* addRow(const QIcon& icon, const app::DirectoryRow& row);

    host::Host& host_;
    std::string directory_;
    const search::ProtectedFolders* protectedFolders_ = nullptr;
};
