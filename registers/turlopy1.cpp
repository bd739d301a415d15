/*
 * Describes the vacation form: two date pickers side by side in equal columns, bound to "od" and
 * "do", with no text field.
 */
#include "registers/turlopy1.h"

#include "data/tfdb.h"

Turlopy1::Turlopy1(Tfdb &fdb, QWidget *parent)
    : TimeRecordDialog(fdb.Dataurlopy, fdb.adurlopy,
                       {.name = "urlopy1",
                        .caption = "urlopy1",
                        .fields = {{"Data rozpoczęcia", "od", true, 0, 0}, {"Data zakończenia", "do", true, 0, 1}},
                        .columnStretch = {1, 1},
                        .size = {380, 130}},
                       parent)
{
}
