#include "window/application_setup.h"

#include <QFile>
#include <QIcon>

#include "host/host.h"
#include "host/path.h"
#include "integration/desktop_shortcut.h"
#include "window/application_events.h"
#include "window/deepblue_style.h"
#include "window/version.h"

void SetUpApplication(VantrelApplication& application, host::Host& host)
{
    // The name only: a display name would be appended to every window title by the platform.
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    VantrelApplication::setApplicationVersion(QStringLiteral(VANTREL_FILE_VERSION));
    ApplyDeepBlueStyle(application);
    const std::string icon = integration::ProgramIconFile(host.modulePath());
    VantrelApplication::setWindowIcon(QIcon(QFile::decodeName(QByteArray::fromStdString(icon))));
}
