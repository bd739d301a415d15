#include "extras/webmoduleloader.h"

#include "extras/webphases.h"
#include "extras/webviewmodule.h"

#include <QOpenGLContext>
#include <QPluginLoader>
#include <QThread>

// Qt's own setter of the context that the web engine shares its textures
// through (exported by Qt GUI, declared only in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The engine needs a context to share with, which Qt creates at start-up only
// when asked to before the application object; that would cost every start a
// graphics driver. It is made here instead, before the engine is mapped, off
// the GUI thread (creating it loads the driver) and then handed to that thread.
void provideSharedContext(QThread *guiThread)
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create(); // as at start-up: kept even where no context can be made
    context->moveToThread(guiThread);
    qt_gl_set_global_share_context(context);
}

void mapWithSharedContext(QThread *guiThread, const std::function<void()> &map)
{
    {
        webphases::Step step("shared context");
        provideSharedContext(guiThread);
    }
    webphases::Step step("map module");
    map();
}

}

WebModuleLoader::WebModuleLoader(const QString &modulePath, QObject *parent)
    : ModuleLoader(modulePath, &mapWithSharedContext, parent)
{
}

QString WebModuleLoader::defaultPath()
{
    return besideProgram(QStringLiteral("biuro_web.so"));
}

bool WebModuleLoader::deliver(QPluginLoader &loader)
{
    webphases::Step step("plugin object");
    auto *module = qobject_cast<WebViewModule *>(loader.instance());
    if (module)
        emit ready(module);
    return module;
}
