/*
 * Turns SQLite result codes into a Polish explanation for the user, followed by the engine's own
 * message in brackets when there is one.
 */
#include "data/sqlitereason.h"

#include <sqlite3.h>

namespace sqlitereason {

namespace {

// What each kind of refusal means for the user; any other is a plain database error.
struct Reason
{
    int code;
    const char *text;
};
constexpr Reason reasons[] = {
    {SQLITE_FULL, "brak miejsca na dysku"},
    {SQLITE_READONLY, "plik bazy danych jest tylko do odczytu"},
    {SQLITE_BUSY, "baza danych jest zablokowana przez inny program"},
    {SQLITE_LOCKED, "baza danych jest zablokowana przez inny program"},
    {SQLITE_CONSTRAINT, "baza danych odrzuciła zmianę"},
    {SQLITE_IOERR, "błąd odczytu lub zapisu pliku bazy danych"},
    {SQLITE_CORRUPT, "plik bazy danych jest uszkodzony"},
    {SQLITE_NOTADB, "plik bazy danych jest uszkodzony"},
    {SQLITE_CANTOPEN, "nie można otworzyć pliku bazy danych"},
    {SQLITE_PERM, "brak uprawnień do pliku bazy danych"},
    {SQLITE_AUTH, "brak uprawnień do pliku bazy danych"},
};

} // namespace

QString describe(int code, const QString &engineMessage)
{
    QString why = QStringLiteral("błąd bazy danych");
    for (const Reason &r : reasons) {
        // Extended codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and
        // 266 & 0xff gives 10, SQLITE_IOERR. No code stands twice in the table, so at most one
        // entry matches; with none, the general text stays.
        if (r.code == (code & 0xff))
            why = QString::fromUtf8(r.text);
    }
    return engineMessage.isEmpty() ? why : why + QStringLiteral(" (") + engineMessage + QLatin1Char(')');
}

QString lastError(sqlite3 *db)
{
    return describe(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool isReadOnly(int engineCode)
{
    // The same reduction to the low byte makes every extended form count, such as
    // SQLITE_READONLY_DBMOVED.
    return (engineCode & 0xff) == SQLITE_READONLY;
}

}
