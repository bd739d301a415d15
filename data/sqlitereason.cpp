#include "data/sqlitereason.h"

#include <sqlite3.h>

namespace sqlitereason {

QString describe(int code, const QString &engineMessage)
{
    QString why;
    switch (code & 0xff) {
    case SQLITE_FULL:
        why = QStringLiteral("brak miejsca na dysku");
        break;
    case SQLITE_READONLY:
        why = QStringLiteral("plik bazy danych jest tylko do odczytu");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("baza danych jest zablokowana przez inny program");
        break;
    case SQLITE_CONSTRAINT:
        why = QStringLiteral("baza danych odrzuciła zmianę");
        break;
    case SQLITE_IOERR:
        why = QStringLiteral("błąd odczytu lub zapisu pliku bazy danych");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        why = QStringLiteral("plik bazy danych jest uszkodzony");
        break;
    case SQLITE_CANTOPEN:
        why = QStringLiteral("nie można otworzyć pliku bazy danych");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        why = QStringLiteral("brak uprawnień do pliku bazy danych");
        break;
    default:
        why = QStringLiteral("błąd bazy danych");
        break;
    }
    return engineMessage.isEmpty() ? why : why + QStringLiteral(" (") + engineMessage + QLatin1Char(')');
}

QString lastError(sqlite3 *db)
{
    return describe(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool isReadOnly(int engineCode)
{
    return (engineCode & 0xff) == SQLITE_READONLY;
}

}
