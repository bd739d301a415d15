/*
 * Keeps a removed vehicle and its policies in temporary tables so that the removal can be undone.
 * The constructor copies the rows before the delete, `keepOnlyWhatWent` then strikes out those
 * still present, and `restore` writes the remainder back in one transaction. These steps share the
 * table list, whose entries hold the names the SQL is built from, and the copies are dropped when
 * the object is destroyed.
 */
#include "registers/deletedvehicle.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/sqlitevalue.h"
#include "data/tableread.h"
#include "data/tfdb.h"
#include "data/transaction.h"

namespace {

constexpr auto quoted = &sqlitevalue::quoteIdentifier;

// The column of the copy that remembers each row's place in its table.
const QString place = QStringLiteral("cofnij_miejsce");

// The prefix stays outside the quoting: `h.` with columns A and B gives h.A,h.B, each name quoted
// after its dot.
QString columnList(const QStringList &columns, const QString &prefix = {})
{
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns << prefix + quoted(c);
    return quotedColumns.join(QLatin1Char(','));
}

} // namespace

DeletedVehicle::DeletedVehicle(Tfdb &fdb, const QVariant &vehicleId) : m_file(fdb.aDConnection4), m_vehicleId(vehicleId)
{
    const std::pair<const Dataset *, const char *> tables[] = {
        {&fdb.adauta, "id"}, {&fdb.adoc, "IDAUTA"}, {&fdb.adac, "IDAUTA"}, {&fdb.adnw, "IDAUTA"},
        {&fdb.adwin, "IDAUTA"}};
    try {
        for (const auto &[dataset, link] : tables) {
            // The entry joins the list before its table is made, so that drop() also reaches a
            // copy that was only half filled.
            Table &t = m_tables.emplace_back();
            t.name = dataset->table();
            t.link = QLatin1String(link);
            t.copy = QStringLiteral("cofnij_") + t.name;
            t.columns = m_file.columnNames(t.name);
            t.address = TableRead::freeRowAddress(t.name, t.columns);
            // Columns without a type keep every value exactly as the file held it.
            m_file.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoted(t.copy)));
            m_file.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2,%3)")
                            .arg(quoted(t.copy), quoted(place), columnList(t.columns)));
            // IS also matches a null id, where = would match no row.
            m_file.exec(QStringLiteral("INSERT INTO temp.%1 SELECT %2,%3 FROM main.%4 WHERE %5 IS ?")
                            .arg(quoted(t.copy), t.address, columnList(t.columns), quoted(t.name), quoted(t.link)),
                        {vehicleId});
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the copies made so far are
        // dropped here.
        drop();
        throw;
    }
}

DeletedVehicle::~DeletedVehicle()
{
    drop();
}

void DeletedVehicle::keepOnlyWhatWent()
{
    // With places 3 and 7 copied and 7 still in the file, only 3 stays in the copy.
    for (const Table &t : m_tables)
        m_file.exec(QStringLiteral("DELETE FROM temp.%1 WHERE %2 IN (SELECT %3 FROM main.%4)")
                        .arg(quoted(t.copy), quoted(place), t.address, quoted(t.name)));
}

int DeletedVehicle::policyCount() const
{
    int count = 0;
    // Index 0 is the vehicle's own table, so counting starts at 1, the first policy table.
    for (size_t i = 1; i < m_tables.size(); ++i)
        count += m_file.scalar(QStringLiteral("SELECT count(*) FROM temp.%1").arg(quoted(m_tables[i].copy))).toInt();
    return count;
}

void DeletedVehicle::restore()
{
    Transaction transaction(m_file);
    for (const Table &t : m_tables) {
        // A place another row has taken since is left to the file to choose.
        m_file.exec(QStringLiteral("INSERT INTO main.%1 (%2,%3) SELECT CASE WHEN EXISTS (SELECT 1 FROM main.%1 "
                                   "WHERE %2=h.%4) THEN NULL ELSE h.%4 END,%5 FROM temp.%6 AS h ORDER BY h.%4")
                        .arg(quoted(t.name), t.address, columnList(t.columns), quoted(place),
                             columnList(t.columns, QStringLiteral("h.")), quoted(t.copy)));
    }
    transaction.commit();
}

void DeletedVehicle::drop() noexcept
{
    if (!m_file.isOpen())
        return;
    for (const Table &t : m_tables) {
        // Caught table by table, so that one refusal does not keep the remaining copies from being
        // dropped.
        try {
            m_file.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoted(t.copy)));
        } catch (const DataError &) {
            // A copy that cannot go now goes with the connection.
        }
    }
}
