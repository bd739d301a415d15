#include "data/connection.h"

#include "data/dataerror.h"
#include "data/sqlitereason.h"
#include "data/sqlitevalue.h"

#include <sqlite3.h>

namespace {

// lower()/upper() with full Unicode case mapping; SQLite's own versions map
// ASCII only, so "ŁÓDŹ" and "łódź" would never meet in a filter.
template <bool Upper>
void caseMap(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString s = QString::fromUtf8(text, bytes);
    const QByteArray mapped = (Upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, mapped.constData(), int(mapped.size()), SQLITE_TRANSIENT);
}

} // namespace

Connection::Connection(QString name) : m_name(std::move(name)) {}

Connection::~Connection()
{
    close();
}

QString Connection::databasePath() const
{
    static const QString key = QStringLiteral("Database=");
    for (const QString &p : m_params) {
        if (p.startsWith(key, Qt::CaseInsensitive))
            return p.mid(key.size());
    }
    return {};
}

void Connection::registerCaseFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Without them every filter would quietly map ASCII letters only.
    for (const auto &[name, map] : {std::pair{"lower", &caseMap<false>}, std::pair{"upper", &caseMap<true>}}) {
        if (sqlite3_create_function_v2(db, name, 1, flags, nullptr, map, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError(QStringLiteral("Nie można przygotować porównywania polskich liter (funkcja %1): %2")
                                .arg(QLatin1String(name), sqlitereason::lastError(db)));
    }
}

void Connection::open()
{
    if (m_db)
        return;
    const QString path = databasePath();
    if (path.isEmpty())
        throw DataError(QStringLiteral("Połączenie %1 nie ma wskazanego pliku bazy danych.").arg(m_name));

    sqlite3 *db = nullptr;
    // One thread uses each connection: the engine's own locking is pure cost
    // (a fifth of its time per column read).
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? sqlitereason::lastError(db) : sqlitereason::describe(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        // _v2: a statement something else left open on the handle must not keep it alive.
        sqlite3_close_v2(db);
        throw DataError(QStringLiteral("Nie można otworzyć bazy danych „%1”: %2").arg(path, why));
    }
    m_db = db;
    // Another program (or a backup) holding the file for a moment must not make a write fail.
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    try {
        // The open itself reads nothing; reading the schema is what finds a file
        // that is not a database, so the error appears here and not at some later query.
        exec(QStringLiteral("PRAGMA encoding='UTF-8'"));
        scalar(QStringLiteral("PRAGMA schema_version"));
        exec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
        registerCaseFunctions(m_db);
    } catch (const DataError &e) {
        close();
        throw DataError(QStringLiteral("Nie można otworzyć bazy danych „%1”: %2").arg(path, e.message()));
    }
}

bool Connection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

int Connection::busyTimeout() const
{
    return m_busyTimeoutMs;
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void Connection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

QString Connection::lastError() const
{
    return sqlitereason::lastError(m_db);
}

static void requireDb(const Connection &c)
{
    if (!c.isOpen())
        throw DataError(QStringLiteral("Połączenie %1 nie jest otwarte.").arg(c.name()));
}

void Connection::exec(const QString &sql)
{
    requireDb(*this);
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString why = sqlitereason::describe(code, err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_free(err);
        throw DataError(why, code);
    }
}

void Connection::exec(const QString &sql, const QVariantList &params)
{
    requireDb(*this);
    sqlitevalue::Statement st(m_db, sql);
    st.bindAll(params);
    while (st.step()) {
    }
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    requireDb(*this);
    sqlitevalue::Statement st(m_db, sql);
    st.bindAll(params);
    if (!st.step())
        return {};
    return sqlitevalue::column(st.handle(), 0);
}

bool Connection::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table}).toLongLong() > 0;
}

QStringList Connection::columnNames(const QString &table)
{
    requireDb(*this);
    sqlitevalue::Statement st(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bindAll({table});
    QStringList names;
    while (st.step())
        names << sqlitevalue::column(st.handle(), 0).toString();
    return names;
}
