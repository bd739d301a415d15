#pragma once

#include "registers/recorddialog.h"

// A record dialog over the current row of one detail list (a time record,
// an employment row), written at its own "Ok" (AdvGlowButton1) whatever
// becomes of its master; "Anuluj" (AdvGlowButton2) drops the insert or edit.
class DetailRecordDialog : public RecordDialog
{
    Q_OBJECT
public:
    DetailRecordDialog(Dataset &records, QWidget *parent, Placement placement = Placement::OverParent);

public slots:
    void AdvGlowButton1Click(); // "Ok"
    void AdvGlowButton2Click(); // "Anuluj"

protected:
    // The row is a control's to complete before it is stored; DataError when it cannot be.
    virtual void completeRow() {}
    // The "Ok" and "Anuluj" row.
    QHBoxLayout *okCancelRow();

    Dataset &m_records;
};
