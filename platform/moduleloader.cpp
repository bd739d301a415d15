#include "platform/moduleloader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPluginLoader>
#include <QThread>

#include <memory>

ModuleLoader::ModuleLoader(const QString &modulePath, Mapping mapping, QObject *parent)
    : QObject(parent), m_path(modulePath), m_mapping(std::move(mapping))
{
}

ModuleLoader::~ModuleLoader()
{
    // The worker only maps files; it cannot be interrupted, only awaited.
    if (m_thread)
        m_thread->wait();
}

QString ModuleLoader::besideProgram(const QString &fileName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

void ModuleLoader::start()
{
    if (m_thread)
        return;
    auto mapped = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    auto map = [path = m_path, mapped, error] {
        QLibrary library(path);
        // Every symbol bound here, not lazily on the GUI thread at first call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        *mapped = library.load();
        if (!*mapped)
            *error = library.errorString();
    };
    m_thread = QThread::create([mapping = m_mapping, map, owner = thread()] {
        if (mapping)
            mapping(owner, map);
        else
            map();
    });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, [this, mapped, error] { finish(*mapped, *error); },
            Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

void ModuleLoader::finish(bool mapped, const QString &error)
{
    if (!mapped) {
        emit failed(error);
        return;
    }
    // Already mapped: this finds the library loaded and only creates the plugin object.
    QPluginLoader loader(m_path);
    if (!deliver(loader))
        emit failed(loader.errorString());
}
