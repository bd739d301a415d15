#include "data/dbreplace.h"

#include "data/dataerror.h"
#include "data/sqlitereason.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#endif

namespace dbreplace {
namespace {

// What a replacement lacks of the table the program reads, or empty.
QString missingTable(sqlite3 *db, const QString &table, const QStringList &columns)
{
    QString type;
    QStringList present;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", -1, &st, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (type != QLatin1String("table"))
        return QStringLiteral("brak tabeli „%1”").arg(table);
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            present << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    QStringList missing;
    for (const QString &column : columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            missing << column;
    }
    return missing.isEmpty() ? QString()
                             : QStringLiteral("tabela „%1” nie ma kolumn: %2").arg(table, missing.join(QStringLiteral(", ")));
}

// "ok" from quick_check and the table check, or the reason the file is unusable.
QString checkDatabase(const QString &path, const QString &table, const QStringList &columns)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("open failed");
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else
            result = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        result = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    if (result == QLatin1String("ok")) {
        const QString missing = missingTable(db, table, columns);
        if (!missing.isEmpty())
            result = missing;
    }
    sqlite3_close(db);
    return result;
}

bool isLockError(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// Rolls back a hot journal and folds a write-ahead log into the old file, so
// that nothing of it can be replayed into the new one. Leaving WAL mode and an
// exclusive transaction both need every other connection gone. Whatever keeps
// the old file from being settled (another program holding it, a file that
// cannot be written) leaves it and its journal as they are, and DataError says
// why; only then may its journal go. An old file without a journal has nothing
// to settle, and one that is no database at all has nothing to replay.
void settleOldFile(const QString &path, const QString &waiting)
{
    if (!QFileInfo::exists(path))
        return;
    const bool journal = QFileInfo::exists(path + QLatin1String("-journal")) || QFileInfo::exists(path + QLatin1String("-wal"));
    if (!journal)
        return;
    sqlite3 *db = nullptr;
    int failed = SQLITE_OK;
    QString why;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        for (const char *step : {"PRAGMA journal_mode=DELETE", "BEGIN EXCLUSIVE", "COMMIT"}) {
            if (sqlite3_exec(db, step, nullptr, nullptr, nullptr) != SQLITE_OK) {
                failed = sqlite3_extended_errcode(db);
                why = sqlitereason::lastError(db);
                break;
            }
        }
    } else {
        failed = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
        why = db ? sqlitereason::lastError(db) : sqlitereason::describe(SQLITE_CANTOPEN, QString());
    }
    sqlite3_close(db);
    if (isLockError(failed))
        throw DataError(QStringLiteral("Nie zainstalowano nowej wersji bazy danych „%1”: bazy „%2” używa teraz inny "
                                       "program (%3). Pozostawiono dotychczasową bazę; nowa wersja zostanie "
                                       "zainstalowana przy następnym uruchomieniu.")
                            .arg(waiting, path, why));
    if (failed != SQLITE_OK && (failed & 0xff) != SQLITE_NOTADB)
        throw DataError(QStringLiteral("Nie zainstalowano nowej wersji bazy danych „%1”: nie udało się domknąć "
                                       "niedokończonego zapisu w bazie „%2”: %3. Pozostawiono dotychczasową bazę; "
                                       "nowa wersja zostanie zainstalowana przy następnym uruchomieniu.")
                            .arg(waiting, path, why));
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// One rename over the existing file: there is never a moment without a database.
QString renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return QStringLiteral("kod błędu %1").arg(GetLastError());
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
#endif
}

} // namespace

bool replaceIfWaiting(const QString &dbPath, const QString &table, const QStringList &columns)
{
    const QString waiting = dbPath + QStringLiteral(".NEW");
    if (!QFileInfo::exists(waiting))
        return false;

    // An empty file opens as a valid empty database, but as a replacement it is a failed copy.
    const QString check = QFileInfo(waiting).size() == 0 ? QStringLiteral("pusty plik") : checkDatabase(waiting, table, columns);
    if (check != QLatin1String("ok")) {
        const QString aside = waiting + QStringLiteral(".bad");
        const QString moved = renameOver(waiting, aside);
        throw DataError(moved.isEmpty()
                            ? QStringLiteral("Nowa wersja bazy danych „%1” jest uszkodzona lub niekompletna (%2). Pozostawiono "
                                             "dotychczasową bazę, a uszkodzony plik zapisano jako „%3”.")
                                  .arg(waiting, check, aside)
                            : QStringLiteral("Nowa wersja bazy danych „%1” jest uszkodzona lub niekompletna (%2). Pozostawiono "
                                             "dotychczasową bazę; nie udało się odłożyć uszkodzonego pliku: %3")
                                  .arg(waiting, check, moved));
    }

    settleOldFile(dbPath, waiting);
    const QString failed = renameOver(waiting, dbPath);
    if (!failed.isEmpty())
        throw DataError(QStringLiteral("Nie można zastąpić bazy danych „%1” plikiem „%2”: %3")
                            .arg(dbPath, waiting, failed));
    return true;
}

}
