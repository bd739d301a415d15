#pragma once

#include "documents/contentindex/contentsearch.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class IndexWorker;
class QFileSystemWatcher;
class QTimer;
class Searcher;

// The content index of the download folder as the window sees it: an index
// file of the program's own, kept up to date by a worker thread (at start(),
// for each download that ends, and whenever a watched folder changes) and
// searched on a second thread. Nothing here blocks the GUI thread; every
// signal comes on it. Deleting the index file loses nothing: it is made again.
class ContentIndex : public QObject
{
    Q_OBJECT
public:
    ContentIndex(const QString &indexPath, const QString &downloadFolder, QObject *parent = nullptr,
                 const QString &modulePath = QString());
    ~ContentIndex() override;

    // Beside the program's databases.
    static QString defaultIndexPath(const QString &appDir);
    const QString &downloadFolder() const { return m_root; }

    // The first call starts the worker with a full update; later calls do nothing.
    void start();
    bool isStarted() const { return m_worker != nullptr; }
    // A download ended: the file goes ahead of any other.
    void fileArrived(const QString &path);
    // Compares the whole folder with the index again.
    void refresh();

    // Looks the phrase up on the search thread; the answer comes in found()
    // with the returned ticket. A newer search makes older ones moot.
    int search(const QString &phrase);

    int done() const { return m_done; }
    int total() const { return m_total; }
    bool isUpdating() const { return m_done < m_total; }
    // The failure that stopped indexing, empty when none.
    const QString &failure() const { return m_failure; }

signals:
    void progress(int done, int total);
    void indexed(const QString &path);
    void updated();
    void found(int ticket, const contentsearch::Result &result);
    void failed(const QString &reason);

private:
    void watch(const QStringList &folders);

    QString m_indexPath;
    QString m_root;
    QString m_modulePath;
    std::unique_ptr<IndexWorker> m_worker;
    std::unique_ptr<Searcher> m_searcher;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_settle = nullptr;
    int m_done = 0;
    int m_total = 0;
    int m_ticket = 0;
    QString m_failure;
};
