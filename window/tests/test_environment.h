// SPDX-License-Identifier: GPL-3.0-or-later
// A process-wide sandbox for window tests: HOME, the XDG folders and the desktop
// point into one temporary directory, so nothing real is touched.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

class TestEnvironment
{
public:
    // Ends the process when the folders cannot be made: a test must never run
    // against the real home, nor against folders at the file system's root.
    TestEnvironment()
    {
        dir_.setAutoRemove(true);
        if (!dir_.isValid())
            Refuse(QStringLiteral("cannot make a temporary folder: ") + dir_.errorString());
        const QString root = dir_.path();
        for (const char* sub : {"home", "config", "data", "cache", "state", "runtime", "desktop"}) {
            if (!QDir(root).mkpath(QLatin1String(sub))
                || !QFileInfo(root + QLatin1Char('/') + QLatin1String(sub)).isDir())
                Refuse(QStringLiteral("cannot make ") + root + QLatin1Char('/') + QLatin1String(sub));
        }
        QFile::setPermissions(root + QStringLiteral("/runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        set("HOME", root + QStringLiteral("/home"));
        set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        set("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
        set("XDG_STATE_HOME", root + QStringLiteral("/state"));
        set("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        QFile dirs(root + QStringLiteral("/config/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly)) {
            QTextStream(&dirs) << "XDG_DESKTOP_DIR=\"" << root << "/desktop\"\n";
        }
        set("LC_ALL", QString());
        set("LC_MESSAGES", QString());
        set("LANG", QStringLiteral("C"));
    }

    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    QString desktop() const { return path(QStringLiteral("desktop")); }
    QString hive() const { return path(QStringLiteral("config/vantrel/machine.reg")); }

    static void set(const char* name, const QString& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

private:
    [[noreturn]] static void Refuse(const QString& why)
    {
        std::fprintf(stderr, "test environment: %s\n", qPrintable(why));
        std::exit(1);
    }

    QTemporaryDir dir_;
};
