// SPDX-License-Identifier: GPL-3.0-or-later
// Byte strings (paths, texts from the tables) as the window shows them: decoded as
// UTF-8, lossily; the bytes themselves stay as they are.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string_view>

inline QString FromBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The file address of the absolute `path`, every byte kept: those that are not plain
// ASCII are percent-encoded as they are, not decoded first.
inline QUrl FileUrl(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"));
}
