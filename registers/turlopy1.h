#pragma once

#include "registers/recorddialog.h"

class DBDateEdit;
class Tfdb;

// The vacation dialog: edits the current row of adurlopy.
class Turlopy1 : public RecordDialog
{
    Q_OBJECT
public:
    explicit Turlopy1(Tfdb &fdb, QWidget *parent = nullptr);

    // A new record starts and ends today.
    void presetToday();

public slots:
    void AdvGlowButton1Click(); // "Ok"
    void AdvGlowButton2Click(); // "Anuluj"

private:
    Tfdb &m_fdb;
    DBDateEdit *m_from;
    DBDateEdit *m_to;
};
