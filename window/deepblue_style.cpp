#include "window/deepblue_style.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

void ApplyDeepBlueStyle(QApplication& application)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile sheet(QStringLiteral(":/vantrel/deepblue.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}
