// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/result_list_model.h"

#include "window/byte_text.h"

ResultListModel::ResultListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, because the list is flat. The count is shownRows(), which
    // is also the bound that data and setData check a row against.
    return parent.isValid() ? 0 : static_cast<int>(shownRows());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row at or past shownRows(), gives an empty QVariant for every role.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shownRows())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return FromBytes(path(row));
    case Qt::ToolTipRole:
        // The tooltip is the path alone, or the path and the reason on a second line, as in
        // "path\ninside a protected folder".
        return reason(row).empty() ? FromBytes(path(row))
                                   : FromBytes(path(row)) + u'\n' + FromBytes(reason(row));
    case kReasonRole:
        // An empty reason gives an invalid QVariant rather than an empty string, so readers can
        // test whether there is a reason at all.
        return reason(row).empty() ? QVariant() : QVariant(FromBytes(reason(row)));
    case Qt::CheckStateRole:
        return isTicked(row) ? Qt::Checked : Qt::Unchecked;
    case kSizeRole: {
        const host::FoundSize known = size(row);
        // An unknown size gives an invalid QVariant, so the delegate shows no size for that row.
        return known.known ? QVariant(static_cast<qulonglong>(known.bytes)) : QVariant();
    }
    default:
        return {};
    }
}

bool ResultListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the tick can be edited; setData refuses every other role.
    if (role != Qt::CheckStateRole || !index.isValid()
        || static_cast<std::size_t>(index.row()) >= shownRows())
        return false;
    // Only Qt::Checked ticks the row. PartiallyChecked or any other value unticks it.
    setTicked(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid row can be ticked by the user, but its text cannot be edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

void ResultListModel::rowsAboutToBeShown(std::size_t first, std::size_t last)
{
    // The ResultList base calls this before it adds rows and rowsShown after, which gives Qt the
    // begin/end pair it needs. `last` is inclusive.
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
}

void ResultListModel::rowsShown()
{
    endInsertRows();
}

void ResultListModel::aboutToReplaceAll()
{
    beginResetModel();
}

void ResultListModel::allReplaced()
{
    endResetModel();
}

void ResultListModel::rowsChanged(std::size_t first, std::size_t last, RowChange what)
{
    // Only the role that changed is signalled, which is the tick or the size, so views redraw just
    // that part.
    emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)),
        {what == RowChange::Ticks ? Qt::CheckStateRole : kSizeRole});
}
