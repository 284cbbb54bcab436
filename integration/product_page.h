// SPDX-License-Identifier: GPL-3.0-or-later
// The product page strip: a web view that loads the product's page once and hides
// the page's scroll bars. Where Chromium runs without its sandbox (as root), it shows
// only the page shipped with the program, without scripts; a page that cannot be
// loaded gives way to the shipped one.
#pragma once

#include <QUrl>
#include <QWebEngineView>

class ShippedPageOnly;

// What the strip loads and how.
struct PagePlan
{
    QUrl url;
    bool javascript = true;
    // Nothing but the shipped page may load (no network at all).
    bool shippedOnly = false;
};

class ProductPage : public QWebEngineView
{
    Q_OBJECT
public:
    explicit ProductPage(QWidget* parent = nullptr);
    ~ProductPage() override;

    // Starts loading `address`, or the shipped page where the engine has no sandbox.
    void navigate(const QString& address);
    // Starts loading as planned.
    void navigate(const PagePlan& plan);
    // The window's language is now that of `address`: the shipped page, shown or still to
    // stand in for an unreachable site, takes it. The product page is not loaded again.
    void followLanguage(const QString& address);
    // Hides the scroll bars of the loaded document, unless another load is under way.
    void WebBrowser2DocumentComplete();
    bool busy() const { return busy_; }

    // The page shipped with the program, in the language named by `address`'s L parameter.
    static QUrl shippedPage(const QString& address);
    // A sandboxed engine loads `address` as it is; an engine without a sandbox gets the
    // shipped page only, with scripts off.
    static PagePlan planFor(const QString& address, bool sandboxed);
    // Chromium cannot sandbox a process that runs as root.
    static bool sandboxAvailable();

    // Runs before the application object exists: without a sandbox only where
    // Chromium cannot have one (as root).
    static void prepareEngine();

signals:
    void documentComplete();
    // A script error met while reaching the document.
    void documentError(const QString& message);

protected:
    // The strip is reached by the mouse only: Tab passes over it and whatever renders it,
    // and once clicked into, Tab and Shift+Tab lead out of it to the window's next control.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finished(bool ok);

    bool busy_ = false;
    // The address asked for; empty once the shipped page stands in for it.
    QString fallbackFor_;
    // The shipped page the strip shows or loads; empty while it shows the product page.
    QUrl shownShipped_;
    ShippedPageOnly* shippedOnly_ = nullptr;
};
