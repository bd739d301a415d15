#include "registers/expiryreminders.h"

#include "data/connection.h"
#include "data/dataerror.h"

#include <QStringList>
#include <algorithm>
#include <tuple>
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
// Each vehicle's newest date of each kind, kept up to date by triggers on the
// four policy tables, so that the check reads only the policies that are due.
const char *const newestTable = "przypomnienia_terminy";

// The newest ISO date (text beginning with a digit) of one vehicle's policies in a table.
QString newestOf(const PolicyTable &t, const char *vehicle)
{
    return QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE IDAUTA = %3 AND %1 >= '0' AND %1 < ':')")
        .arg(QLatin1String(t.validUntil), QLatin1String(t.table), QLatin1String(vehicle));
}

QString refresh(const PolicyTable &t, const char *vehicle)
{
    return QStringLiteral("INSERT OR REPLACE INTO %1 (IDAUTA, rodzaj, waznado) SELECT %2, '%3', %4 WHERE %2 IS NOT NULL;")
        .arg(QLatin1String(newestTable), QLatin1String(vehicle), QLatin1String(t.kind), newestOf(t, vehicle));
}

QString triggerName(const PolicyTable &t, const char *event)
{
    return QStringLiteral("przypomnienia_%1_%2").arg(QLatin1String(t.table), QLatin1String(event));
}

QString indexName(const char *table) { return QStringLiteral("przypomnienia_%1").arg(QLatin1String(table)); }

// Every schema object the check relies on, by name.
QStringList ownObjects()
{
    QStringList names{QLatin1String(newestTable), QStringLiteral("przypomnienia_terminy_data"), indexName("auta")};
    for (const PolicyTable &t : tables)
        names << indexName(t.table) << triggerName(t, "ins") << triggerName(t, "upd") << triggerName(t, "del");
    return names;
}

// Drops whatever is left of the objects and creates them all, filled from the policies as they are.
void rebuild(Connection &c)
{
    QString sql;
    for (const PolicyTable &t : tables)
        for (const char *event : {"ins", "upd", "del"})
            sql += QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(triggerName(t, event));
    sql += QStringLiteral("DROP TABLE IF EXISTS %1;"
                          "CREATE TABLE %1 (IDAUTA INTEGER, rodzaj TEXT, waznado TEXT, PRIMARY KEY (IDAUTA, rodzaj));"
                          "CREATE INDEX przypomnienia_terminy_data ON %1 (waznado);"
                          "CREATE INDEX IF NOT EXISTS %2 ON auta (id);")
               .arg(QLatin1String(newestTable), indexName("auta"));
    for (const PolicyTable &t : tables) {
        const QString table = QLatin1String(t.table);
        sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (IDAUTA, %3);")
                   .arg(indexName(t.table), table, QLatin1String(t.validUntil));
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END;")
                   .arg(triggerName(t, "ins"), table, refresh(t, "NEW.IDAUTA"));
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN %3 %4 END;")
                   .arg(triggerName(t, "upd"), table, refresh(t, "OLD.IDAUTA"), refresh(t, "NEW.IDAUTA"));
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END;")
                   .arg(triggerName(t, "del"), table, refresh(t, "OLD.IDAUTA"));
        sql += QStringLiteral("INSERT INTO %1 (IDAUTA, rodzaj, waznado) SELECT IDAUTA, '%2', MAX(%3) FROM %4 "
                              "WHERE IDAUTA IS NOT NULL AND %3 >= '0' AND %3 < ':' GROUP BY IDAUTA;")
                   .arg(QLatin1String(newestTable), QLatin1String(t.kind), QLatin1String(t.validUntil), table);
    }
    c.exec(QStringLiteral("SAVEPOINT przypomnienia"));
    try {
        c.exec(sql);
    } catch (...) {
        c.exec(QStringLiteral("ROLLBACK TO przypomnienia; RELEASE przypomnienia"));
        throw;
    }
    c.exec(QStringLiteral("RELEASE przypomnienia"));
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

void prepare(Connection &vehicles)
{
    const QStringList names = ownObjects();
    QStringList quoted;
    for (const QString &n : names)
        quoted << u'\'' + n + u'\'';
    const int present = vehicles.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (%1)")
                                            .arg(quoted.join(u','))).toInt();
    if (present != names.size())
        rebuild(vehicles);
}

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

    prepare(vehicles);

    // Fewer than 30 days left, as the policies page highlights them.
    const QByteArray limit = today.addDays(30).toString(Qt::ISODate).toUtf8();
    const QByteArray sql = QStringLiteral("SELECT s.IDAUTA, a.MARKA, a.NRREJ, s.rodzaj, s.waznado FROM %1 s "
                                          "JOIN auta a ON a.id = s.IDAUTA WHERE s.waznado >= '0' AND s.waznado < ?1")
                               .arg(QLatin1String(newestTable))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(vehicles.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        fail(vehicles, QStringLiteral("Nie można odczytać terminów ubezpieczeń"));
    sqlite3_bind_text(st, 1, limit.constData(), int(limit.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Reminder r;
        r.validUntil = QDate::fromString(text(st, 4).left(10), Qt::ISODate);
        if (!r.validUntil.isValid())
            continue;
        r.vehicleId = sqlite3_column_int64(st, 0);
        r.make = text(st, 1);
        r.registration = text(st, 2);
        r.kind = text(st, 3);
        r.daysLeft = int(today.daysTo(r.validUntil));
        out.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(vehicles, QStringLiteral("Nie można odczytać terminów ubezpieczeń"));
    // Soonest first; the same day in the order OC, AC, NW, vignette, then by vehicle.
    const auto kindOrder = [](const QString &kind) {
        for (int i = 0; i < int(std::size(tables)); ++i)
            if (kind == QLatin1String(tables[i].kind))
                return i;
        return 0;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Reminder &a, const Reminder &b) {
        if (a.validUntil != b.validUntil)
            return a.validUntil < b.validUntil;
        if (a.kind != b.kind)
            return kindOrder(a.kind) < kindOrder(b.kind);
        return std::tie(a.make, a.registration) < std::tie(b.make, b.registration);
    });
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
