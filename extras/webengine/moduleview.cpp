/*
 * Returns the view itself for new windows, whatever their type.
 */
#include "extras/webengine/moduleview.h"

QWebEngineView *ModuleView::createWindow(QWebEnginePage::WebWindowType)
{
    return this;
}
