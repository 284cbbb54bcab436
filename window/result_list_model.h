// SPDX-License-Identifier: GPL-3.0-or-later
// The result list as a Qt item model: app::ResultList's rows, ticks, sizes and reasons,
// shown through a QListView.
#pragma once

#include <QAbstractListModel>

#include "app/result_list.h"

class ResultListModel : public QAbstractListModel, public app::ResultList
{
    Q_OBJECT
public:
    // The row's file size in bytes (qulonglong), or nothing when it is not known.
    static constexpr int kSizeRole = Qt::UserRole + 1;
    // Why the last delete pass left the row's file in place (QString), or nothing.
    static constexpr int kReasonRole = Qt::UserRole + 2;

    explicit ResultListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rowsAboutToBeShown(std::size_t first, std::size_t last) override;
    void rowsShown() override;
    void aboutToReplaceAll() override;
    void allReplaced() override;
    void rowsChanged(std::size_t first, std::size_t last, RowChange what) override;
};
