#pragma once

#include "extras/webviewmodule.h"

#include <QObject>

// The web module's entry: the web view of content page 5 over the web engine.
class WebEngineModule : public QObject, public WebViewModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebViewModule_iid)
    Q_INTERFACES(WebViewModule)
public:
    void startEngine() override;
    QWidget *createView(QWidget *parent, const Hooks &hooks) override;
    void warmUp(QWidget *view) override;
    void load(QWidget *view, const QUrl &address) override;
    void back(QWidget *view) override;
    void forward(QWidget *view) override;
    void reload(QWidget *view) override;
};
