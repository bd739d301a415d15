/*
 * Serves searches on one worker thread that sleeps until a request or the stop flag arrives.
 * request() overwrites a single slot, so a newer phrase replaces one not yet taken. The mutex
 * guards the slot and the flags but is released before the search, so callers do not wait for it.
 * Only run() touches m_db, and m_answer is called on the worker thread.
 */
#include "documents/contentindex/searcher.h"

#include "data/dataerror.h"
#include "documents/contentindex/indexdatabase.h"

#include <QThread>

Searcher::Searcher(const QString &indexPath, Answer answer) : m_indexPath(indexPath), m_answer(std::move(answer))
{
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

Searcher::~Searcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // A search already running finishes, and still answers, before the thread ends.
    m_thread->wait();
    delete m_thread;
}

void Searcher::request(int ticket, const QString &phrase)
{
    {
        std::lock_guard lock(m_mutex);
        m_ticket = ticket;
        m_phrase = phrase;
        m_pending = true;
    }
    m_wake.notify_all();
}

void Searcher::reopen()
{
    std::lock_guard lock(m_mutex);
    m_reopen = true;
}

void Searcher::run()
{
    for (;;) {
        int ticket = 0;
        QString phrase;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                break;
            ticket = m_ticket;
            phrase = m_phrase;
            m_pending = false;
            if (m_reopen) {
                m_db.reset();
                m_reopen = false;
            }
        }
        // If opening or searching fails, this result with only its phrase is the answer.
        contentsearch::Result result;
        result.phrase = phrase;
        if (!m_db)
            m_db = IndexDatabase::openForReading(m_indexPath);
        if (m_db) {
            try {
                result = contentsearch::find(*m_db, phrase);
            } catch (const DataError &) {
                // A file being made anew: the next search opens it again.
                m_db.reset();
            }
        }
        m_answer(ticket, result);
    }
    m_db.reset();
}
