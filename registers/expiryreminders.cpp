#include "registers/expiryreminders.h"

#include "data/connection.h"
#include "data/dataerror.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace expiryreminders {
namespace {

struct PolicyTable
{
    const char *kind;
    const char *table;
    const char *validUntil;
};

// The four tables name their date column differently.
const PolicyTable tables[] = {
    {"OC", "oc", "WAZNADO"},
    {"AC", "ac", "WAZNA"},
    {"NW", "nw", "WAZNA"},
    {"Wineta", "wineta", "WAZNA"},
};

const char *const reminderTable = "przypomnienia";
const char *const reminderKey = "ubezpieczenia";

// Dates are stored as ISO text; anything else cannot be compared and is skipped.
const char *const isoDate = "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'";

// Each vehicle's longest-valid policy of every kind whose date is before `limit`.
QString dueQuery()
{
    QStringList parts;
    int order = 0;
    for (const PolicyTable &t : tables) {
        parts << QStringLiteral("SELECT a.id, a.MARKA, a.NRREJ, p.until, %1 AS kindorder FROM "
                                "(SELECT IDAUTA AS vehicle, MAX(%2) AS until FROM %3 "
                                "WHERE IDAUTA IS NOT NULL AND %2 GLOB %4 GROUP BY IDAUTA) p "
                                "JOIN auta a ON a.id = p.vehicle WHERE p.until < ?1")
                     .arg(order++)
                     .arg(QLatin1String(t.validUntil), QLatin1String(t.table), QLatin1String(isoDate));
    }
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 4, 5, 2, 3");
}

QString text(sqlite3_stmt *st, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, column)) : QString();
}

[[noreturn]] void fail(Connection &c, const QString &what)
{
    throw DataError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(c.handle()))));
}

void ensureReminderTable(Connection &c)
{
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (rodzaj TEXT PRIMARY KEY, dzien TEXT)")
               .arg(QLatin1String(reminderTable)));
}

} // namespace

std::vector<Reminder> due(Connection &vehicles, const QDate &today)
{
    std::vector<Reminder> out;
    if (!vehicles.isOpen())
        return out;
    for (const PolicyTable &t : tables)
        if (!vehicles.tableExists(QLatin1String(t.table)))
            return out;
    if (!vehicles.tableExists(QStringLiteral("auta")))
        return out;

    // Fewer than 30 days left, as the policies page highlights them.
    const QDate limit = today.addDays(30);

    sqlite3_stmt *st = nullptr;
    const QByteArray sql = dueQuery().toUtf8();
    if (sqlite3_prepare_v2(vehicles.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        fail(vehicles, QStringLiteral("Nie można odczytać terminów ubezpieczeń"));
    const QByteArray limitText = limit.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(st, 1, limitText.constData(), int(limitText.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Reminder r;
        r.vehicleId = sqlite3_column_int64(st, 0);
        r.make = text(st, 1);
        r.registration = text(st, 2);
        r.validUntil = QDate::fromString(text(st, 3).left(10), Qt::ISODate);
        r.kind = QLatin1String(tables[sqlite3_column_int(st, 4)].kind);
        if (!r.validUntil.isValid())
            continue;
        r.daysLeft = int(today.daysTo(r.validUntil));
        out.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(vehicles, QStringLiteral("Nie można odczytać terminów ubezpieczeń"));
    return out;
}

QString daysLeftText(int daysLeft)
{
    return daysLeft < 0 ? QStringLiteral("po terminie") : QString::number(daysLeft);
}

bool shownOn(Connection &vehicles, const QDate &day)
{
    if (!vehicles.tableExists(QLatin1String(reminderTable)))
        return false;
    const QVariant last = vehicles.scalar(
        QStringLiteral("SELECT dzien FROM %1 WHERE rodzaj = ?").arg(QLatin1String(reminderTable)),
        {QLatin1String(reminderKey)});
    return last.toString() == day.toString(Qt::ISODate);
}

void markShown(Connection &vehicles, const QDate &day)
{
    ensureReminderTable(vehicles);
    vehicles.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (rodzaj, dzien) VALUES (?, ?)")
                      .arg(QLatin1String(reminderTable)),
                  {QLatin1String(reminderKey), day.toString(Qt::ISODate)});
}

}
