#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class WebModuleLoader;
class WebViewModule;

// Content page 5 (TabSheet6). The web view WebBrowser1 comes from the web
// module, loaded on the first navigation: the page shows at once with a short
// note, the engine starts in steps that keep the window responsive, and the
// latest address asked for loads when the view is ready. Without a usable
// module the page says so and the rest of the program is unaffected.
class WebPage : public QWidget
{
    Q_OBJECT
public:
    explicit WebPage(const QString &modulePath = defaultModulePath(), QWidget *parent = nullptr);
    ~WebPage() override;

    void navigate(const QUrl &address);

    QWidget *WebBrowser1 = nullptr; // the engine's view; null until it is ready
    QLabel *Notice = nullptr;      // what the page says while there is no view

    static QString defaultModulePath();

private:
    void moduleReady(WebViewModule *module);
    void moduleFailed(const QString &detail);
    void createView();

    QString m_modulePath;
    WebModuleLoader *m_loader = nullptr;
    WebViewModule *m_module = nullptr;
    QUrl m_pending;
    bool m_failed = false;
};
