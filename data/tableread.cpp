/*
 * Copies the rows of one table from a prepared select into a RowStore. The constructor picks a
 * usable name for the row address, prepares the query and takes the column names and declared
 * types from it. readSome() and readAll() then step that one statement and hand each row to
 * appendRow(), so the position in the table lives in the statement and is shared by both.
 */
#include "data/tableread.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/rowstore.h"
#include "data/sqlitevalue.h"

#include <sqlite3.h>

namespace {

// Appends the statement's current row: its address from column 0, the cells from the columns after it.
inline void appendRow(RowStore &store, sqlite3_stmt *stmt)
{
    // The store's order has to be kept: the address, one cell per column, then endRow(). The loop
    // runs over the store's own column count, so the store must have been reset to the table's
    // columns beforehand.
    store.beginRow(sqlite3_column_int64(stmt, 0));
    for (int i = 0; i < store.columnCount(); ++i) {
        // One column call per cell, then the cheaper value calls: the connection
        // is used from one thread, where reading the unprotected value is safe.
        sqlite3_value *v = sqlite3_column_value(stmt, 1 + i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_value_int64(v);
            store.appendCell(i, RowStore::Type::Integer, &n, sizeof n);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            store.appendCell(i, RowStore::Type::Real, &d, sizeof d);
            break;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its length is asked for: sqlite3_value_text() settles the
            // value as UTF-8, and the byte count then belongs to that form. As two arguments of
            // one call their order would not be fixed.
            const unsigned char *text = sqlite3_value_text(v);
            store.appendCell(i, RowStore::Type::Text, text, size_t(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            // An empty blob comes as a null pointer with size 0; it is still stored as Blob, so it
            // stays distinct from a null cell.
            const void *blob = sqlite3_value_blob(v);
            store.appendCell(i, RowStore::Type::Blob, blob, size_t(sqlite3_value_bytes(v)));
            break;
        }
        default:
            store.appendCell(i, RowStore::Type::Null, nullptr, 0);
        }
    }
    store.endRow();
}

} // namespace

// A user column named "rowid" hides the real one.
QString TableRead::freeRowAddress(const QString &table, const QStringList &columns)
{
    // SQLite compares column names without regard to case, so a column "RowID" also takes the
    // first name and "_rowid_" is returned.
    for (const char *name : {"rowid", "_rowid_", "oid"}) {
        if (!columns.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    }
    throw DataError(QStringLiteral("tabela %1 ma kolumny rowid, _rowid_ i oid, więc jej wierszy nie można "
                                   "wskazać").arg(table));
}

TableRead::TableRead(Connection &connection, const QString &table)
    : m_rowAddress(freeRowAddress(table, connection.columnNames(table))),
      m_statement(std::make_unique<sqlitevalue::Statement>(
          connection.handle(),
          QStringLiteral("select %1, * from %2").arg(m_rowAddress, sqlitevalue::quoteIdentifier(table))))
{
    sqlite3_stmt *h = m_statement->handle();
    // Result column 0 is the row address, so table column c is result column c + 1. A column
    // without a declared type gets an empty string, which keeps names and types the same length.
    const int n = sqlite3_column_count(h) - 1;
    QStringList names, types;
    for (int c = 0; c < n; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(h, c + 1));
        const char *decl = sqlite3_column_decltype(h, c + 1);
        types << (decl ? QString::fromUtf8(decl) : QString());
    }
    m_columns = FieldTypes(std::move(names), std::move(types));
}

TableRead::~TableRead() = default;

void TableRead::readSome(RowStore &store, std::chrono::nanoseconds budget, int minRows)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + budget;
    sqlite3_stmt *h = m_statement->handle();
    // The clock is read once per batch: a row costs far less than asking it.
    constexpr int kBatch = 256;
    int added = 0;
    while (!m_atEnd) {
        // The end is remembered because SQLite starts a finished statement again when it is
        // stepped, which would append the table a second time.
        for (int i = 0; i < kBatch; ++i) {
            if (!m_statement->step()) {
                m_atEnd = true;
                break;
            }
            appendRow(store, h);
        }
        // Whole batches are counted: with minRows 300 and a spent budget, 256 is too few and
        // reading stops after 512. A short last batch is overcounted, but m_atEnd ends the loop
        // then. Even a zero budget reads one batch.
        added += kBatch;
        if (added >= minRows && Clock::now() >= deadline)
            break;
    }
}

void TableRead::readAll(RowStore &store)
{
    sqlite3_stmt *h = m_statement->handle();
    while (m_statement->step())
        appendRow(store, h);
    m_atEnd = true;
}
