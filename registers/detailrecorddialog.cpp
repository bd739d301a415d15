/*
 * Stores or drops the current row of one detail list: Ok completes and writes it, Anuluj discards
 * it.
 */
#include "registers/detailrecorddialog.h"

#include "dataviews/errorbox.h"
#include "registers/storing.h"

DetailRecordDialog::DetailRecordDialog(Dataset &records, QWidget *parent, Placement placement)
    : RecordDialog(parent, placement), m_records(records)
{
}

void DetailRecordDialog::AdvGlowButton1Click()
{
    errorbox::guard(this, [this] {
        // Completing comes first so that the finished row is what gets written; an exception here
        // skips both the write and the closing.
        completeRow();
        if (storing::applyOrReport(m_records, this))
            closeDialog();
    });
}

void DetailRecordDialog::AdvGlowButton2Click()
{
    discardAndClose(m_records);
}

QHBoxLayout *DetailRecordDialog::okCancelRow()
{
    return RecordDialog::okCancelRow("AdvGlowButton1", &DetailRecordDialog::AdvGlowButton1Click, "AdvGlowButton2",
                                     &DetailRecordDialog::AdvGlowButton2Click);
}
