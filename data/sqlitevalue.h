#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Thin helpers over the SQLite C API shared by the data layer: one prepared
// statement with bound parameters, and conversion of column values.
namespace sqlitevalue {

class Statement
{
public:
    // Errors are DataError: the reason in Polish, the engine's words after it.
    Statement(sqlite3 *db, const QString &sql); // throws DataError
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QVariant &value); // 1-based, as SQLite counts
    void bindAll(const QVariantList &values);
    bool step();                                 // true while a row is ready; throws DataError
    int stepRaw();                               // the engine's result code, never throws
    void reset();
    sqlite3_stmt *handle() const { return m_stmt; }
    QString errorMessage() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The value of a result column: null, qint64, double, QString or QByteArray.
QVariant column(sqlite3_stmt *stmt, int index);

// A name quoted for SQL, with embedded quotes doubled.
QString quoteIdentifier(const QString &name);

}
