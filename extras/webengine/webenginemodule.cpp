#include "extras/webengine/webenginemodule.h"

#include <QWebEngineProfile>
#include <QWebEngineView>

void WebEngineModule::startEngine()
{
    // The default profile brings up the engine's browser side.
    QWebEngineProfile::defaultProfile();
}

QWidget *WebEngineModule::createView(QWidget *parent)
{
    return new QWebEngineView(parent);
}

void WebEngineModule::load(QWidget *view, const QUrl &address)
{
    static_cast<QWebEngineView *>(view)->load(address);
}
