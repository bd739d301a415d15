#pragma once

#include "registers/recorddialog.h"

class Tfdb;

// Edits one employment row of the personnel file open in akta; the row is
// written at its own "Ok", whatever becomes of the file.
class Tzatrud : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tzatrud(Tfdb &fdb, QWidget *parent = nullptr);

public slots:
    void AdvGlowButton1Click(); // Ok
    void AdvGlowButton2Click(); // Anuluj

private:
    Tfdb &m_fdb;
};
