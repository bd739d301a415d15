#pragma once

#include "registers/timerecorddialog.h"

class Tfdb;

// The lateness dialog "Spóźnienia": edits the current row of adspoz.
class Tspozn : public TimeRecordDialog
{
    Q_OBJECT
public:
    explicit Tspozn(Tfdb &fdb, QWidget *parent = nullptr);
};
