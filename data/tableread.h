#pragma once

#include "data/fieldtypes.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class Connection;
class RowStore;
namespace sqlitevalue {
class Statement;
}

// Reading one table of a connection into a RowStore: "select <row address>, *
// from <table>", all at once or a slice at a time, so that a large table can
// be read between turns of the event loop while the rows read so far are
// already shown. The columns and the row address are known once it is made.
class TableRead
{
public:
    // Prepares the query; DataError with the engine's reason when it cannot.
    TableRead(Connection &connection, const QString &table);
    ~TableRead();
    TableRead(const TableRead &) = delete;
    TableRead &operator=(const TableRead &) = delete;

    const FieldTypes &columns() const { return m_columns; }
    // The name that reaches a row's address in the file (its rowid), as a
    // write of the same table needs it.
    const QString &rowAddress() const { return m_rowAddress; }
    // The same for a table of these columns: the first of SQLite's names for
    // the row address (rowid, _rowid_, oid) that no column takes; DataError
    // when all three are taken.
    static QString freeRowAddress(const QString &table, const QStringList &columns);

    // Appends rows to `store` until the table ends or, once `minRows` rows
    // have been added, `budget` has passed; atEnd() tells which.
    // DataError with the engine's reason when a row cannot be read.
    void readSome(RowStore &store, std::chrono::nanoseconds budget, int minRows = 0);
    void readAll(RowStore &store);
    bool atEnd() const { return m_atEnd; }

private:
    QString m_rowAddress;
    std::unique_ptr<sqlitevalue::Statement> m_statement;
    FieldTypes m_columns;
    bool m_atEnd = false;
};
