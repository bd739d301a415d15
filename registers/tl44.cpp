/*
 * Describes the sick-leave form for TimeRecordDialog: both dates side by side on the first line,
 * the number of days as a text field below the first.
 */
#include "registers/tl44.h"

#include "data/tfdb.h"

Tl44::Tl44(Tfdb &fdb, QWidget *parent)
    : TimeRecordDialog(fdb.Datal4, fdb.adl4,
                       {.name = "l44",
                        .caption = "Zwolnienia L4",
                        .fields = {{"Data rozpoczęcia", "DATAROZ", true, 0, 0},
                                   {"Data zakończenia", "DATAZAK", true, 0, 1},
                                   {"Ile dni", "ILEDNI", false, 1, 0}},
                        .columnStretch = {1, 1},
                        .size = {380, 170}},
                       parent)
{
}
