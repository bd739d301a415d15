/*
 * Builds the dialog for one employment row of adzatr: employer and position each on a line of
 * their own, the two dates sharing the third.
 */
#include "registers/tzatrud.h"

#include "dataviews/boundcontrols.h"
#include "data/tfdb.h"
#include "registers/fieldgrid.h"

#include <QVBoxLayout>

Tzatrud::Tzatrud(Tfdb &fdb, QWidget *parent) : DetailRecordDialog(fdb.adzatr, parent, Placement::ScreenCentre)
{
    setObjectName(QStringLiteral("zatrud"));
    setWindowTitle(QStringLiteral("Zatrudnienie"));

    DataSource *src = &fdb.Datazatr;
    auto *fields = new FieldGrid(2);
    fields->addFields({{QStringLiteral("Pracodawca"), boundControl<DBEdit>(src, "PRACODAWCA")}});
    fields->addFields({{QStringLiteral("Stanowisko"), boundControl<DBEdit>(src, "STANOWISKO")}});
    fields->addFields({{QStringLiteral("Od"), boundControl<DBDateEdit>(src, "OD")},
                       {QStringLiteral("Do"), boundControl<DBDateEdit>(src, "DOZAT")}});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The stretch takes the spare height, so the fields stay at the top and the buttons at the
    // bottom when the dialog grows.
    layout->addStretch();
    layout->addLayout(okCancelRow());
    resize(520, 180);
}
