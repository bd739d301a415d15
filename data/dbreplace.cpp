#include "data/dbreplace.h"

#include "data/dataerror.h"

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

// "ok" from quick_check, or the reason the file is unusable.
QString checkDatabase(const QString &path)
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
    sqlite3_close(db);
    return result;
}

// Opening and reading the old file rolls back a hot journal and checkpoints a
// WAL; whatever is left would otherwise be replayed into the new file.
void settleOldFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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

bool replaceIfWaiting(const QString &dbPath)
{
    const QString waiting = dbPath + QStringLiteral(".NEW");
    if (!QFileInfo::exists(waiting))
        return false;

    // An empty file opens as a valid empty database, but as a replacement it is a failed copy.
    const QString check = QFileInfo(waiting).size() == 0 ? QStringLiteral("pusty plik") : checkDatabase(waiting);
    if (check != QLatin1String("ok")) {
        const QString aside = waiting + QStringLiteral(".bad");
        const QString moved = renameOver(waiting, aside);
        throw DataError(moved.isEmpty()
                            ? QStringLiteral("Nowa wersja bazy danych „%1” jest uszkodzona (%2). Pozostawiono "
                                             "dotychczasową bazę, a uszkodzony plik zapisano jako „%3”.")
                                  .arg(waiting, check, aside)
                            : QStringLiteral("Nowa wersja bazy danych „%1” jest uszkodzona (%2). Pozostawiono "
                                             "dotychczasową bazę; nie udało się odłożyć uszkodzonego pliku: %3")
                                  .arg(waiting, check, moved));
    }

    settleOldFile(dbPath);
    const QString failed = renameOver(waiting, dbPath);
    if (!failed.isEmpty())
        throw DataError(QStringLiteral("Nie można zastąpić bazy danych „%1” plikiem „%2”: %3")
                            .arg(dbPath, waiting, failed));
    return true;
}

}
