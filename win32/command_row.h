// SPDX-License-Identifier: GPL-3.0-or-later
// The command row's controls: placed as app::PlaceCommandRow says (their designed places
// while the row is wide enough, wrapped lines when not), and its owner-drawn buttons
// lit while the pointer is over one.
#pragma once

#include <windows.h>

#include <vector>

#include "app/window_geometry.h"

class CommandRow
{
public:
    CommandRow() = default;
    ~CommandRow();
    CommandRow(const CommandRow&) = delete;
    CommandRow& operator=(const CommandRow&) = delete;

    // Adds the next control, left to right; `button` ones are lit under the pointer.
    void add(HWND control, bool button);
    // Moves the controls to `boxes`, in the order added.
    void place(const std::vector<app::Box>& boxes) const;
    const std::vector<HWND>& controls() const { return controls_; }
    bool isHot(HWND button) const { return button == hot_; }

private:
    static LRESULT CALLBACK ButtonProcedure(
        HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR row);
    void pointerOver(HWND button);
    void pointerLeft(HWND button);

    std::vector<HWND> controls_;
    std::vector<HWND> buttons_;
    HWND hot_ = nullptr;
};
