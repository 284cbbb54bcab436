#include "integration/product_page.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <unistd.h>

namespace {

// Hides the scroll bars of the document and its body; gives an error text or "".
const QString kHideScrollBars = QStringLiteral("(function(){try{"
                                               "var b=document.body;"
                                               "b.setAttribute('scroll','no');"
                                               "b.style.overflow='hidden';"
                                               "document.documentElement.style.overflow='hidden';"
                                               "return '';"
                                               "}catch(e){return String(e&&e.message||e);}})()");

} // namespace

void ProductPage::prepareEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
}

ProductPage::ProductPage(QWidget* parent)
    : QWebEngineView(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadStarted, this, [this] { busy_ = true; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
        busy_ = false;
        emit documentComplete();
    });
}

void ProductPage::navigate(const QString& address)
{
    load(QUrl(address));
}

void ProductPage::WebBrowser2DocumentComplete()
{
    if (busy_)
        return;
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page()->runJavaScript(kHideScrollBars, [this](const QVariant& result) {
        const QString error = result.toString();
        if (!error.isEmpty())
            emit documentError(error);
    });
}
