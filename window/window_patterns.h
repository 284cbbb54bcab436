// SPDX-License-Identifier: GPL-3.0-or-later
// The active patterns as the mask field and the junk-type list give them, worked
// out again only after either has changed: a walk asks for them in every directory;
// and the folders the user protects, which no walk enters.
#pragma once

#include <QMetaObject>

#include <string>
#include <vector>

#include "search/search_sink.h"

class QLineEdit;
class QListWidget;

class WindowPatterns final : public search::PatternSource
{
public:
    WindowPatterns(
        QLineEdit& maskField, QListWidget& typeList, const search::ProtectedFolders& protectedFolders);
    ~WindowPatterns() override;
    WindowPatterns(const WindowPatterns&) = delete;
    WindowPatterns& operator=(const WindowPatterns&) = delete;

    const std::vector<std::string>& activePatterns() override;
    const search::ProtectedFolders* protectedFolders() override { return &protectedFolders_; }

private:
    QLineEdit& maskField_;
    QListWidget& typeList_;
    const search::ProtectedFolders& protectedFolders_;
    std::vector<std::string> patterns_;
    bool changed_ = true;
    QMetaObject::Connection maskChanged_;
    QMetaObject::Connection typesChanged_;
};
