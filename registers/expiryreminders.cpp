#include "registers/expiryreminders.h"

#include "data/connection.h"
#include "data/dataerror.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iterator>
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

// Each vehicle with the latest value of each of its four kinds of policy; with
// the index on (IDAUTA, date) each is one seek, not a scan.
QString newestQuery()
{
    QStringList columns{QStringLiteral("a.id"), QStringLiteral("a.MARKA"), QStringLiteral("a.NRREJ")};
    for (const PolicyTable &t : tables)
        columns << QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE IDAUTA = a.id)")
                       .arg(QLatin1String(t.validUntil), QLatin1String(t.table));
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM auta a");
}

// The latest value of one vehicle's policies that begins with a digit, for the
// rare vehicle whose latest value is some other text.
QString newestDateQuery(const PolicyTable &t)
{
    return QStringLiteral("SELECT MAX(%1) FROM %2 WHERE IDAUTA = ? AND %1 >= '0' AND %1 < ':'")
        .arg(QLatin1String(t.validUntil), QLatin1String(t.table));
}

bool startsWithDigit(const char *text) { return text && *text >= '0' && *text <= '9'; }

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
    for (const PolicyTable &t : tables)
        if (vehicles.tableExists(QLatin1String(t.table)))
            vehicles.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2 ON %2 (IDAUTA, %3)")
                              .arg(QLatin1String(reminderTable), QLatin1String(t.table), QLatin1String(t.validUntil)));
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

    // Fewer than 30 days left, as the policies page highlights them. ISO dates
    // compare as text, so most vehicles are passed over without a conversion.
    const QByteArray limit = today.addDays(30).toString(Qt::ISODate).toUtf8();

    sqlite3_stmt *st = nullptr;
    const QByteArray sql = newestQuery().toUtf8();
    if (sqlite3_prepare_v2(vehicles.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        fail(vehicles, QStringLiteral("Nie można odczytać terminów ubezpieczeń"));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int kind = 0; kind < int(std::size(tables)); ++kind) {
            // Numbers sort before text: a number here means no ISO date at all.
            if (sqlite3_column_type(st, 3 + kind) != SQLITE_TEXT)
                continue;
            const auto *date = reinterpret_cast<const char *>(sqlite3_column_text(st, 3 + kind));
            QByteArray fallback;
            if (!startsWithDigit(date)) {
                fallback = vehicles.scalar(newestDateQuery(tables[kind]), {sqlite3_column_int64(st, 0)})
                               .toString()
                               .toUtf8();
                date = fallback.constData();
            }
            if (!startsWithDigit(date) || std::strncmp(date, limit.constData(), size_t(limit.size())) >= 0)
                continue;
            Reminder r;
            r.validUntil = QDate::fromString(QString::fromLatin1(date).left(10), Qt::ISODate);
            if (!r.validUntil.isValid())
                continue;
            r.vehicleId = sqlite3_column_int64(st, 0);
            r.make = text(st, 1);
            r.registration = text(st, 2);
            r.kind = QLatin1String(tables[kind].kind);
            r.daysLeft = int(today.daysTo(r.validUntil));
            out.push_back(std::move(r));
        }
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
