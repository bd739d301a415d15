#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

// What the program asks of the separately built web module, which alone links
// the web engine. The program loads it the first time a web link is used, so
// that neither start-up nor users who never need it pay for the engine.
class WebViewModule
{
public:
    virtual ~WebViewModule() = default;

    // Brings the engine up (its first use costs most of the module's time);
    // later calls do nothing. Called on its own so that it runs in a separate
    // turn of the event loop from creating the view.
    virtual void startEngine() = 0;
    // The web view, a widget named by the caller.
    virtual QWidget *createView(QWidget *parent) = 0;
    virtual void load(QWidget *view, const QUrl &address) = 0;
};

#define WebViewModule_iid "pl.biuro.WebViewModule/1.0"
Q_DECLARE_INTERFACE(WebViewModule, WebViewModule_iid)
