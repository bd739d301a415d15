#include "registers/tzatrud.h"

#include "dataviews/boundcontrols.h"
#include "data/tfdb.h"
#include "registers/fieldgrid.h"

#include <QVBoxLayout>

Tzatrud::Tzatrud(Tfdb &fdb, QWidget *parent) : RecordDialog(parent, Placement::ScreenCentre), m_fdb(fdb)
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
    layout->addStretch();
    layout->addLayout(okCancelRow("AdvGlowButton1", &Tzatrud::AdvGlowButton1Click, "AdvGlowButton2",
                                  &Tzatrud::AdvGlowButton2Click));
    resize(520, 180);
}

void Tzatrud::AdvGlowButton1Click()
{
    storeAndClose(m_fdb.adzatr);
}

void Tzatrud::AdvGlowButton2Click()
{
    discardAndClose(m_fdb.adzatr);
}
