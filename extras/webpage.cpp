#include "extras/webpage.h"

#include "extras/webmoduleloader.h"
#include "extras/webviewmodule.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

WebPage::WebPage(const QString &modulePath, QWidget *parent) : QWidget(parent), m_modulePath(modulePath)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setAccessibleName(QStringLiteral("Stan przeglądarki"));
    Notice->setAlignment(Qt::AlignCenter);
    Notice->setWordWrap(true);
    Notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Notice->hide();
    layout->addWidget(Notice);
}

WebPage::~WebPage() = default;

QString WebPage::defaultModulePath()
{
    return WebModuleLoader::defaultPath();
}

void WebPage::navigate(const QUrl &address)
{
    if (m_module && WebBrowser1) {
        m_module->load(WebBrowser1, address);
        return;
    }
    m_pending = address;
    if (m_failed || m_loader)
        return;
    Notice->setText(QStringLiteral("Uruchamianie przeglądarki…"));
    Notice->show();
    m_loader = new WebModuleLoader(m_modulePath, this);
    connect(m_loader, &WebModuleLoader::ready, this, &WebPage::moduleReady);
    connect(m_loader, &WebModuleLoader::failed, this, &WebPage::moduleFailed);
    m_loader->start();
}

void WebPage::moduleReady(WebViewModule *module)
{
    m_module = module;
    // One step per turn of the event loop: the engine first, then the view,
    // so that input and painting get in between.
    QTimer::singleShot(0, this, [this] {
        m_module->startEngine();
        QTimer::singleShot(0, this, [this] { createView(); });
    });
}

void WebPage::createView()
{
    WebBrowser1 = m_module->createView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Strona internetowa"));
    layout()->addWidget(WebBrowser1);
    Notice->hide();
    QTimer::singleShot(0, this, [this] { m_module->load(WebBrowser1, m_pending); });
}

void WebPage::moduleFailed(const QString &detail)
{
    m_failed = true;
    Notice->setText(QStringLiteral("Nie można wyświetlić strony: przeglądarka internetowa programu nie jest "
                                   "dostępna (brak modułu „%1” albo bibliotek, których wymaga). Pozostałe "
                                   "funkcje programu działają normalnie.\n\nSzczegóły: %2")
                        .arg(QFileInfo(m_modulePath).fileName(), detail));
    Notice->show();
}
