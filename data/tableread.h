#pragma once

#include <QString>
#include <chrono>
#include <memory>

class RowStore;
struct sqlite3;
struct sqlite3_stmt;
namespace sqlitevalue {
class Statement;
}

// One pass of "select <row address>, * from <table>" into a RowStore, all at
// once or a slice at a time, so that a large table can be read between turns
// of the event loop while the rows read so far are already shown.
class TableRead
{
public:
    // Prepares the query; DataError with the engine's reason when it cannot.
    TableRead(sqlite3 *db, const QString &table, const QString &rowAddress);
    ~TableRead();
    TableRead(const TableRead &) = delete;
    TableRead &operator=(const TableRead &) = delete;

    // The prepared query, for the names and declared types of its columns
    // (column 0 is the row address).
    sqlite3_stmt *statement() const;

    // Appends rows to `store` until the table ends or, once `minRows` rows
    // have been added, `budget` has passed; atEnd() tells which.
    // DataError with the engine's reason when a row cannot be read.
    void readSome(RowStore &store, std::chrono::nanoseconds budget, int minRows = 0);
    void readAll(RowStore &store);
    bool atEnd() const { return m_atEnd; }

private:
    std::unique_ptr<sqlitevalue::Statement> m_statement;
    bool m_atEnd = false;
};
