// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/deepblue_style.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

// The style sheet lives in a static library, whose resources are not registered on their own.
static void RegisterResources()
{
    Q_INIT_RESOURCE(vantrel);
}

void ApplyDeepBlueStyle(QApplication& application)
{
    RegisterResources();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile sheet(QStringLiteral(":/vantrel/deepblue.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}
