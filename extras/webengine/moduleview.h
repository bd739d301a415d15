#pragma once

#include <QWebEngineView>

// The engine's view as content page 5 uses it: a page that asks for a new
// window (a link with a target, window.open) gets this same view.
class ModuleView : public QWebEngineView
{
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
};
