// SPDX-License-Identifier: GPL-3.0-or-later
// Paths for the wide calls in the "\\?\" form, which the system takes as they stand: no
// trailing dot or space is dropped, no "." or ".." resolved, no "/" turned into "\" and
// no MAX_PATH limit applies. The A calls normalise every path first, so through them a
// name ending in a dot or a space reaches another file, and a deep one none at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::windows_host {

// ANSI text as UTF-16; nothing when it is not valid text of the code page.
std::optional<std::wstring> StrictWideFromAnsi(std::string_view text);

// A name the system gave in UTF-16 as ANSI text; a character the code page lacks
// becomes the code page's default character (never a look-alike, which could name
// another file).
std::string AnsiFromWide(std::wstring_view text);

// The root a user named, made absolute and normalised as the A calls take it, in the
// "\\?\" form ("\\?\UNC\server\share\..." for a share); a path already in that form or
// a device path stays as it is. Nothing when the text does not convert.
std::optional<std::wstring> ExtendedRoot(std::string_view root);

// `extendedRoot` with `below` after it, each of its components ("\" between them) taken
// as the very name it is; nothing when `below` does not convert or has an empty, "."
// or ".." component or a "/".
std::optional<std::wstring> ExtendedBelow(const std::wstring& extendedRoot, std::string_view below);

// Whether the A calls and the shell, which normalise `path` and take no more than
// MAX_PATH characters, reach through it the very file `extended` names.
bool NormalisesTo(std::string_view path, const std::wstring& extended);

} // namespace host::windows_host
