#pragma once

#include "registers/timerecorddialog.h"

class Tfdb;

// The sick-leave dialog "Zwolnienia L4": edits the current row of adl4.
class Tl44 : public TimeRecordDialog
{
    Q_OBJECT
public:
    explicit Tl44(Tfdb &fdb, QWidget *parent = nullptr);
};
