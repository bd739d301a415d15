/*
 * Loads a plugin in two steps: start() maps the library on a worker, then the queued finished
 * signal runs finish() on this object's thread, which creates the plugin object and emits the
 * outcome.
 */
#include "documents/pdfmoduleloader.h"

#include "documents/pdfpreviewmodule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPluginLoader>
#include <QThread>

#include <memory>

PdfModuleLoader::PdfModuleLoader(const QString &modulePath, QObject *parent) : QObject(parent), m_path(modulePath) {}

PdfModuleLoader::~PdfModuleLoader()
{
    // Mapping files cannot be interrupted, only awaited.
    if (m_thread)
        m_thread->wait();
}

QString PdfModuleLoader::defaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/biuro_pdf.so");
}

void PdfModuleLoader::start()
{
    // m_thread is not reset, so one loader makes a single attempt, even after failed().
    if (m_thread)
        return;
    // Shared by both lambdas; the worker writes before finished is emitted and finish() reads
    // after it, so no lock is needed.
    auto mapped = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    const QString path = m_path;
    m_thread = QThread::create([path, mapped, error] {
        QLibrary library(path);
        // An unresolved symbol makes load() fail here, not at a later call.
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

void PdfModuleLoader::finish(bool mapped, const QString &error)
{
    if (!mapped) {
        emit failed(error);
        return;
    }
    QPluginLoader loader(m_path);
    auto *module = qobject_cast<PdfPreviewModule *>(loader.instance());
    if (!module) {
        emit failed(loader.errorString());
        return;
    }
    emit ready(module);
}
