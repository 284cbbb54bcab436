// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/popup_menu.h"

#include "win32/control_ids.h"
#include "win32/wide_text.h"

namespace {

void Add(HMENU menu, UINT id, const std::wstring& caption, bool checked = false, bool enabled = true)
{
    // MF_UNCHECKED and MF_ENABLED are zero flags; both are written out so each case reads plainly.
    UINT flags = MF_STRING;
    flags |= checked ? MF_CHECKED : MF_UNCHECKED;
    flags |= enabled ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu, flags, id, caption.c_str());
}

void AddSeparator(HMENU menu)
{
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

} // namespace

// Replaces the default captions the class starts with.
void PopupMenu::setTexts(const app::WindowTexts& texts)
{
    tickAll_ = Wide(texts.tickAll);
    tickNone_ = Wide(texts.tickNone);
    invertTicks_ = Wide(texts.invertTicks);
    protectFolder_ = Wide(texts.protectFolder);
    moveToTrash_ = Wide(texts.moveToTrash);
    previewClearSystem_ = Wide(texts.previewClearSystem);
    openFolder_ = Wide(texts.openContainingFolder);
    copyPath_ = Wide(texts.copyPath);
}

HMENU PopupMenu::build(const Content& content) const
{
    HMENU menu = CreatePopupMenu();
    // No value leaves the row items out; false shows them greyed.
    if (content.rowItemsAct) {
        Add(menu, ids::OpenContainingFolder, openFolder_, false, *content.rowItemsAct);
        Add(menu, ids::CopyPath, copyPath_, false, *content.rowItemsAct);
        AddSeparator(menu);
    }
    // The tick items name the keys the result list takes for them.
    if (content.items.tickCommands) {
        // The text after the tab is shown right-aligned as a key name only: the menu itself takes
        // no keys.
        Add(menu, ids::TickAll, tickAll_ + L"\tCtrl+A");
        Add(menu, ids::TickNone, tickNone_ + L"\tCtrl+Shift+A");
        Add(menu, ids::InvertTicks, invertTicks_ + L"\tCtrl+I");
        // The trash item is checked while moving to the trash is on.
        Add(menu, ids::MoveToTrash, moveToTrash_, content.items.moveToTrash);
        AddSeparator(menu);
    }
    if (content.items.protectFolder) {
        // Checked when the row's folder is protected already.
        Add(menu, ids::ProtectFolder, protectFolder_, content.items.folderProtected);
        AddSeparator(menu);
    }
    if (content.previewClearSystem) {
        Add(menu, ids::PreviewClearSystem, previewClearSystem_);
        AddSeparator(menu);
    }
    // The four ids follow one another from Chinese to Japanese, which the range of
    // CheckMenuRadioItem needs.
    const struct
    {
        UINT id;
        const wchar_t* caption;
        app::LanguageItem item;
    } languages[] = {{ids::Chinese, L"中文", app::LanguageItem::Chinese},
        {ids::English, L"English", app::LanguageItem::English},
        {ids::TraditionalChinese, L"繁體", app::LanguageItem::TraditionalChinese},
        {ids::Japanese, L"日本語", app::LanguageItem::Japanese}};
    for (const auto& language : languages) {
        Add(menu, language.id, language.caption);
        // Checked as soon as the current language is added, so the range covers only the items
        // made so far; with no language marked, none is checked.
        if (language.item == language_)
            CheckMenuRadioItem(menu, ids::Chinese, ids::Japanese, language.id, MF_BYCOMMAND);
    }
    return menu;
}

void PopupMenu::show(HWND owner, HMENU menu, POINT screenPoint)
{
    // Without the owner in the foreground, the menu would not close on a click elsewhere.
    SetForegroundWindow(owner); // so that the menu closes when the user clicks elsewhere
    // TPM_RIGHTBUTTON lets the right button choose too; with no TPM_RETURNCMD the choice is posted
    // to `owner` as WM_COMMAND.
    TrackPopupMenuEx(
        menu, TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screenPoint.x, screenPoint.y, owner, nullptr);
}
