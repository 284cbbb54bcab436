// The main block: application object, title, main window, message loop.
#include <QFile>
#include <QIcon>

#include "host/host.h"
#include "host/path.h"
#include "integration/product_page.h"
#include "window/UVantrel.h"
#include "window/application_events.h"
#include "window/deepblue_style.h"
#include "window/version.h"

// The version record, kept in the program file where tools can read it
// (readelf -p .vantrel_version).
[[gnu::used, gnu::section(".vantrel_version")]] static const char kVersionRecord[]
    = "FileVersion=" VANTREL_FILE_VERSION "\0ProductVersion=" VANTREL_PRODUCT_VERSION
      "\0FileDescription=" VANTREL_FILE_DESCRIPTION "\0ProductName=" VANTREL_PRODUCT_NAME;

int main(int argc, char** argv)
{
    ProductPage::prepareEngine();
    VantrelApplication application(argc, argv);
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    VantrelApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    VantrelApplication::setApplicationVersion(QStringLiteral(VANTREL_FILE_VERSION));
    ApplyDeepBlueStyle(application);

    host::Host& host = host::SystemHost();
    const std::string icon = host::DirectoryOf(host.modulePath()) + "vantrel.png";
    VantrelApplication::setWindowIcon(QIcon(QFile::decodeName(QByteArray::fromStdString(icon))));

    TFVantrel FVantrel(host);
    FVantrel.show();
    return VantrelApplication::exec();
}
