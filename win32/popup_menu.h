// SPDX-License-Identifier: GPL-3.0-or-later
// The context menu: the row items on the result list, the tick items and the trash item
// on the list, the protect item on a row of the directory list, the preview of Clear
// System, and the four languages with the current one checked. Its items send the
// window WM_COMMAND with the ids of ids::MenuItem.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/main_window_logic.h"
#include "app/window_texts.h"
#include "app/window_view.h"

class PopupMenu
{
public:
    void setTexts(const app::WindowTexts& texts);
    void markLanguage(app::LanguageItem item) { language_ = item; }
    app::LanguageItem language() const { return language_; }

    // What the menu shows this time.
    struct Content
    {
        app::PopupItems items;
        std::optional<bool> rowItemsAct; // the row items shown (on the result list): whether they act
        bool previewClearSystem = false;
    };
    // Makes the menu; the caller destroys it.
    HMENU build(const Content& content) const;
    // Shows `menu` at `screenPoint`; the chosen item arrives as WM_COMMAND to `owner`.
    static void show(HWND owner, HMENU menu, POINT screenPoint);

private:
    std::wstring tickAll_ = L"全选", tickNone_ = L"全不选", invertTicks_ = L"反选";
    std::wstring protectFolder_ = L"保护此文件夹", moveToTrash_ = L"移到回收站而不删除";
    std::wstring previewClearSystem_ = L"预览清除系统垃圾";
    std::wstring openFolder_ = L"打开文件所在的位置", copyPath_ = L"复制路径";
    app::LanguageItem language_ = app::LanguageItem::None;
};
