#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class Desktop;
class PageDownload;
class QLabel;
class QLineEdit;
class QToolButton;
class WebModuleLoader;
class WebViewModule;

// Content page 5 (TabSheet6): a thin bar ("Wstecz", "Dalej", "Odśwież", the
// address, "Otwórz w przeglądarce") above the web view WebBrowser1. The view
// comes from the web module, loaded ahead of the first link (prepare()) or on
// it: the page shows at once with a short note, the engine starts in steps
// that keep the window responsive, and the latest address asked for loads
// when the view is ready.
// Without a usable module, or where the engine would refuse to start, the page
// says so and the rest of the program is unaffected.
class WebPage : public QWidget
{
    Q_OBJECT
public:
    // Why the engine cannot start here (empty when it can); asked once, before
    // the module is loaded.
    using EngineCheck = std::function<QString()>;

    // download receives every download the page starts, to accept at once.
    WebPage(Desktop &desktop, std::function<void(std::unique_ptr<PageDownload>)> download,
            const QString &modulePath = defaultModulePath(), EngineCheck engineCheck = defaultEngineCheck(),
            QWidget *parent = nullptr);
    ~WebPage() override;

    void navigate(const QUrl &address);
    // Starts the engine ahead of the first link, where it can start here: the
    // module, the engine, the view off-screen and its renderer, so that a
    // link then finds them ready. Later calls, and links meanwhile, join what
    // is under way; where the engine cannot start, the page says why.
    void prepare();

    QWidget *WebBrowser1 = nullptr; // the engine's view; null until it is ready
    QLabel *Notice = nullptr;      // what the page says while there is no view
    QToolButton *WebBack = nullptr;
    QToolButton *WebForward = nullptr;
    QToolButton *WebReload = nullptr;
    QLineEdit *WebAddress = nullptr;
    QToolButton *WebOpenInBrowser = nullptr;

    static QString defaultModulePath();
    static EngineCheck defaultEngineCheck();

private:
    QWidget *buildBar();
    void moduleReady(WebViewModule *module);
    void moduleFailed(const QString &detail);
    void showUnavailable(const QString &reason);
    void createView();
    void loadPending();
    void showAddress(const QUrl &address);
    void openInBrowser();

    Desktop &m_desktop;
    std::function<void(std::unique_ptr<PageDownload>)> m_download;
    QString m_modulePath;
    EngineCheck m_engineCheck;
    WebModuleLoader *m_loader = nullptr;
    WebViewModule *m_module = nullptr;
    QUrl m_pending; // asked for before the view could take it
    bool m_loadStarted = false;
    QUrl m_shown;
    bool m_failed = false;
};
