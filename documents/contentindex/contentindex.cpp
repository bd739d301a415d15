/*
 * Joins an indexing worker and a searcher to one object on the GUI thread. Their reports are
 * posted to that thread as queued calls, which update the counters there and emit the signals.
 * When an update ends, the folders it names become the watched ones, and a change in them leads
 * through a short timer back to another update.
 */
#include "documents/contentindex/contentindex.h"

#include "documents/contentindex/indexworker.h"
#include "documents/contentindex/searcher.h"
#include "documents/contentindex/textextractor.h"
#include "platform/appdir.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

namespace {
// Folder changes come in bursts (a download writes a temporary file, then renames it).
constexpr int settleMs = 400;
}

ContentIndex::ContentIndex(const QString &indexPath, const QString &downloadFolder, QObject *parent,
                           const QString &modulePath)
    : QObject(parent), m_indexPath(indexPath), m_root(QDir::cleanPath(downloadFolder)),
      m_modulePath(modulePath.isEmpty() ? TextExtractor::defaultModulePath() : modulePath)
{
    // Lets found() carry its result through queued connections too.
    qRegisterMetaType<contentsearch::Result>();
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMs);
    connect(m_settle, &QTimer::timeout, this, &ContentIndex::refresh);
}

ContentIndex::~ContentIndex()
{
    // The threads end before the object their reports would reach.
    m_worker.reset();
    // The searcher goes second because the worker's madeAnew callback uses it.
    m_searcher.reset();
}

QString ContentIndex::defaultIndexPath(const QString &appDir)
{
    return appdir::join(appDir, QStringLiteral("\\indeks-pobranych.db"));
}

void ContentIndex::start()
{
    if (m_worker)
        return;
    QDir().mkpath(m_root);
    // Reports are queued to this object: they are dropped once it is gone.
    IndexWorker::Callbacks callbacks;
    callbacks.progress = [this](int done, int total) {
        QMetaObject::invokeMethod(this, [this, done, total] {
            m_done = done;
            m_total = total;
            emit progress(done, total);
        }, Qt::QueuedConnection);
    };
    callbacks.indexed = [this](const QString &path) {
        QMetaObject::invokeMethod(this, [this, path] { emit indexed(path); }, Qt::QueuedConnection);
    };
    callbacks.updated = [this](const QStringList &folders) {
        QMetaObject::invokeMethod(this, [this, folders] {
            watch(folders);
            emit updated();
        }, Qt::QueuedConnection);
    };
    // This one is not queued: the searcher is told to reopen at once, on the caller's thread. It
    // relies on the searcher being created before the worker and destroyed after it.
    callbacks.madeAnew = [this] {
        if (m_searcher)
            m_searcher->reopen();
    };
    callbacks.failed = [this](const QString &reason) {
        QMetaObject::invokeMethod(this, [this, reason] {
            m_failure = reason;
            // Equal counters make isUpdating() false, so a failed run does not look unfinished.
            m_done = m_total = 0;
            emit failed(reason);
        }, Qt::QueuedConnection);
    };
    m_searcher = std::make_unique<Searcher>(m_indexPath, [this](int ticket, const contentsearch::Result &result) {
        QMetaObject::invokeMethod(this, [this, ticket, result] {
            // Compared on delivery, so an answer already queued is still dropped when a newer
            // search has begun: after search 5 starts, the result of 4 is ignored.
            if (ticket == m_ticket)
                emit found(ticket, result);
        }, Qt::QueuedConnection);
    });
    m_worker = std::make_unique<IndexWorker>(m_indexPath, m_root, m_modulePath, std::move(callbacks));
    m_worker->requestUpdate();
}

// Before start() this does nothing; the full update that start() requests looks at the whole
// folder.
void ContentIndex::fileArrived(const QString &path)
{
    if (m_worker)
        m_worker->requestFile(path);
}

void ContentIndex::refresh()
{
    if (m_worker)
        m_worker->requestUpdate();
}

// Starts the index if need be. The answer is queued, so a caller on the GUI thread has the ticket
// before found() can arrive.
int ContentIndex::search(const QString &phrase)
{
    start();
    m_searcher->request(++m_ticket, phrase);
    return m_ticket;
}

// Takes the full list of folders to watch and applies only the difference, so folders that stay
// are watched without a gap.
void ContentIndex::watch(const QStringList &folders)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        // Each change starts the timer afresh: changes at 0, 100 and 300 ms lead to a single
        // refresh at 700 ms.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    }
    const QStringList watchedList = m_watcher->directories();
    const QSet<QString> watched(watchedList.cbegin(), watchedList.cend());
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    QStringList gone;
    for (const QString &folder : watchedList)
        if (!wanted.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString &folder : folders)
        if (!watched.contains(folder))
            added << folder;
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}
