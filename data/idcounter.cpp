#include "data/idcounter.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/sqlitevalue.h"
#include "data/tfdb.h"

#include <limits>

namespace idcounter {

namespace {
const QString idColumn = QStringLiteral("id");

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

qint64 largestStoredId(const Dataset &numbered)
{
    Connection *c = numbered.connection();
    const QVariant largest = c->scalar(QStringLiteral("SELECT max(id) FROM ") +
                                       sqlitevalue::quoteIdentifier(numbered.table()));
    return largest.typeId() == QMetaType::LongLong ? largest.toLongLong() : 0;
}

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

qint64 take(Dataset &adid, std::initializer_list<const Dataset *> numbered)
{
    qint64 key = current(adid);
    for (const Dataset *d : numbered) {
        const qint64 largest = largestStoredId(*d);
        if (largest >= key) {
            if (largest == std::numeric_limits<qint64>::max())
                throw DataError(QStringLiteral("Wyczerpano identyfikatory: nowego rekordu nie można ponumerować."));
            key = largest + 1;
        }
    }
    return key;
}

qint64 takeKey(Tfdb &fdb)
{
    return take(fdb.adid, {&fdb.adprac, &fdb.adakta, &fdb.adauta});
}

void advance(Dataset &adid)
{
    const qint64 value = current(adid);
    if (value == std::numeric_limits<qint64>::max())
        throw DataError(QStringLiteral("Licznik identyfikatorów osiągnął największą możliwą wartość."));
    adid.edit();
    adid.setFieldValue(idColumn, value + 1);
    // A counter that silently stays put would hand out the same key twice.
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
