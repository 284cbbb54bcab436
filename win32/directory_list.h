// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: the open directory with its ancestors above it and its
// subdirectories below, each row indented by its level, drawn in an owner-drawn list
// box. Double-click or Enter opens a row; the open directory is bold; every folder the
// user protects, and every row inside one, shows a lock and italics.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/directory_rows.h"

namespace host {
class Host;
}
namespace search {
class ProtectedFolders;
}

class DirectoryList
{
public:
    explicit DirectoryList(host::Host& host)
        : host_(host)
    {
    }

    void create(HWND parent, int id);
    HWND handle() const { return list_; }
    // The folders to mark, kept by the caller.
    void setProtectedFolders(const search::ProtectedFolders* folders) { protectedFolders_ = folders; }
    // Runs after a directory opened.
    void onOpened(std::function<void()> opened) { opened_ = std::move(opened); }

    // The open directory: the one last opened, not merely the highlighted row.
    const std::string& directory() const { return directory_; }
    void openDirectory(const std::string& path);
    // Opens the highlighted row (double-click, Enter).
    void openCurrentRow();
    // Redraws the marks after the protected folders changed.
    void markProtected() { InvalidateRect(list_, nullptr, TRUE); }
    // The folder of the row under `screenPoint`; empty where no row is.
    std::string folderAt(POINT screenPoint) const;
    std::size_t rowCount() const { return rows_.size(); }
    const app::DirectoryRow& row(std::size_t index) const { return rows_[index].row; }

    // The parent's WM_MEASUREITEM and WM_DRAWITEM for this list.
    void measure(MEASUREITEMSTRUCT& item) const;
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    struct Row
    {
        app::DirectoryRow row;
        bool ancestor = false; // the open directory or one above it
        bool open = false; // the open directory itself
    };
    bool isProtected(const std::string& folder) const;

    host::Host& host_;
    HWND list_ = nullptr;
    std::string directory_;
    std::vector<Row> rows_;
    const search::ProtectedFolders* protectedFolders_ = nullptr;
    std::function<void()> opened_;
};
