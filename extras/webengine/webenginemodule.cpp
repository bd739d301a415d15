#include "extras/webengine/webenginemodule.h"

#include "extras/webengine/enginedownload.h"
#include "extras/webengine/moduleview.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

namespace {

// The cast is unchecked, so the widget must be one that createView() returned.
ModuleView *viewOf(QWidget *view)
{
    return static_cast<ModuleView *>(view);
}

}

void WebEngineModule::startEngine()
{
    // The default profile brings up the engine's browser side.
    QWebEngineProfile::defaultProfile();
}

QWidget *WebEngineModule::createView(QWidget *parent, const Hooks &hooks)
{
    auto *view = new ModuleView(parent);
    // The hooks are copied into the lambdas, so the caller's object need not outlive this call.
    // The history state is sent after an address change and again when loading ends.
    auto history = [view, hooks] {
        if (hooks.historyChanged)
            hooks.historyChanged(view->history()->canGoBack(), view->history()->canGoForward());
    };
    QObject::connect(view, &QWebEngineView::urlChanged, view, [hooks, history](const QUrl &url) {
        if (hooks.addressChanged)
            hooks.addressChanged(url);
        history();
    });
    QObject::connect(view, &QWebEngineView::loadFinished, view, history);
    // The engine performs the download, in the page's session; the program
    // decides where it goes and shows its progress. One not accepted during
    // this call is cancelled by the engine.
    QObject::connect(view->page()->profile(), &QWebEngineProfile::downloadRequested, view,
                     [view, hooks, registry = std::make_shared<EngineDownload::Registry>()](
                         QWebEngineDownloadRequest *request) {
                         // The signal belongs to the profile, which other pages can share, so
                         // requests from those are left alone.
                         if (request->page() != view->page())
                             return;
                         // The registry lives in this lambda and lasts as long as the connection.
                         // A known id continues its existing download instead of being offered to
                         // the program twice.
                         if (EngineDownload *known = registry->value(request->id()))
                             known->resumeWith(request);
                         else if (hooks.downloadRequested)
                             hooks.downloadRequested(std::make_unique<EngineDownload>(request, registry));
                     });
    return view;
}

void WebEngineModule::warmUp(QWidget *view)
{
    // Every page action first brings the page up if it is not yet; "stop"
    // is the one that changes nothing on an empty page.
    viewOf(view)->page()->triggerAction(QWebEnginePage::Stop);
}

void WebEngineModule::load(QWidget *view, const QUrl &address)
{
    viewOf(view)->load(address);
}

void WebEngineModule::back(QWidget *view)
{
    viewOf(view)->back();
}

void WebEngineModule::forward(QWidget *view)
{
    viewOf(view)->forward();
}

void WebEngineModule::reload(QWidget *view)
{
    viewOf(view)->reload();
}
