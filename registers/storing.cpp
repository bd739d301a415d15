/*
 * Writes pending dataset changes and turns a refusal into an error box and a false result, so that
 * callers can keep their dialog open. A refused store leaves the change pending for another try or
 * for discard(), whereas a refused delete is dropped at once by reading the table again.
 */
#include "registers/storing.h"

#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/idcounter.h"
#include "dataviews/errorbox.h"

namespace storing {

namespace {

// Re-reads the table, keeping the place in the list where it still exists.
void showFileAgain(Dataset &ds)
{
    // Positions count from 0: with 4 rows left, place 3 is restored and place 4 is not.
    const int at = ds.recNo();
    ds.reopen();
    if (at >= 0 && at < ds.recordCount())
        ds.setRecNo(at);
}

}

bool applyOrReport(Dataset &ds, QWidget *parent)
{
    if (ds.applyUpdates(-1) == 0)
        return true;
    errorbox::showNotStored(parent, ds.applyError());
    return false;
}

bool finishOrReport(Dataset &detail, QWidget *parent)
{
    const bool editing = detail.state() == Dataset::State::Insert || detail.state() == Dataset::State::Edit;
    if (!editing && detail.pendingCount() == 0)
        return true;
    return applyOrReport(detail, parent);
}

bool storeNumbered(Dataset &record, Dataset &adid, QWidget *parent)
{
    // The counter is opened before the record is applied and moved only afterwards, so a refused
    // record returns early without advancing it.
    idcounter::CounterWrite counter(adid);
    if (!counter.begin()) {
        errorbox::showNotStored(parent, counter.why());
        return false;
    }
    // A new record's key may be past a counter that fell behind; an edit just moves it by one.
    const bool adding = record.state() == Dataset::State::Insert;
    const qint64 key = adding ? record.fieldValue(QStringLiteral("id")).toLongLong() : 0;
    if (!applyOrReport(record, parent))
        return false;
    try {
        counter.advancePast(key);
    } catch (const DataError &e) {
        errorbox::show(parent, QStringLiteral("Rekord został zapisany.\n\n%1").arg(e.message()));
    }
    return true;
}

void reportLeftBehind(const Dataset &detail, QWidget *parent)
{
    errorbox::show(parent, QStringLiteral("Nowy rekord porzucono, ale wierszy zapisanych już przy nim nie udało się "
                                          "usunąć.\n\nPrzyczyna: %1").arg(detail.applyError()));
}

void discard(Dataset &ds)
{
    ds.cancel();
    if (ds.pendingCount() > 0)
        showFileAgain(ds);
}

bool deleteOrReport(Dataset &ds, QWidget *parent)
{
    ds.deleteRow();
    if (ds.applyUpdates(-1) == 0)
        return true;
    // The reason is copied before the table is reopened, so the message does not depend on what
    // reopening does to it.
    const QString why = ds.applyError();
    showFileAgain(ds);
    errorbox::show(parent, QStringLiteral("Rekord nie został usunięty.\n\nPrzyczyna: %1").arg(why));
    return false;
}

}
