/*
 * Finds policies that have expired or soon will, and remembers in the vehicles file the day they
 * were last shown. due() collects the vehicles, finds the newest date for each vehicle and kind,
 * then turns the dates before the limit into sorted reminders. shownOn() and markShown() read and
 * write one row of a small table, both with the lock timeout set to zero. They answer false when
 * the file is held, and pass other failures on as a DataError with a readable message.
 */
#include "registers/expiryreminders.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/tfdb.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <tuple>

namespace expiryreminders {
namespace {

// Describes one kind of policy. `dataset` is a pointer to member, so the constant table works for
// whichever Tfdb is passed to due(). The position in the table is also the index into `newest` and
// the rank for equal dates, so reordering the entries changes the order shown.
struct PolicyList
{
    const char *kind;
    Dataset Tfdb::*dataset;
    const char *validUntil;
};

// The four tables name their date column differently.
const PolicyList policyLists[] = {
    {"OC", &Tfdb::adoc, "WAZNADO"},
    {"AC", &Tfdb::adac, "WAZNA"},
    {"NW", &Tfdb::adnw, "WAZNA"},
    {"Wineta", &Tfdb::adwin, "WAZNA"},
};
constexpr int kinds = int(std::size(policyLists));

const char *const reminderTable = "przypomnienia";
// markShown stores the day under this key and shownOn looks it up, so with a changed key the
// stored day would no longer be found.
const char *const reminderKey = "ubezpieczenia";

// Calls on the file give up at once instead of waiting for another program's lock.
class NoWaiting
{
public:
    // The old timeout comes back when the scope ends, also through an exception, so later calls on
    // the same connection wait as before.
    explicit NoWaiting(Connection &c) : m_connection(c), m_was(c.busyTimeout()) { c.setBusyTimeout(0); }
    ~NoWaiting() { m_connection.setBusyTimeout(m_was); }
    NoWaiting(const NoWaiting &) = delete;
    NoWaiting &operator=(const NoWaiting &) = delete;

private:
    Connection &m_connection;
    int m_was;
};

// The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff gives 5, SQLITE_BUSY.
bool heldByAnother(const DataError &e)
{
    const int code = e.engineCode() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

struct Vehicle
{
    qint64 id;
    int row; // in adauta, read for the few vehicles with a reminder
};

// Where each vehicle id stands in the list. Ids come from the id counter, so
// they are small and close together: a table indexed by the id stays in the
// cache while hundreds of thousands of policies look their vehicle up, which a
// hash does not. Ids far apart (a file filled by other means) use a hash.
class VehicleIndex
{
public:
    explicit VehicleIndex(const std::vector<Vehicle> &vehicles)
    {
        // With no vehicles high stays -1, the table gets size 0 and of() returns -1 for any id.
        qint64 low = 0, high = -1;
        for (const Vehicle &v : vehicles) {
            low = std::min(low, v.id);
            high = std::max(high, v.id);
        }
        // A negative id cannot index a table and forces the hash. For 100 vehicles the ids must
        // stay below 16 * 100 + 65536 = 67136, which bounds the memory one stray large id could
        // claim.
        m_dense = low >= 0 && high < 16 * qint64(vehicles.size()) + 65536;
        if (m_dense)
            m_byId.assign(size_t(high + 1), -1);
        // If an id occurs twice, the later vehicle wins in both the table and the hash.
        for (int i = 0; i < int(vehicles.size()); ++i) {
            if (m_dense)
                m_byId[size_t(vehicles[size_t(i)].id)] = i;
            else
                m_sparse.insert(vehicles[size_t(i)].id, i);
        }
    }

    // -1 for an id of no vehicle.
    int of(qint64 id) const
    {
        if (m_dense)
            return id >= 0 && id < qint64(m_byId.size()) ? m_byId[size_t(id)] : -1;
        return m_sparse.value(id, -1);
    }

private:
    bool m_dense = false;
    std::vector<int> m_byId;
    QHash<qint64, int> m_sparse;
};

} // namespace

std::vector<Reminder> due(const Tfdb &fdb, const QDate &today)
{
    std::vector<Reminder> out;
    const Dataset &auta = fdb.adauta;
    const int idColumn = auta.fieldIndex(QStringLiteral("id"));
    const int makeColumn = auta.fieldIndex(QStringLiteral("MARKA"));
    const int registrationColumn = auta.fieldIndex(QStringLiteral("NRREJ"));
    if (!auta.isOpen() || idColumn < 0 || makeColumn < 0 || registrationColumn < 0)
        return out;

    // A vehicle's position in this list is its index in VehicleIndex and in `newest`, so the list
    // must not be reordered or shortened from here on.
    std::vector<Vehicle> vehicles;
    auta.forEachRowIndex([&](int row) {
        qint64 id = 0;
        if (auta.integerAt(row, idColumn, &id))
            vehicles.push_back({id, row});
    });
    if (vehicles.empty())
        return out;
    const VehicleIndex index(vehicles);

    // Each vehicle's newest date of each kind, by the vehicle's place in the list.
    std::array<std::vector<QDate>, kinds> newest;
    for (int k = 0; k < kinds; ++k) {
        const Dataset &policies = fdb.*policyLists[k].dataset;
        const int vehicleColumn = policies.fieldIndex(QStringLiteral("IDAUTA"));
        const int dateColumn = policies.fieldIndex(QLatin1String(policyLists[k].validUntil));
        std::vector<QDate> &newestOfKind = newest[size_t(k)];
        // Sized before the check below, because the later loop reads an entry for every vehicle. A
        // kind that is skipped leaves only invalid dates, which give no reminders.
        newestOfKind.resize(vehicles.size());
        if (!policies.isOpen() || vehicleColumn < 0 || dateColumn < 0)
            continue;
        policies.forEachRowIndex([&](int row) {
            const QDate date = policies.dateAt(row, dateColumn);
            qint64 id = 0;
            if (!date.isValid() || !policies.integerAt(row, vehicleColumn, &id))
                return;
            const int vehicle = index.of(id);
            if (vehicle < 0)
                return;
            QDate &held = newestOfKind[size_t(vehicle)];
            if (!held.isValid() || held < date)
                held = date;
        });
    }

    // Fewer than 30 days left, as the policies page highlights them.
    const QDate limit = today.addDays(30);
    for (int k = 0; k < kinds; ++k)
        for (size_t i = 0; i < vehicles.size(); ++i) {
            const QDate &date = newest[size_t(k)][i];
            // The limit itself is excluded: on 1 March it is 31 March, so a policy valid until 30
            // March, with 29 days left, is listed and one until 31 March is not. There is no lower
            // bound, so expired ones stay in.
            if (!date.isValid() || date >= limit)
                continue;
            const Vehicle &v = vehicles[i];
            Reminder r;
            r.vehicleId = v.id;
            r.make = auta.valueAt(v.row, makeColumn).toString();
            r.registration = auta.valueAt(v.row, registrationColumn).toString();
            r.kind = QLatin1String(policyLists[k].kind);
            r.validUntil = date;
            r.daysLeft = int(today.daysTo(date));
            out.push_back(std::move(r));
        }

    // Soonest first; the same day in the order OC, AC, NW, vignette, then by vehicle.
    const auto kindOrder = [](const QString &kind) {
        for (int i = 0; i < kinds; ++i)
            if (kind == QLatin1String(policyLists[i].kind))
                return i;
        // Not reached for reminders built above, whose kind comes from the same table.
        return 0;
    };
    // Reminders equal in date, kind, make and registration keep the order of the vehicle list,
    // because the sort is stable.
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
    // A policy ending today has 0 days left and shows "0", not "po terminie".
    return daysLeft < 0 ? QStringLiteral("po terminie") : QString::number(daysLeft);
}

bool shownOn(Connection &vehicles, const QDate &day)
{
    const NoWaiting noWaiting(vehicles);
    try {
        // Until markShown has first run the table does not exist, and selecting from it would be
        // an error.
        if (!vehicles.tableExists(QLatin1String(reminderTable)))
            return false;
        const QVariant last = vehicles.scalar(
            QStringLiteral("SELECT dzien FROM %1 WHERE rodzaj = ?").arg(QLatin1String(reminderTable)),
            {QLatin1String(reminderKey)});
        // Compared as ISO text, the form markShown writes. Only the same day counts, so a later
        // stored day does not suppress the reminders.
        return last.toString() == day.toString(Qt::ISODate);
    } catch (const DataError &e) {
        if (heldByAnother(e))
            return false;
        throw DataError(QStringLiteral("Nie można sprawdzić, kiedy ostatnio przypomniano o ubezpieczeniach "
                                       "(plik „%1”): %2").arg(vehicles.databasePath(), e.message()));
    }
}

bool markShown(Connection &vehicles, const QDate &day)
{
    if (!vehicles.isOpen() || vehicles.isReadOnly())
        return false;
    const NoWaiting noWaiting(vehicles);
    try {
        vehicles.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (rodzaj TEXT PRIMARY KEY, dzien TEXT)")
                          .arg(QLatin1String(reminderTable)));
        // rodzaj is the primary key, so the new day replaces the old one and the table keeps one
        // row for this key.
        vehicles.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (rodzaj, dzien) VALUES (?, ?)")
                          .arg(QLatin1String(reminderTable)),
                      {QLatin1String(reminderKey), day.toString(Qt::ISODate)});
        return true;
    } catch (const DataError &e) {
        // SQLite can refuse a write as read-only even when the connection was not marked so, hence
        // this test besides the one at the top.
        if (heldByAnother(e) || (e.engineCode() & 0xff) == SQLITE_READONLY)
            return false;
        throw DataError(QStringLiteral("Nie można zapisać, że przypomniano o ubezpieczeniach (plik „%1”): %2")
                            .arg(vehicles.databasePath(), e.message()));
    }
}

}
