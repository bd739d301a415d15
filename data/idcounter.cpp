#include "data/idcounter.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/schema.h"
#include "data/sqlitevalue.h"
#include "data/tfdb.h"
#include "data/transaction.h"

#include <limits>

namespace idcounter {

namespace {
const QString idColumn = QStringLiteral("id");
constexpr qint64 largestKey = std::numeric_limits<qint64>::max();

// The counter's value, or a DataError that says what the file holds instead.
qint64 current(Dataset &adid)
{
    adid.first();
    if (!adid.hasCurrentRow())
        throw DataError(QStringLiteral("Licznik identyfikatorów jest pusty."));
    const QVariant value = adid.fieldValue(idColumn);
    if (value.typeId() != QMetaType::LongLong || value.toLongLong() < 1)
        throw DataError(QStringLiteral("Licznik identyfikatorów zawiera nieprawidłową wartość „%1” zamiast dodatniej "
                                       "liczby całkowitej. Nowego rekordu nie można ponumerować.")
                            .arg(value.isNull() ? QStringLiteral("NULL") : value.toString()));
    return value.toLongLong();
}

// The largest key any of the columns holds in the files that are open, 0 when none.
qint64 largestStoredKey(const std::vector<KeyColumn> &columns)
{
    qint64 largest = 0;
    for (const KeyColumn &c : columns) {
        if (!c.file || !c.file->isOpen())
            continue;
        try {
            if (!c.file->tableExists(c.table))
                continue;
            // Only whole numbers can be keys; text a column may hold as well is no key.
            const QVariant held = c.file->scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE typeof(%1) = 'integer'")
                                                     .arg(sqlitevalue::quoteIdentifier(c.column),
                                                          sqlitevalue::quoteIdentifier(c.table)));
            if (held.typeId() == QMetaType::LongLong)
                largest = std::max(largest, held.toLongLong());
        } catch (const DataError &e) {
            throw DataError(QStringLiteral("Nie można nadać identyfikatora nowemu rekordowi: nie udało się odczytać "
                                           "tabeli „%1” z pliku „%2”: %3")
                                .arg(c.table, c.file->databasePath(), e.message()));
        }
    }
    return largest;
}

qint64 oneAfter(qint64 key)
{
    if (key == largestKey)
        throw DataError(QStringLiteral("Wyczerpano identyfikatory: nowego rekordu nie można ponumerować."));
    return key + 1;
}

// Writes `value` into the counter row and re-reads the counter; the value
// stays pending when the file refuses it (see advance()).
void store(Dataset &adid, qint64 value)
{
    adid.edit();
    adid.setFieldValue(idColumn, value);
    if (adid.applyUpdates(-1) > 0) {
        const QString why = adid.applyError();
        try {
            adid.reopen();
        } catch (const DataError &) {
            // Still unreadable: the unwritten value stays pending and goes in with
            // the next advance, which at worst skips a key.
        }
        throw DataError(QStringLiteral("Nie udało się zapisać licznika identyfikatorów: %1").arg(why));
    }
    adid.reopen();
}

}

std::vector<KeyColumn> keyColumns(Tfdb &fdb)
{
    Connection *main = &fdb.adConnection1;
    Connection *vehicles = &fdb.aDConnection4;
    const QString idprac = QStringLiteral("idprac");
    const QString idauta = QStringLiteral("IDAUTA");
    return {
        {main, QLatin1String(schema::employees), idColumn},
        {main, QLatin1String(schema::lateness), idprac},
        {main, QLatin1String(schema::sickLeave), idColumn},   // holds the employee's id
        {main, QLatin1String(schema::vacations), idprac},
        {main, QLatin1String(schema::personnelFiles), idColumn},
        {main, QLatin1String(schema::employment), idColumn},  // holds the personnel file's id
        {vehicles, QStringLiteral("auta"), idColumn},
        {vehicles, QStringLiteral("oc"), idauta},
        {vehicles, QStringLiteral("ac"), idauta},
        {vehicles, QStringLiteral("nw"), idauta},
        {vehicles, QStringLiteral("wineta"), idauta},
    };
}

void seed(Dataset &adid)
{
    if (adid.recordCount() > 0)
        return;
    adid.insert();
    adid.setFieldValue(idColumn, 1);
    if (adid.applyUpdates(-1) > 0)
        throw DataError(QStringLiteral("Nie udało się zapisać licznika identyfikatorów: %1").arg(adid.applyError()));
}

void seed(Tfdb &fdb)
{
    // A counter file that did not open was reported when it was opened.
    if (!fdb.adid.isOpen())
        return;
    seed(fdb.adid);
    qint64 counter = 0;
    try {
        counter = current(fdb.adid);
    } catch (const DataError &) {
        return; // a counter that is no number is reported when a key is taken
    }
    const qint64 needed = oneAfter(largestStoredKey(keyColumns(fdb)));
    if (counter < needed)
        store(fdb.adid, needed);
}

qint64 take(Dataset &adid, const std::vector<KeyColumn> &columns)
{
    const qint64 key = current(adid);
    const qint64 largest = largestStoredKey(columns);
    return largest >= key ? oneAfter(largest) : key;
}

qint64 take(Dataset &adid, std::initializer_list<const Dataset *> numbered)
{
    std::vector<KeyColumn> columns;
    for (const Dataset *d : numbered)
        columns.push_back({d->connection(), d->table(), idColumn});
    return take(adid, columns);
}

qint64 takeKey(Tfdb &fdb)
{
    return take(fdb.adid, keyColumns(fdb));
}

void advance(Dataset &adid)
{
    const qint64 value = current(adid);
    if (value == largestKey)
        throw DataError(QStringLiteral("Licznik identyfikatorów osiągnął największą możliwą wartość."));
    store(adid, value + 1);
}

// --- CounterWrite ------------------------------------------------------------------

CounterWrite::CounterWrite(Dataset &adid) : m_adid(adid) {}

CounterWrite::~CounterWrite() = default;

bool CounterWrite::begin()
{
    Connection *file = m_adid.connection();
    if (!file || !file->isOpen() || !m_adid.isOpen()) {
        m_why = QStringLiteral("plik licznika identyfikatorów nie jest otwarty");
        return false;
    }
    try {
        m_transaction = std::make_unique<Transaction>(*file, Transaction::Lock::Exclusive);
        // BEGIN alone does not find a file that may not be written; a write that changes nothing does.
        file->exec(QStringLiteral("UPDATE %1 SET id = id WHERE 0").arg(sqlitevalue::quoteIdentifier(m_adid.table())));
    } catch (const DataError &) {
        m_why = QStringLiteral("licznika identyfikatorów w pliku „%1” nie można teraz zapisać: %2")
                    .arg(file->databasePath(), file->lastError());
        m_transaction.reset();
        return false;
    }
    return true;
}

void CounterWrite::advancePast(qint64 key)
{
    const qint64 value = current(m_adid);
    const qint64 next = std::max(value, key);
    if (next == largestKey)
        throw DataError(QStringLiteral("Licznik identyfikatorów osiągnął największą możliwą wartość."));
    QString why;
    try {
        m_adid.edit();
        m_adid.setFieldValue(idColumn, next + 1);
        if (m_adid.applyUpdates(-1) > 0)
            why = m_adid.applyError();
        else
            m_transaction->commit();
    } catch (const DataError &e) {
        why = e.message();
    }
    m_transaction.reset();
    // Whatever happened, the counter shows what the file holds.
    try {
        m_adid.cancel();
        m_adid.reopen();
    } catch (const DataError &) {
    }
    if (!why.isEmpty())
        throw DataError(QStringLiteral("Nie udało się zapisać licznika identyfikatorów: %1").arg(why));
}

}
