// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_patterns.h"

#include <QLineEdit>
#include <QListWidget>

#include "search/junk_types.h"

// Each connection only marks the patterns stale, so edits cost nothing until a walk next asks;
// changed_ starts true, so the first call always builds them.
WindowPatterns::WindowPatterns(
    QLineEdit& maskField, QListWidget& typeList, const search::ProtectedFolders& protectedFolders)
    : maskField_(maskField)
    , typeList_(typeList)
    , protectedFolders_(protectedFolders)
    , maskChanged_(
          QObject::connect(&maskField, &QLineEdit::textChanged, &maskField, [this] { changed_ = true; }))
    , typesChanged_(
          QObject::connect(&typeList, &QListWidget::itemChanged, &typeList, [this] { changed_ = true; }))
{
}

WindowPatterns::~WindowPatterns()
{
    // The lambdas capture this, and the field and list may outlive this object, so both
    // connections are cut here.
    QObject::disconnect(maskChanged_);
    QObject::disconnect(typesChanged_);
}

const std::vector<std::string>& WindowPatterns::activePatterns()
{
    if (changed_) {
        std::vector<bool> ticks;
        // One flag per row in row order, so rows 0 and 2 ticked out of three give {true, false,
        // true}.
        for (int row = 0; row < typeList_.count(); ++row)
            ticks.push_back(typeList_.item(row)->checkState() == Qt::Checked);
        patterns_ = search::ActivePatterns(maskField_.text().toStdString(), ticks);
        changed_ = false;
    }
    return patterns_;
}
