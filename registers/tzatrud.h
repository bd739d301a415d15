#pragma once

#include "registers/detailrecorddialog.h"

class Tfdb;

// Edits one employment row of the personnel file open in akta; the row is
// written at its own "Ok", whatever becomes of the file.
class Tzatrud : public DetailRecordDialog
{
    Q_OBJECT
public:
    explicit Tzatrud(Tfdb &fdb, QWidget *parent = nullptr);
};
