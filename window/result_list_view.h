// SPDX-License-Identifier: GPL-3.0-or-later
// The result list's view: rows laid out as soon as they arrive, so that a running
// search shows them at its next event point, and the keys that tick rows.
#pragma once

#include <QListView>

class ResultListModel;

class ResultListView final : public QListView
{
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    // The keys that tick every row, none, or flip every tick; the menu shows them.
    static constexpr QKeyCombination kTickAllKey{Qt::ControlModifier, Qt::Key_A};
    static constexpr QKeyCombination kTickNoneKey{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A};
    static constexpr QKeyCombination kInvertTicksKey{Qt::ControlModifier, Qt::Key_I};

    // Ticks every row, none, or flips every tick (the keys above).
    void tickAll();
    void tickNone();
    void invertTicks();
    // Flips the tick of every selected row (Space).
    void toggleSelected();

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ResultListModel* results() const;
    void keepTickOnDoubleClick(const QModelIndex& index);

    QPoint doubleClickedAt_; // where the last double-click was, in the viewport
};
