#pragma once

#include "registers/recorddialog.h"

class DBDateEdit;
class DBEdit;
class Tfdb;

// The lateness dialog "Spóźnienia": edits the current row of adspoz.
class Tspozn : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tspozn(Tfdb &fdb, QWidget *parent = nullptr);

    // A new record starts on today's date.
    void presetToday();

public slots:
    void AdvGlowButton1Click(); // "Ok"
    void AdvGlowButton2Click(); // "Anuluj"

private:
    Tfdb &m_fdb;
    DBDateEdit *m_date;
};
