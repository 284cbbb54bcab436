// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/command_row.h"

#include <commctrl.h>

namespace {

// Every button gets the same id, and the destructor must pass it again to remove the subclass.
constexpr UINT_PTR kSubclassId = 1;

} // namespace

CommandRow::~CommandRow()
{
    // ButtonProcedure reads the row through the stored pointer, so each subclass goes before the
    // row does.
    for (HWND button : buttons_)
        RemoveWindowSubclass(button, ButtonProcedure, kSubclassId);
}

void CommandRow::add(HWND control, bool button)
{
    controls_.push_back(control);
    if (button) {
        buttons_.push_back(control);
        // The row's address is the reference data, so the row must stay where it is while buttons
        // are subclassed.
        SetWindowSubclass(control, ButtonProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
}

void CommandRow::place(const std::vector<app::Box>& boxes) const
{
    // Controls and boxes pair up in add order; any extras on either side are left unmoved.
    for (std::size_t i = 0; i < controls_.size() && i < boxes.size(); ++i)
        MoveWindow(controls_[i], boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height, TRUE);
}

void CommandRow::pointerOver(HWND button)
{
    // Repeated mouse moves over the same button skip tracking and repainting.
    if (hot_ == button)
        return;
    if (hot_)
        InvalidateRect(hot_, nullptr, FALSE);
    hot_ = button;
    // Asks for one WM_MOUSELEAVE for this button, which pointerLeft turns into clearing hot_.
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, button, 0};
    TrackMouseEvent(&leave);
    InvalidateRect(button, nullptr, FALSE);
}

void CommandRow::pointerLeft(HWND button)
{
    if (hot_ != button)
        return;
    hot_ = nullptr;
    InvalidateRect(button, nullptr, FALSE);
}

LRESULT CALLBACK CommandRow::ButtonProcedure(
    HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR row)
{
    auto* self = reinterpret_cast<CommandRow*>(row);
    if (message == WM_MOUSEMOVE)
        self->pointerOver(button);
    else if (message == WM_MOUSELEAVE)
        self->pointerLeft(button);
    // Every message still reaches the button, so the subclass only watches.
    return DefSubclassProc(button, message, wParam, lParam);
}
