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

// "Anuluj": drops the insert or edit, and any change a refused write left
// pending, so the dataset shows the file again.
void discard(Dataset &ds);

// Deletes the current row and writes it at once; a refused delete is
// reported and the row shown again.
bool deleteOrReport(Dataset &ds, QWidget *parent);

}
