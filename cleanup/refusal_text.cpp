// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleanup/refusal_text.h"

#include "locale/language.h"

namespace cleanup {
namespace {

// Maps a refusal to its text id. None and Failed have no text of their own, and 0 marks that.
int ReasonOffset(host::Refusal refusal)
{
    namespace t = lang::text;
    switch (refusal) {
    case host::Refusal::Denied:
        return t::ReasonDenied;
    case host::Refusal::PackageFile:
        return t::ReasonPackageFile;
    case host::Refusal::InUse:
        return t::ReasonInUse;
    case host::Refusal::ProtectedFolder:
        return t::ReasonProtectedFolder;
    case host::Refusal::FolderChanged:
        return t::ReasonFolderChanged;
    case host::Refusal::ReadOnly:
        return t::ReasonReadOnly;
    case host::Refusal::None:
    case host::Refusal::Failed:
        break;
    }
    return 0;
}

} // namespace

std::string RefusalText(host::Host& host, const host::Removal& removal)
{
    // A successful removal has no reason, so the text is empty.
    if (removal)
        return {};
    const int offset = ReasonOffset(removal.refusal);
    if (offset == 0)
        return removal.detail; // the system's own words
    std::string text = lang::Text(host, offset);
    // Only the first "%1" takes the detail. A text without one drops the detail entirely.
    const auto slot = text.find("%1");
    if (slot != std::string::npos)
        text.replace(slot, 2, removal.detail);
    return text;
}

} // namespace cleanup
