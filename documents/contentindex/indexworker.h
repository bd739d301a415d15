#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class IndexDatabase;
class QThread;
class TextExtractor;

// Keeps the content index in step with the download folder, on a thread of
// its own with its own connection to the index file. A full update compares
// every file's size and modification time with the index, reads the new and
// changed files (newest first) and forgets the deleted ones; a single file
// asked for meanwhile (a download that just ended) goes ahead of the rest.
// The callbacks run on the worker's thread.
class IndexWorker
{
public:
    struct Callbacks
    {
        std::function<void(int done, int total)> progress;
        std::function<void(const QString &path)> indexed; // absolute path, after its commit
        std::function<void(const QStringList &folders)> updated; // a full update ended; the folders it walked
        std::function<void()> madeAnew;                            // the index file was made anew
        std::function<void(const QString &reason)> failed;
    };

    IndexWorker(const QString &indexPath, const QString &root, const QString &modulePath, Callbacks callbacks);
    // Stops after the file being read and waits for the thread.
    ~IndexWorker();
    IndexWorker(const IndexWorker &) = delete;
    IndexWorker &operator=(const IndexWorker &) = delete;

    void requestUpdate();
    void requestFile(const QString &path);

private:
    void run();
    void update();
    void indexFile(const QString &path);
    void servePriorityFiles();
    IndexDatabase &database();
    void commitBatch();
    QString relativePath(const QString &path) const;

    QString m_indexPath;
    QString m_root;
    QString m_modulePath;
    Callbacks m_callbacks;
    std::unique_ptr<IndexDatabase> m_db;
    std::unique_ptr<TextExtractor> m_extractor;
    bool m_inBatch = false;
    QSet<QString> m_servedDuringUpdate;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_updateWanted = false;
    QStringList m_files;
    std::atomic<bool> m_stop{false};
    QThread *m_thread = nullptr;
};
