#pragma once

#include "registers/recorddialog.h"

class DBDateEdit;
class Tfdb;

// The sick-leave dialog "Zwolnienia L4": edits the current row of adl4.
class Tl44 : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tl44(Tfdb &fdb, QWidget *parent = nullptr);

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
