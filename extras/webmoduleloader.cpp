#include "extras/webmoduleloader.h"

#include "extras/webphases.h"
#include "extras/webviewmodule.h"

#include <QCoreApplication>
#include <QLibrary>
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

}

WebModuleLoader::WebModuleLoader(const QString &modulePath, QObject *parent)
    : QObject(parent), m_path(modulePath)
{
}

WebModuleLoader::~WebModuleLoader()
{
    // The worker only maps files; it cannot be interrupted, only awaited.
    if (m_thread)
        m_thread->wait();
}

QString WebModuleLoader::defaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/biuro_web.so");
}

void WebModuleLoader::start()
{
    if (m_thread)
        return;
    auto mapped = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    const QString path = m_path;
    QThread *gui = thread();
    m_thread = QThread::create([path, mapped, error, gui] {
        {
            webphases::Step step("shared context");
            provideSharedContext(gui);
        }
        webphases::Step step("map module");
        QLibrary library(path);
        // Every symbol bound here, not lazily on the GUI thread at first call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        *mapped = library.load();
        if (!*mapped)
            *error = library.errorString();
    });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, [this, mapped, error] { finish(*mapped, *error); },
            Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

void WebModuleLoader::finish(bool mapped, const QString &error)
{
    if (!mapped) {
        emit failed(error);
        return;
    }
    // Already mapped: this finds the library loaded and only creates the plugin object.
    webphases::Step step("plugin object");
    QPluginLoader loader(m_path);
    auto *module = qobject_cast<WebViewModule *>(loader.instance());
    if (!module) {
        emit failed(loader.errorString());
        return;
    }
    emit ready(module);
}
