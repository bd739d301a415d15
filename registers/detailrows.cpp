/*
 * Narrows a detail dataset to one master record through its filter text and writes or deletes the
 * rows left visible. Removal first settles a pending edit, then filters, then deletes from the
 * top.
 */
#include "registers/detailrows.h"

#include "data/dataerror.h"
#include "data/dataset.h"

namespace detailrows {

void filterTo(Dataset &detail, const QString &column, qint64 id)
{
    detail.setFiltered(false);
    detail.setFilterText(column + QLatin1Char('=') + QString::number(id));
    detail.setFiltered(true);
}

void applyEmploymentFilter(Dataset &adakta, Dataset &adzatr)
{
    adzatr.setFiltered(false);
    // toLongLong() turns a null or non-numeric id into 0, which counts as no usable row below.
    const qint64 id = adakta.fieldValue(QStringLiteral("id")).toLongLong();
    if (id > 0)
        adzatr.setFilterText(QStringLiteral("id=") + QString::number(id));
    adzatr.setFiltered(true);
}

bool masterHolds(const Dataset &master, qint64 id)
{
    const int column = master.fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < master.recordCount(); ++row) {
        const QVariant value = master.value(row, column);
        // A null converts to 0, so without this test a search for id 0 would match a row that has
        // no id.
        if (!value.isNull() && value.toLongLong() == id)
            return true;
    }
    return false;
}

int removeRowsOf(Dataset &detail, const QString &column, qint64 id)
{
    // A refused edit throws here, before anything is filtered or deleted.
    finishRowEdit(detail);
    filterTo(detail, column, id);
    // Bounded by the count taken up front, so a row that refuses to go
    // cannot keep the loop running.
    for (int left = detail.recordCount(); left > 0 && detail.recordCount() > 0; --left) {
        detail.first();
        detail.deleteRow();
    }
    // The filter stays on after the return.
    return detail.applyUpdates(-1);
}

void finishRowEdit(Dataset &detail)
{
    if (detail.state() != Dataset::State::Insert && detail.state() != Dataset::State::Edit)
        return;
    if (detail.applyUpdates(-1) > 0)
        throw DataError(QStringLiteral("Zmieniony wiersz nie został zapisany: %1").arg(detail.applyError()));
}

}
