#pragma once

#include "documents/pagedownload.h"

#include <QtPlugin>

#include <functional>
#include <memory>

class QUrl;
class QWidget;

// What the program asks of the separately built web module, which alone links
// the web engine. The program loads it the first time a web link is used, so
// that neither start-up nor users who never need it pay for the engine.
class WebViewModule
{
public:
    // What the view reports back; each call comes on the GUI thread.
    struct Hooks
    {
        std::function<void(const QUrl &)> addressChanged;
        std::function<void(bool canGoBack, bool canGoForward)> historyChanged;
        // A download the page started, handed over to be accepted at once
        // (or dropped, which cancels it).
        std::function<void(std::unique_ptr<PageDownload>)> downloadRequested;
    };

    virtual ~WebViewModule() = default;

    // Brings the engine up (its first use costs most of the module's time);
    // later calls do nothing. Called on its own so that it runs in a separate
    // turn of the event loop from creating the view.
    virtual void startEngine() = 0;
    // The web view, a widget named by the caller. Links that ask for a new
    // window open in this same view.
    virtual QWidget *createView(QWidget *parent, const Hooks &hooks) = 0;
    // Brings up the view's page with its empty first document and the
    // renderer process behind it, which the first load then goes on in; no
    // history entry, no address. Only before the first load.
    virtual void warmUp(QWidget *view) = 0;
    virtual void load(QWidget *view, const QUrl &address) = 0;
    virtual void back(QWidget *view) = 0;
    virtual void forward(QWidget *view) = 0;
    virtual void reload(QWidget *view) = 0;
};

#define WebViewModule_iid "pl.biuro.WebViewModule/1.3"
Q_DECLARE_INTERFACE(WebViewModule, WebViewModule_iid)
