/*
 * Shows web pages under a thin bar while putting off the costly engine until it is wanted.
 * navigate() or prepare() starts the loader once; its ready signal leads to moduleReady(), which
 * starts the engine, makes the view, warms it up and loads the address, each in its own turn of
 * the event loop. Until the view exists, navigate() only records the address in m_pending, and
 * WebBrowser1 being non-null is the sign that loading can go directly. A refusal or failed load
 * sets m_failed for good and leaves the reason in Notice.
 */
#include "extras/webpage.h"

#include "extras/enginesandbox.h"
#include "extras/webmoduleloader.h"
#include "extras/webphases.h"
#include "extras/webviewmodule.h"
#include "platform/desktopreport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

QToolButton *barButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Runs each step in a turn of the event loop of its own, so that input and
// painting get in between.
void inTurns(QObject *context, std::vector<std::function<void()>> steps, size_t next = 0)
{
    if (next == steps.size())
        return;
    // With `context` as the receiver, the timer is dropped when that object is destroyed, so the
    // remaining steps never run on a page that is gone. Four steps take `next` from 0 to 4, where
    // the chain stops.
    QTimer::singleShot(0, context, [context, steps = std::move(steps), next]() mutable {
        steps[next]();
        // The list may be moved on only now, after the step has returned, because the running
        // function lives in it.
        inTurns(context, std::move(steps), next + 1);
    });
}

}

WebPage::WebPage(Desktop &desktop, std::function<void(std::unique_ptr<PageDownload>)> download, const QString &modulePath,
                 EngineCheck engineCheck, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_download(std::move(download)), m_modulePath(modulePath),
      m_engineCheck(std::move(engineCheck))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBar());
    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setAccessibleName(QStringLiteral("Stan przeglądarki"));
    Notice->setAlignment(Qt::AlignCenter);
    Notice->setWordWrap(true);
    Notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Notice->hide();
    layout->addWidget(Notice, 1);
}

WebPage::~WebPage() = default;

QWidget *WebPage::buildBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("WebBar"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(2, 1, 2, 1);
    h->setSpacing(2);
    WebBack = barButton("WebBack", QStringLiteral("Wstecz"), bar);
    WebForward = barButton("WebForward", QStringLiteral("Dalej"), bar);
    WebReload = barButton("WebReload", QStringLiteral("Odśwież"), bar);
    WebAddress = new QLineEdit(bar);
    WebAddress->setObjectName(QStringLiteral("WebAddress"));
    WebAddress->setAccessibleName(QStringLiteral("Adres strony"));
    WebAddress->setReadOnly(true);
    WebOpenInBrowser = barButton("WebOpenInBrowser", QStringLiteral("Otwórz w przeglądarce"), bar);
    // The casts give the list one element type; only the address field gets a stretch, so it takes
    // the width the buttons leave.
    for (QWidget *w : {static_cast<QWidget *>(WebBack), static_cast<QWidget *>(WebForward),
                       static_cast<QWidget *>(WebReload), static_cast<QWidget *>(WebAddress),
                       static_cast<QWidget *>(WebOpenInBrowser)})
        h->addWidget(w, w == WebAddress ? 1 : 0);
    // Nothing to go back, forward or reload to until the view has a page.
    WebBack->setEnabled(false);
    WebForward->setEnabled(false);
    WebReload->setEnabled(false);
    WebOpenInBrowser->setEnabled(false);
    // The handlers read m_module and WebBrowser1 at the click, without a null check. They rely on
    // these three buttons staying disabled until the view's history hook or loadPending() enables
    // them, both of which come after the view is made.
    connect(WebBack, &QToolButton::clicked, this, [this] { m_module->back(WebBrowser1); });
    connect(WebForward, &QToolButton::clicked, this, [this] { m_module->forward(WebBrowser1); });
    connect(WebReload, &QToolButton::clicked, this, [this] { m_module->reload(WebBrowser1); });
    connect(WebOpenInBrowser, &QToolButton::clicked, this, &WebPage::openInBrowser);
    return bar;
}

QString WebPage::defaultModulePath()
{
    return WebModuleLoader::defaultPath();
}

WebPage::EngineCheck WebPage::defaultEngineCheck()
{
    return &enginesandbox::refusalHere;
}

void WebPage::navigate(const QUrl &address)
{
    showAddress(address);
    // A later address overwrites an earlier one: if A and then B are asked for before the view is
    // ready, only B is loaded.
    m_pending = address;
    if (WebBrowser1) {
        loadPending();
        return;
    }
    prepare();
    // After a failure, at once or in an earlier call, Notice already holds the reason, which the
    // start-up text must not replace.
    if (!m_failed) {
        Notice->setText(QStringLiteral("Uruchamianie przeglądarki…"));
        Notice->show();
    }
}

void WebPage::prepare()
{
    // One loader per page, and no second try after a failure; this also keeps a refused engine
    // check from being asked again, as a refusal leaves m_loader null.
    if (m_failed || m_loader)
        return;
    // The engine would end the whole process where it refuses to start: it is
    // not even loaded there.
    if (const QString refusal = m_engineCheck ? m_engineCheck() : QString(); !refusal.isEmpty()) {
        showUnavailable(refusal);
        return;
    }
    m_loader = new WebModuleLoader(m_modulePath, this);
    // Both signals are connected before start(), so no outcome can be missed.
    connect(m_loader, &WebModuleLoader::ready, this, &WebPage::moduleReady);
    connect(m_loader, &WebModuleLoader::failed, this, &WebPage::moduleFailed);
    m_loader->start();
}

void WebPage::showAddress(const QUrl &address)
{
    // Unlike m_pending, m_shown outlives the load, so the address can be opened in the system's
    // browser even when the engine is not available.
    m_shown = address;
    WebAddress->setText(address.toString());
    // Shows the beginning of an address too long for the field.
    WebAddress->setCursorPosition(0);
    WebOpenInBrowser->setEnabled(address.isValid() && !address.isEmpty());
}

void WebPage::openInBrowser()
{
    if (m_shown.isValid())
        desktopreport::openUrl(m_desktop, m_shown, this);
}

void WebPage::moduleReady(WebViewModule *module)
{
    m_module = module;
    // The engine, the view, its renderer, then the address asked for meanwhile.
    inTurns(this, {[this] {
                       webphases::Step step("start engine");
                       m_module->startEngine();
                   },
                   [this] { createView(); },
                   [this] {
                       // A navigate() that falls between the making of the view and this turn has
                       // already loaded its address, so warming up would be pointless, and its
                       // Stop action could interrupt that load.
                       if (!m_loadStarted) {
                           webphases::Step step("warm up");
                           m_module->warmUp(WebBrowser1);
                       }
                   },
                   [this] {
                       // Empty when prepare() ran ahead of any link, or when navigate() has
                       // already loaded the address itself.
                       if (!m_pending.isEmpty())
                           loadPending();
                   }});
}

void WebPage::createView()
{
    webphases::Step step("create view");
    WebViewModule::Hooks hooks;
    hooks.addressChanged = [this](const QUrl &address) {
        // An empty address from the view leaves the bar on the last real one.
        if (!address.isEmpty())
            showAddress(address);
    };
    hooks.historyChanged = [this](bool canGoBack, bool canGoForward) {
        WebBack->setEnabled(canGoBack);
        WebForward->setEnabled(canGoForward);
    };
    // The hook owns the download: with no receiver set, it is destroyed when the hook returns.
    hooks.downloadRequested = [this](std::unique_ptr<PageDownload> download) {
        if (m_download)
            m_download(std::move(download));
    };
    WebBrowser1 = m_module->createView(this, hooks);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Strona internetowa"));
    layout()->addWidget(WebBrowser1);
    // addWidget() of the base QLayout takes no stretch, hence the cast, which holds because the
    // constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(WebBrowser1, 1);
    Notice->hide();
}

void WebPage::loadPending()
{
    webphases::Step step("load");
    m_loadStarted = true;
    WebReload->setEnabled(true);
    // Emptying m_pending while handing it over keeps the last step of moduleReady() from loading
    // the same address twice.
    m_module->load(WebBrowser1, std::exchange(m_pending, QUrl()));
}

void WebPage::moduleFailed(const QString &detail)
{
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the file name
    // or the detail stays as it is.
    showUnavailable(QStringLiteral("Nie można wyświetlić strony: przeglądarka internetowa programu nie jest "
                                   "dostępna (brak modułu „%1” albo bibliotek, których wymaga). Pozostałe "
                                   "funkcje programu działają normalnie; przycisk „Otwórz w przeglądarce” "
                                   "otwiera stronę w przeglądarce systemu.\n\nSzczegóły: %2")
                        .arg(QFileInfo(m_modulePath).fileName(), detail));
}

void WebPage::showUnavailable(const QString &reason)
{
    // Set for the life of the page: from here on navigate() only updates the address bar, and
    // prepare() returns at once.
    m_failed = true;
    Notice->setText(reason);
    Notice->show();
}
