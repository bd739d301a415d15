#pragma once

#include <QString>

#include <sqlite3.h>

// Another program holding the whole file (BEGIN EXCLUSIVE) until released;
// as a writer (BEGIN IMMEDIATE) it lets others read but not write.
class ForeignLock
{
public:
    enum Hold { WholeFile, Writing };
    explicit ForeignLock(const QString &path, Hold hold = WholeFile)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        const char *begin = hold == WholeFile ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        m_locked = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock()
    {
        release();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }
    void release()
    {
        if (m_locked)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_locked = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
};
