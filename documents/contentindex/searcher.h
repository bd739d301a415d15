#pragma once

#include "documents/contentindex/contentsearch.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class IndexDatabase;
class QThread;

// Runs searches on a thread of its own with a read connection to the index.
// Only the latest request is served; an older one not yet started is dropped.
class Searcher
{
public:
    using Answer = std::function<void(int ticket, const contentsearch::Result &result)>;

    Searcher(const QString &indexPath, Answer answer);
    ~Searcher();
    Searcher(const Searcher &) = delete;
    Searcher &operator=(const Searcher &) = delete;

    void request(int ticket, const QString &phrase);
    // The index file was made anew: the next search opens it again.
    void reopen();

private:
    void run();

    QString m_indexPath;
    Answer m_answer;
    std::unique_ptr<IndexDatabase> m_db;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_ticket = 0;
    QString m_phrase;
    bool m_pending = false;
    bool m_reopen = false;
    bool m_stop = false;
    QThread *m_thread = nullptr;
};
