// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/result_row_delegate.h"

#include <QApplication>
#include <QPainter>

#include "app/list_summary.h"
#include "window/byte_text.h"
#include "window/result_list_model.h"

namespace {

// What the row shows in muted text at its right: why a delete pass kept it, its size.
QString MutedText(const QModelIndex& index)
{
    // The reason comes first, then the size after a middle dot. With only one of them there is no
    // separator, and with neither the text is empty.
    QString text = index.data(ResultListModel::kReasonRole).toString();
    const QVariant size = index.data(ResultListModel::kSizeRole);
    if (size.isValid()) {
        if (!text.isEmpty())
            text += QStringLiteral(" \u00b7 ");
        // The size is formatted by app::SizeText and converted from its byte string.
        text += FromBytes(app::SizeText(size.toULongLong()));
    }
    return text;
}

} // namespace

QRect ResultRowDelegate::tickBox(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    // initStyleOption fills in the check state, text and features from the model, which the
    // caller's option lacks. Only the rectangle comes from the caller.
    initStyleOption(&row, index);
    const QWidget* widget = option.widget;
    // Without a widget, the application style places the box, so the hit test still works.
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &row, widget);
}

void ResultRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The tick is drawn after the row, so it lies on top of the one the row painted.
    paintRow(painter, option, index);
    paintTickOfSelectedRow(painter, option, index);
}

void ResultRowDelegate::paintRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = MutedText(index);
    // With nothing to show on the right, the whole row is painted the standard way.
    if (text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    constexpr int kMargin = 6;
    // The right-hand strip is as wide as the text plus kMargin on each side, 12 pixels in all.
    const int width = option.fontMetrics.horizontalAdvance(text) + 2 * kMargin;

    // The path gives up the room the size takes; the selection still spans the row.
    QStyleOptionViewItem pathOption = option;
    // The path's area shrinks by that width, so the standard painter lays out the tick and text in
    // what is left.
    pathOption.rect.setRight(option.rect.right() - width);
    QStyledItemDelegate::paint(painter, pathOption, index);

    QStyleOptionViewItem rest = option;
    initStyleOption(&rest, index);
    // QRect's right edge is inclusive, so starting one pixel right of it makes the strip touch the
    // path area without overlapping it.
    rest.rect.setLeft(pathOption.rect.right() + 1);
    rest.text.clear();
    // With the text, tick and display cleared, drawControl paints only the strip's background and
    // selection. This keeps the selection running across the whole row without a second tick or
    // copy of the text.
    rest.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay);
    rest.icon = QIcon();
    const QWidget* widget = option.widget;
    // This step has no fallback to the application style: without a widget the strip's background
    // is skipped, but the muted text is still drawn.
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &rest, painter, widget);

    // Saving and restoring the painter keeps this pen and font from affecting whatever is painted
    // next.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(
        option.palette.color(QPalette::Disabled, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    // The text is inset by kMargin on both sides, aligned right and centred vertically.
    painter->drawText(rest.rect.adjusted(kMargin, 0, -kMargin, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

// The style draws a selected row's tick in the row's text colour, white, inside a box
// as white: drawn again in the list's own colours, the tick shows as it does elsewhere.
void ResultRowDelegate::paintTickOfSelectedRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem tick = option;
    initStyleOption(&tick, index);
    // Only a selected row that has a tick box is redrawn; every other row keeps what paintRow
    // drew.
    if (!(tick.state & QStyle::State_Selected) || !(tick.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The box is placed with the same sub-element rectangle that tickBox reports, so what is drawn
    // matches where a click counts.
    tick.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &tick, widget);
    // Clearing Selected and HasFocus makes the style draw the box as it would on an unselected
    // row.
    tick.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The check state is mapped to the style's states: Checked to On, PartiallyChecked to
    // NoChange, and anything else to Off.
    tick.state |= tick.checkState == Qt::Checked  ? QStyle::State_On
        : tick.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                  : QStyle::State_Off;
    if (widget)
        tick.palette = widget->palette();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
}
