// SPDX-License-Identifier: GPL-3.0-or-later
// The command row's panel: its controls in their designed places while the row is wide
// enough, and wrapped onto more lines (the panel growing with them) when it is not.
#pragma once

#include <QFrame>

#include <vector>

#include "app/window_geometry.h"

class CommandRow final : public QFrame
{
public:
    // A row `designHeight` high.
    CommandRow(int designHeight, QWidget* parent);

    // Puts `control`, a child, at `design`; the row places its controls in the order given.
    void place(QWidget* control, const QRect& design);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    app::RowPlaces places(int width) const;
    void arrange();

    int designHeight_;
    std::vector<QWidget*> controls_;
    std::vector<app::Box> design_;
};
