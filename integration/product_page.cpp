// SPDX-License-Identifier: GPL-3.0-or-later
#include "integration/product_page.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

// The shipped page is compiled into the program; a static library registers it by hand.
static void RegisterShippedPage()
{
    Q_INIT_RESOURCE(product_page);
}

// Lets nothing load but the resources compiled into the program.
class ShippedPageOnly : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Every request whose scheme is not qrc is blocked, network and local files alike, so only
    // resources compiled into the program can load.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().scheme() != QLatin1String("qrc"))
            info.block(true);
    }
};

#include "host/host.h"

namespace {

// Hides the scroll bars of the document and its body; gives an error text or "".
const QString kHideScrollBars = QStringLiteral("(function(){try{"
                                               "var b=document.body;"
                                               "b.setAttribute('scroll','no');"
                                               "b.style.overflow='hidden';"
                                               "document.documentElement.style.overflow='hidden';"
                                               "return '';"
                                               "}catch(e){return String(e&&e.message||e);}})()");

// shippedPage adds the language as the fragment, as in "…htm.htm#jp"; the path is the same for
// every language.
const QString kShippedPage = QStringLiteral("qrc:/vantrel/site/pro/htm.htm");

} // namespace

// Must run before the application object exists, when Qt and Chromium read these settings; the
// flag is appended to any flags already set, and only once.
void ProductPage::prepareEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!sandboxAvailable()) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
}

// Decided by the host: on Windows an elevated process counts as one without a sandbox.
bool ProductPage::sandboxAvailable()
{
    return !host::SystemHost().runningAsAdministrator();
}

// Example: "…?L=JP" gives "qrc:/vantrel/site/pro/htm.htm#jp"; a missing or unknown L, such as
// "de", leaves no fragment.
QUrl ProductPage::shippedPage(const QString& address)
{
    QUrl page(kShippedPage);
    const QString language = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("L")).toLower();
    for (const char* known : {"cn", "en", "tw", "jp"}) {
        if (language == QLatin1String(known))
            page.setFragment(language);
    }
    return page;
}

PagePlan ProductPage::planFor(const QString& address, bool sandboxed)
{
    if (sandboxed)
        return {QUrl(address), true, false};
    return {shippedPage(address), false, true};
}

ProductPage::ProductPage(QWidget* parent)
    : QWebEngineView(parent)
{
    RegisterShippedPage();
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::ClickFocus);
    // Scroll bars stay hidden whether or not scripts run.
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // busy_ is set at each load start and cleared in finished, letting WebBrowser2DocumentComplete
    // skip its work while a load is running.
    connect(this, &QWebEngineView::loadStarted, this, [this] { busy_ = true; });
    connect(this, &QWebEngineView::loadFinished, this, &ProductPage::finished);
}

ProductPage::~ProductPage()
{
    // The page outlives nothing it was given: drop the interceptor before it goes.
    page()->setUrlRequestInterceptor(nullptr);
    // shippedOnly_ is created with no parent, so only this delete frees it.
    delete shippedOnly_;
}

void ProductPage::childEvent(QChildEvent* event)
{
    // Chromium adds its render widget as a child after construction; each widget child gets click
    // focus and this filter, so its Tab presses come through eventFilter.
    if ((event->added() || event->polished()) && event->child()->isWidgetType()) {
        static_cast<QWidget*>(event->child())->setFocusPolicy(Qt::ClickFocus);
        event->child()->installEventFilter(this);
    }
    QWebEngineView::childEvent(event);
}

// What renders the page would take Tab to its links and keep the keyboard in the strip.
bool ProductPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Only Tab and Backtab without Ctrl or Alt are taken; returning true keeps them from the
        // page.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!backwards);
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

void ProductPage::navigate(const QString& address)
{
    // navigate(plan) clears fallbackFor_, so the address is stored after it; a plan given directly
    // never falls back.
    navigate(planFor(address, sandboxAvailable()));
    fallbackFor_ = address;
}

void ProductPage::navigate(const PagePlan& plan)
{
    fallbackFor_.clear();
    shownShipped_ = plan.url.scheme() == QLatin1String("qrc") ? plan.url : QUrl();
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, plan.javascript);
    // The interceptor is made and installed at most once, on the first shipped-only plan.
    if (plan.shippedOnly && !shippedOnly_) {
        shippedOnly_ = new ShippedPageOnly;
        page()->setUrlRequestInterceptor(shippedOnly_);
    }
    load(plan.url);
}

void ProductPage::followLanguage(const QString& address)
{
    // A pending fallback takes the new address, so an unreachable site is replaced in the new
    // language.
    if (!fallbackFor_.isEmpty())
        fallbackFor_ = address;
    const QUrl shipped = shippedPage(address);
    // Example: showing "#cn", an address with L=en loads "#en"; with the product page shown, or
    // the same language, nothing loads.
    if (shownShipped_.isEmpty() || shipped == shownShipped_)
        return;
    shownShipped_ = shipped;
    load(shipped);
}

void ProductPage::finished(bool ok)
{
    busy_ = false;
    // An unreachable product site: the shipped page in the same language takes its place, once.
    if (!ok && !fallbackFor_.isEmpty() && url().scheme() != QLatin1String("qrc")) {
        const QUrl shipped = shippedPage(fallbackFor_);
        fallbackFor_.clear();
        shownShipped_ = shipped;
        load(shipped);
        return;
    }
    emit documentComplete();
}

void ProductPage::WebBrowser2DocumentComplete()
{
    if (busy_)
        return;
    // The setting is applied again before the script, so the bars stay hidden even when scripts
    // are off.
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    if (!settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))
        return;
    page()->runJavaScript(kHideScrollBars, [this](const QVariant& result) {
        const QString error = result.toString();
        if (!error.isEmpty())
            emit documentError(error);
    });
}
