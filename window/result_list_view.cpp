// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/result_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "window/result_list_model.h"
#include "window/result_row_delegate.h"

ResultListView::ResultListView(QWidget* parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new ResultRowDelegate(this));
    connect(this, &QAbstractItemView::doubleClicked, this, &ResultListView::keepTickOnDoubleClick);
}

ResultListModel* ResultListView::results() const
{
    return qobject_cast<ResultListModel*>(model());
}

// A deferred layout would run only after the paint that follows these rows, and the
// next rows would defer it again: the list would stay blank until the search ends.
// With uniform rows a full layout is one cheap pass.
void ResultListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    executeDelayedItemsLayout();
}

void ResultListView::tickAll()
{
    if (ResultListModel* list = results())
        list->setAllTicked(true);
}

void ResultListView::tickNone()
{
    if (ResultListModel* list = results())
        list->setAllTicked(false);
}

void ResultListView::invertTicks()
{
    if (ResultListModel* list = results())
        list->invertTicks();
}

void ResultListView::toggleSelected()
{
    ResultListModel* list = results();
    if (!list)
        return;
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(static_cast<std::size_t>(index.row()));
    if (rows.empty() && currentIndex().isValid())
        rows.push_back(static_cast<std::size_t>(currentIndex().row()));
    if (!rows.empty())
        list->invertTicks(rows);
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    doubleClickedAt_ = event->position().toPoint();
    QListView::mouseDoubleClickEvent(event);
}

// A double-click opens the row's folder; when it hit the tick box, the first click of
// the pair has flipped the tick already, so it is flipped back.
void ResultListView::keepTickOnDoubleClick(const QModelIndex& index)
{
    const auto* delegate = qobject_cast<const ResultRowDelegate*>(itemDelegateForIndex(index));
    ResultListModel* list = results();
    if (!delegate || !list)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (delegate->tickBox(option, index).contains(doubleClickedAt_))
        list->invertTicks({static_cast<std::size_t>(index.row())});
}

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const QKeyCombination pressed(modifiers, static_cast<Qt::Key>(event->key()));
    if (pressed == kTickAllKey)
        tickAll();
    else if (pressed == kTickNoneKey)
        tickNone();
    else if (pressed == kInvertTicksKey)
        invertTicks();
    else if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space)
        toggleSelected();
    else
        return QListView::keyPressEvent(event);
    event->accept();
}
