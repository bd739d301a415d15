#pragma once

#include <QString>

class Dataset;

// Master-detail steps shared by the personnel file and vehicle dialogs: the
// detail rows of a record are the rows whose link column holds its id.
namespace detailrows {

// Shows only the detail rows whose `column` equals `id` (filter off, text, on).
void filterTo(Dataset &detail, const QString &column, qint64 id);

// The employment filter: adzatr follows the id of adakta's current row; an id
// below 1 leaves the previous expression in place.
void applyEmploymentFilter(Dataset &adakta, Dataset &adzatr);

// True when a stored (visible) row of `master` has `id` in its column "id".
bool masterHolds(const Dataset &master, qint64 id);

// Deletes every detail row linked to `id` and writes the deletions at once;
// returns the deletions the file refused (the reason is detail.applyError()).
// A row left mid-edit that the file refuses is a DataError (finishRowEdit).
int removeRowsOf(Dataset &detail, const QString &column, qint64 id);

// A row left in insert or edit state by in-cell editing is written, as the
// grid would have done had it left the row. DataError, saying why, when the
// file refuses it: the change stays pending.
void finishRowEdit(Dataset &detail);

}
