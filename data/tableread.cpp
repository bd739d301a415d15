/*
 * Steps through a select over a whole table and hands each row to a RowStore. Both reading methods
 * advance the same statement, so readAll() can finish what readSome() began.
 */
#include "data/tableread.h"

#include "data/rowstore.h"
#include "data/sqlitevalue.h"

#include <sqlite3.h>

TableRead::TableRead(sqlite3 *db, const QString &table, const QString &rowAddress)
    : m_statement(std::make_unique<sqlitevalue::Statement>(
          db, QStringLiteral("select %1, * from %2").arg(rowAddress, sqlitevalue::quoteIdentifier(table))))
{
}

TableRead::~TableRead() = default;

sqlite3_stmt *TableRead::statement() const
{
    return m_statement->handle();
}

void TableRead::readSome(RowStore &store, std::chrono::nanoseconds budget, int minRows)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + budget;
    sqlite3_stmt *h = m_statement->handle();
    // The clock is read once per batch: a row costs far less than asking it.
    constexpr int kBatch = 256;
    int added = 0;
    // Stepping a finished statement would start the query again and append the rows twice; the
    // flag prevents that here.
    while (!m_atEnd) {
        for (int i = 0; i < kBatch; ++i) {
            if (!m_statement->step()) {
                m_atEnd = true;
                break;
            }
            store.appendFromStatement(h, 0);
        }
        // Counts whole batches, so limits round up: with minRows 300 the earliest stop on time is
        // after 512 rows.
        added += kBatch;
        if (added >= minRows && Clock::now() >= deadline)
            break;
    }
}

void TableRead::readAll(RowStore &store)
{
    sqlite3_stmt *h = m_statement->handle();
    while (m_statement->step())
        store.appendFromStatement(h, 0);
    m_atEnd = true;
}
