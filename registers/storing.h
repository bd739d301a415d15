#pragma once

class Dataset;
class QWidget;

// How the registers' commands write a record and own up when the file
// refuses it: a standard error box says the record was not stored and why,
// the change stays pending, and the dialog stays open with what was typed.
namespace storing {

// Applies the pending changes; false (after the error box) when any was refused.
bool applyOrReport(Dataset &ds, QWidget *parent);

// As applyOrReport, for a detail list whose rows are edited in place: only
// when a row is mid-edit or a change waits.
bool finishOrReport(Dataset &detail, QWidget *parent);

// "Ok" of a record numbered by the key counter (employee, personnel file,
// vehicle): the record is stored and the counter advanced past its id. When
// the counter cannot be written now, nothing is stored and the box says so.
// A counter write that fails once the record is stored is reported as just
// that, and true is returned: the record is in the file.
bool storeNumbered(Dataset &record, Dataset &adid, QWidget *parent);

// A new record was abandoned but rows written under its id stayed in
// `detail`, which refused to give them up: the box says so and why.
void reportLeftBehind(const Dataset &detail, QWidget *parent);

// "Anuluj": drops the insert or edit, and any change a refused write left
// pending, so the dataset shows the file again.
void discard(Dataset &ds);

// Deletes the current row and writes it at once; a refused delete is
// reported and the row shown again.
bool deleteOrReport(Dataset &ds, QWidget *parent);

}
