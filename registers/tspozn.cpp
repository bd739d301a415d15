/*
 * Describes the lateness form: a date, then a description across both columns. With
 * storesShownDate set, completeRow writes the shown date to DATA.
 */
#include "registers/tspozn.h"

#include "data/tfdb.h"

Tspozn::Tspozn(Tfdb &fdb, QWidget *parent)
    : TimeRecordDialog(fdb.Dataspoz, fdb.adspoz,
                       {.name = "spozn",
                        .caption = "Spóźnienia",
                        .fields = {{"Data spóźnienia", "DATA", true, 0, 0}, {"Opis", "OPIS", false, 1, 0, 2}},
                        .columnStretch = {0, 1},
                        .size = {420, 170},
                        .storesShownDate = true},
                       parent)
{
}
