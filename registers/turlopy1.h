#pragma once

#include "registers/timerecorddialog.h"

class Tfdb;

// The vacation dialog: edits the current row of adurlopy.
class Turlopy1 : public TimeRecordDialog
{
    Q_OBJECT
public:
    explicit Turlopy1(Tfdb &fdb, QWidget *parent = nullptr);
};
