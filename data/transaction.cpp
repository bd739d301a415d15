/*
 * Keeps a SQLite write transaction tied to an object's lifetime. The constructor begins it,
 * commit() ends it, and the destructor rolls back what was not committed, also when an exception
 * leaves the scope. The connection must outlive the object.
 */
#include "data/transaction.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sqlitereason.h"

#include <sqlite3.h>

Transaction::Transaction(Connection &connection, Lock lock) : m_connection(connection)
{
    if (!connection.isOpen())
        throw DataError(QStringLiteral("Połączenie %1 nie jest otwarte.").arg(connection.name()));
    // A lock held by another program is met here, before anything is written.
    const char *begin = lock == Lock::Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
    if (sqlite3_exec(connection.handle(), begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DataError(QStringLiteral("Nie można rozpocząć zapisu: %1")
                            .arg(sqlitereason::lastError(connection.handle())));
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    sqlite3 *db = m_connection.handle();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Read before rollback(), whose own statement would replace the handle's error. A failed
        // COMMIT can leave the transaction open, hence the rollback.
        const QString why = sqlitereason::lastError(db);
        rollback();
        throw DataError(QStringLiteral("Zmiany nie zostały zapisane: %1").arg(why));
    }
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // Cleared first, so a later commit() or the destructor does nothing.
    m_open = false;
    sqlite3 *db = m_connection.handle();
    // The engine may already have rolled back (a full disk, an I/O error).
    if (db && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}
