// The main block: application object, title, main window, message loop.
#include "host/host.h"
#include "integration/product_page.h"
#include "window/UVantrel.h"
#include "window/application_events.h"
#include "window/application_setup.h"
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
    host::Host& host = host::SystemHost();
    SetUpApplication(application, host);

    TFVantrel FVantrel(host);
    FVantrel.show();
    return VantrelApplication::exec();
}
