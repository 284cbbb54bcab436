// The product page strip: a web view that loads the product's page once and hides
// the page's scroll bars when loading has finished.
#pragma once

#include <QWebEngineView>

class ProductPage : public QWebEngineView
{
    Q_OBJECT
public:
    explicit ProductPage(QWidget* parent = nullptr);

    // Starts loading `address`.
    void navigate(const QString& address);
    // Hides the scroll bars of the loaded document, unless another load is under way.
    void WebBrowser2DocumentComplete();
    bool busy() const { return busy_; }

    // Runs before the application object exists: without a sandbox only where
    // Chromium cannot have one (as root).
    static void prepareEngine();

signals:
    void documentComplete();
    // A script error met while reaching the document.
    void documentError(const QString& message);

private:
    bool busy_ = false;
};
