/*
 * Wraps a prepared SQLite statement and converts values between QVariant and SQLite's storage
 * types. A Statement is prepared on construction, given its parameters, stepped through its rows
 * and finalized on destruction; reset() makes it ready for another round. While step() returns
 * true, column() can read the current row through handle(). The database handle is borrowed and
 * must outlive the statement.
 */
#include "data/sqlitevalue.h"

#include "data/dataerror.h"
#include "data/sqlitereason.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace sqlitevalue {

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        // Reason and code are read before another engine call can replace them. The destructor
        // does not run for a constructor that throws, so cleanup happens here.
        const QString why = sqlitereason::lastError(db);
        const int code = sqlite3_extended_errcode(db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DataError(why, code);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    // Settled before the type is looked at: a variant may have a type and yet no value, and
    // converting it would store 0 or empty text instead of null.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit. The cast keeps the bits, so 18446744073709551615 is
        // stored as -1.
        sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes; the local array is gone before the
        // statement is stepped.
        sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        // Stored as text such as 2024-03-05, which sorts in date order.
        const QByteArray t = value.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void Statement::bindAll(const QVariantList &values)
{
    // List item 0 goes to parameter 1. Parameters beyond the end of the list keep their earlier
    // binding, or null if they had none.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DataError(sqlitereason::lastError(m_db), sqlite3_extended_errcode(m_db));
}

int Statement::stepRaw()
{
    return sqlite3_step(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset() keeps the bound values, so they are cleared separately; otherwise a
    // parameter left unbound next time would reuse the old one.
    sqlite3_clear_bindings(m_stmt);
}

QString Statement::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

// Needs a statement standing on a row. Text and blobs are copied, because the engine's pointers
// expire at the next step.
QVariant column(sqlite3_stmt *stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, index)),
                                          sqlite3_column_bytes(stmt, index)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, index)),
                                   sqlite3_column_bytes(stmt, index)));
    default:
        return {};
    }
}

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    // A name a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}
