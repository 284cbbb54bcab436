// SPDX-License-Identifier: GPL-3.0-or-later
// Byte strings (paths, texts from the tables) as the window shows them: decoded as
// UTF-8, lossily; the bytes themselves stay as they are.
#pragma once

#include <QString>

#include <string_view>

inline QString FromBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
