#include "data/idcounter.h"

#include "data/dataerror.h"
#include "data/dataset.h"

namespace idcounter {

namespace {
const QString idColumn = QStringLiteral("id");
}

void seed(Dataset &adid)
{
    if (adid.recordCount() > 0)
        return;
    adid.insert();
    adid.setFieldValue(idColumn, 1);
    adid.applyUpdates(-1);
}

int take(Dataset &adid)
{
    adid.first();
    if (!adid.hasCurrentRow())
        throw DataError(QStringLiteral("Licznik identyfikatorów jest pusty."));
    return adid.fieldValue(idColumn).toInt();
}

void advance(Dataset &adid)
{
    adid.first();
    adid.edit();
    const int value = adid.fieldValue(idColumn).toInt();
    adid.setFieldValue(idColumn, value + 1);
    // A counter that silently stays put would hand out the same key twice.
    if (adid.applyUpdates(-1) > 0) {
        adid.close();
        adid.open();
        throw DataError(QStringLiteral("Nie udało się zapisać licznika identyfikatorów."));
    }
    adid.close();
    adid.open();
}

}
