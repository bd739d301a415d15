/*
 * Turns a dataset's pending inserts, updates and deletes into SQL and brings the in-memory rows
 * into line with the result. apply() walks the pending order and runs write() for each row inside
 * a savepoint; once its own transaction, if it opened one, has committed, readBack() refreshes the
 * written rows that still exist. Entries keep their values until that point, so a failed commit
 * can still leave them pending. The steps share the row store, the pending entries and one error
 * text.
 */
#include "data/changewriter.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/fieldtypes.h"
#include "data/pendingchanges.h"
#include "data/rowstore.h"
#include "data/sqlitereason.h"
#include "data/sqlitevalue.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Replaces the row's cells with the columns of the statement's current row.
void setFromStatement(RowStore &store, int row, sqlite3_stmt *stmt)
{
    // Columns are matched by position, so the statement must return them in the store's order;
    // store columns past the shorter count keep their cells.
    const int n = std::min(store.columnCount(), sqlite3_column_count(stmt));
    for (int col = 0; col < n; ++col) {
        // The type is that of the value in this row, not the column's declared type: SQLite may
        // hold text in an integer column.
        switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, col);
            store.setCell(row, col, RowStore::Type::Integer, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, col);
            store.setCell(row, col, RowStore::Type::Real, &d, sizeof d);
            break;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its length: sqlite3_column_text may convert the value,
            // and the byte count must describe the converted form.
            const unsigned char *text = sqlite3_column_text(stmt, col);
            store.setCell(row, col, RowStore::Type::Text, text, size_t(sqlite3_column_bytes(stmt, col)));
            break;
        }
        case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(stmt, col);
            store.setCell(row, col, RowStore::Type::Blob, blob, size_t(sqlite3_column_bytes(stmt, col)));
            break;
        }
        default:
            store.setCell(row, col, RowStore::Type::Null, nullptr, 0);
        }
    }
}

} // namespace

// The table name and row address are kept as references, like the other arguments, so the caller's
// strings must outlive the writer.
ChangeWriter::ChangeWriter(Connection &connection, const QString &table, const QString &rowAddress,
                           const FieldTypes &columns, RowStore &store, PendingChanges &pending)
    : m_connection(connection), m_table(table), m_rowAddress(rowAddress), m_columns(columns), m_store(store),
      m_pending(pending)
{
}

ChangeWriter::Outcome ChangeWriter::apply(int maxErrors)
{
    sqlite3 *db = m_connection.handle();
    // Autocommit is off while a transaction is open. Without a BEGIN here, the outermost savepoint
    // would act as the transaction and each RELEASE would commit its change separately.
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction)
        m_connection.exec(QStringLiteral("BEGIN"));

    std::vector<int> written;
    int failures = 0;
    bool aborted = false;
    for (int r : m_pending.order()) {
        m_connection.exec(QStringLiteral("SAVEPOINT apply_change"));
        if (write(r)) {
            m_connection.exec(QStringLiteral("RELEASE apply_change"));
            written.push_back(r);
            m_pending.find(r)->failed = false;
        } else {
            // A full disk or an I/O error makes the engine roll the whole
            // transaction back: nothing of this apply is in the file.
            if (sqlite3_get_autocommit(db) != 0)
                return keepAllPending();
            m_connection.exec(QStringLiteral("ROLLBACK TO apply_change"));
            // ROLLBACK TO undoes the change but leaves the savepoint on the stack; the release
            // removes it.
            m_connection.exec(QStringLiteral("RELEASE apply_change"));
            m_pending.find(r)->failed = true;
            ++failures;
            // With maxErrors 0 the first failure stops the loop, with 2 the third does, and with
            // -1 none does.
            if (maxErrors >= 0 && failures > maxErrors) {
                aborted = true;
                break;
            }
        }
    }

    if (aborted) {
        // Over the error limit nothing is kept: every change stays pending.
        if (ownTransaction)
            m_connection.exec(QStringLiteral("ROLLBACK"));
        return {failures, m_error, {}};
    }
    // Called directly, not through exec(), which would throw: a failed commit has to reach the
    // cleanup below.
    if (ownTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Read before the ROLLBACK, which would replace the connection's error. A busy commit
        // leaves the transaction open, hence the check that follows.
        m_error = sqlitereason::lastError(db);
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return keepAllPending();
    }

    // Collected before the entries of written rows go. If the order is 4, 7, 2 and 7 was refused,
    // just 7 remains.
    std::vector<int> still;
    for (int r : m_pending.order()) {
        if (std::find(written.begin(), written.end(), r) == written.end())
            still.push_back(r);
    }
    Outcome outcome{failures, m_error, {}};
    for (int r : written) {
        if (m_pending.find(r)->change == PendingChanges::DeleteChange) {
            m_pending.remove(r);
            continue;
        }
        readBack(r); // the written values move from the entry into the store, and the entry goes
        outcome.reread.push_back(r);
    }
    m_pending.setOrder(std::move(still));
    return outcome;
}

ChangeWriter::Outcome ChangeWriter::keepAllPending()
{
    // Rows that apply() had already marked as written are set to failed again, since their writes
    // were undone too.
    for (int r : m_pending.order())
        m_pending.find(r)->failed = true;
    return {int(m_pending.order().size()), m_error, {}};
}

bool ChangeWriter::refused(const QString &why)
{
    // The first reason is kept, as later refusals may merely follow from it.
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool ChangeWriter::write(int r)
{
    PendingChanges::Entry &row = *m_pending.find(r);
    const qint64 rowid = m_store.rowid(r);
    const QString table = sqlitevalue::quoteIdentifier(m_table);
    QString sql;
    QVariantList params;
    if (row.change == PendingChanges::InsertChange) {
        QStringList names, marks;
        for (int c = 0; c < m_columns.count(); ++c) {
            // The dirty list may be shorter than the column list; columns past its end count as
            // unchanged. Leaving them out of the INSERT lets the table's defaults apply.
            if (c < int(row.dirty.size()) && row.dirty[size_t(c)]) {
                names << sqlitevalue::quoteIdentifier(m_columns.names().at(c));
                marks << QStringLiteral("?");
                params << m_columns.toStorage(c, row.values[size_t(c)]);
            }
        }
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else if (row.change == PendingChanges::UpdateChange) {
        QStringList sets;
        for (int c = 0; c < m_columns.count(); ++c) {
            if (c < int(row.dirty.size()) && row.dirty[size_t(c)]) {
                sets << sqlitevalue::quoteIdentifier(m_columns.names().at(c)) + QStringLiteral("=?");
                params << m_columns.toStorage(c, row.values[size_t(c)]);
            }
        }
        // An UPDATE with an empty SET list is a syntax error; a change with no dirty column counts
        // as written.
        if (sets.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(QLatin1Char(',')), m_rowAddress);
        // Bound last, because the row address placeholder follows those of the SET list: two
        // changed columns make it the third parameter.
        params << rowid;
    } else if (row.change == PendingChanges::DeleteChange) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, m_rowAddress);
        params << rowid;
    } else {
        return true;
    }

    sqlite3 *db = m_connection.handle();
    try {
        sqlitevalue::Statement st(db, sql);
        st.bindAll(params);
        if (st.stepRaw() != SQLITE_DONE)
            return refused(sqlitereason::lastError(db));
    } catch (const DataError &) {
        // Turned into a refusal so that apply() can roll back this savepoint and go on to the next
        // change.
        return refused(sqlitereason::lastError(db));
    }
    // readBack() looks the new row up by this id.
    if (row.change == PendingChanges::InsertChange)
        m_store.setRowid(r, sqlite3_last_insert_rowid(db));
    // An update that finds no row has lost the user's change; it stays pending.
    if (row.change == PendingChanges::UpdateChange && sqlite3_changes(db) == 0)
        return refused(QStringLiteral("wiersza nie ma już w pliku bazy danych"));
    return true;
}

void ChangeWriter::readBack(int row)
{
    // A failed reread is not reported as a failed write; the values from the entry are used
    // instead.
    bool reread = false;
    try {
        sqlitevalue::Statement st(m_connection.handle(),
                                  QStringLiteral("select * from %1 where %2=?")
                                      .arg(sqlitevalue::quoteIdentifier(m_table), m_rowAddress));
        st.bindAll({m_store.rowid(row)});
        if (st.step()) {
            setFromStatement(m_store, row, st.handle());
            reread = true;
        }
    } catch (const DataError &) {
    }
    const PendingChanges::Entry *p = m_pending.find(row);
    if (!reread && p && p->hasValues) {
        // The write succeeded; the values in memory are what was written.
        for (int c = 0; c < m_columns.count(); ++c)
            m_store.setValue(row, c, m_columns.toStorage(c, p->values[size_t(c)]));
    }
    // Comes last, because p points into the entry being dropped.
    m_pending.forget(row);
}
