// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application_setup.h"

#include <QFile>
#include <QIcon>

#include "host/host.h"
#include "host/path.h"
#include "window/application_events.h"
#include "window/deepblue_style.h"
#include "window/version.h"

void SetUpApplication(VantrelApplication& application, host::Host& host)
{
    // The name only: a display name would be appended to every window title by the platform.
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    VantrelApplication::setApplicationVersion(QStringLiteral(VANTREL_FILE_VERSION));
    ApplyDeepBlueStyle(application);
    // Wayland docks match the window to the installed desktop entry by this name.
    VantrelApplication::setDesktopFileName(QStringLiteral(VANTREL_APP_ID));
    const std::string icon = host.programIconFile(host.modulePath());
    VantrelApplication::setWindowIcon(QIcon(QFile::decodeName(QByteArray::fromStdString(icon))));
}
