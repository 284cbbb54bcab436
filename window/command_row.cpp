// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/command_row.h"

#include <QResizeEvent>

#include <algorithm>

CommandRow::CommandRow(int designHeight, QWidget* parent)
    : QFrame(parent)
    , designHeight_(designHeight)
{
}

void CommandRow::place(QWidget* control, const QRect& design)
{
    controls_.push_back(control);
    // The design box is appended together with its control, so the same index in controls_ and
    // design_ always names the same control.
    design_.push_back({design.x(), design.y(), design.width(), design.height()});
    control->setGeometry(design);
    // A new control can widen the designed row, so the layout is told that the size hint changed.
    updateGeometry();
}

app::RowPlaces CommandRow::places(int width) const
{
    return app::PlaceCommandRow(design_, designHeight_, width);
}

int CommandRow::heightForWidth(int width) const
{
    // Uses the same PlaceCommandRow calculation as arrange, so the layout reserves as many lines
    // as arrange fills.
    return places(width).height;
}

// The designed row, wide enough for its controls and their margin on either side.
QSize CommandRow::sizeHint() const
{
    int right = 0;
    for (const app::Box& box : design_)
        right = std::max(right, box.right());
    // The first control's left offset is added again as the right margin: controls spanning from 8
    // to 500 give a width of 508. With no controls the width is 0.
    return {right + (design_.empty() ? 0 : design_.front().left), designHeight_};
}

// Any width will do: the controls wrap.
QSize CommandRow::minimumSizeHint() const
{
    return {0, designHeight_};
}

void CommandRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void CommandRow::arrange()
{
    const app::RowPlaces row = places(width());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // Boxes are taken by the control's index, following the order in which place() was called.
        const app::Box& box = row.boxes[i];
        controls_[i]->setGeometry(box.left, box.top, box.width, box.height);
    }
}
