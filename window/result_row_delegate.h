// SPDX-License-Identifier: GPL-3.0-or-later
// Paints a result-list row as the path with its tick, and the file's size after it,
// right-aligned and muted; a selected row's tick stays as clear as an unselected one's.
#pragma once

#include <QStyledItemDelegate>

class ResultRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the row at `option.rect` draws its tick box: a click there flips the tick.
    QRect tickBox(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintTickOfSelectedRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
