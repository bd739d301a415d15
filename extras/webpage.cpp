#include "extras/webpage.h"

#include <QVBoxLayout>
#include <QWebEngineView>

WebPage::WebPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void WebPage::navigate(const QUrl &address)
{
    // The web engine starts a whole browser process; creating it only when a
    // link is first used keeps start-up quick for users who never need it.
    if (!WebBrowser1) {
        WebBrowser1 = new QWebEngineView(this);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        layout()->addWidget(WebBrowser1);
    }
    WebBrowser1->load(address);
}
