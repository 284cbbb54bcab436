// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_texts.h"

#include "locale/language.h"

namespace app {

// Fills every field of WindowTexts from the current language table, one lang::Text lookup per
// field by its offset, so calling it again after the table changes gives the texts in the new
// language.
WindowTexts LoadWindowTexts(host::Host& host)
{
    // Binds host once, so each line below needs only the offset of its entry.
    auto text = [&host](int offset) { return lang::Text(host, offset); };
    namespace t = lang::text;
    WindowTexts texts;
    // The two entries are joined with nothing between them, so any space before the version has to
    // come from the table's own text.
    texts.caption = text(t::ProductName) + text(t::Version);
    texts.deleteAll = text(t::DeleteAll);
    texts.search = text(t::Search);
    texts.stop = text(t::Stop);
    texts.searchAll = text(t::SearchAll);
    // The Delete entry fills deleteTicked, since the command deletes the ticked files.
    texts.deleteTicked = text(t::Delete);
    texts.clearSystem = text(t::ClearSystem);
    texts.fileTypeTab = text(t::FileTypeTab);
    texts.directoryTab = text(t::DirectoryTab);
    texts.tickAll = text(t::TickAll);
    texts.tickNone = text(t::TickNone);
    texts.invertTicks = text(t::InvertTicks);
    texts.protectFolder = text(t::ProtectFolder);
    texts.moveToTrash = text(t::MoveToTrash);
    texts.previewClearSystem = text(t::PreviewClearSystem);
    texts.openContainingFolder = text(t::OpenContainingFolder);
    texts.copyPath = text(t::CopyPath);
    // The accessible names and descriptions come from the same table, so they change language
    // together with the visible captions.
    texts.driveListName = text(t::DriveListName);
    texts.maskFieldName = text(t::MaskFieldName);
    texts.directoryListName = text(t::DirectoryListName);
    texts.fileTypeListName = text(t::FileTypeListName);
    texts.resultListName = text(t::ResultListName);
    texts.pageTabsName = text(t::PageTabsName);
    texts.statusLineName = text(t::StatusLineName);
    texts.productPageName = text(t::ProductPageName);
    texts.searchDescription = text(t::SearchDescription);
    texts.searchAllDescription = text(t::SearchAllDescription);
    texts.stopDescription = text(t::StopDescription);
    texts.deleteDescription = text(t::DeleteDescription);
    texts.deleteAllDescription = text(t::DeleteAllDescription);
    texts.clearSystemDescription = text(t::ClearSystemDescription);
    return texts;
}

} // namespace app
