// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: the open directory with its ancestors above it and its
// subdirectories below, as a directory list box shows them, each row indented by its
// level. Double-click or Enter opens a row; typing a name's first letters moves to it;
// the open directory is marked.
#pragma once

#include <QListWidget>

#include <string>

namespace host {
class Host;
}

class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    DirectoryList(host::Host& host, QWidget* parent = nullptr);

    // The open directory: the one last opened, not merely the highlighted row.
    const std::string& directory() const { return directory_; }
    void openDirectory(const std::string& path);

signals:
    void directoryOpened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openRow(QListWidgetItem* item);

    host::Host& host_;
    std::string directory_;
};
