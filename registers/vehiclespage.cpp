#include "registers/vehiclespage.h"

#include "data/dbgrid.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "registers/tdauta.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

VehiclesPage::VehiclesPage(Tfdb &fdb, Tdauta &dauta, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_dauta(dauta)
{
    m_grid = new DBGrid(&fdb.Dataauta,
                        {{QStringLiteral("MARKA"), QStringLiteral("MARKA")},
                         {QStringLiteral("ROKPR"), QStringLiteral("ROK PROUKCJI")},
                         {QStringLiteral("NRREJ"), QStringLiteral("NR REJESTRACYJNY")},
                         {QStringLiteral("NRDOW"), QStringLiteral("NR DOWODU")},
                         {QStringLiteral("POJEMNOSC"), QStringLiteral("POJEMNOSC")},
                         {QStringLiteral("NRSIL"), QStringLiteral("NR SILNIKA")},
                         {QStringLiteral("PRZEBIEG"), QStringLiteral("PRZEBIEG")}},
                        this);
    m_grid->setObjectName(QStringLiteral("DBGrid6"));

    auto makeButton = [this](const QString &caption, const char *name, void (VehiclesPage::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *bar = new QHBoxLayout;
    bar->addWidget(makeButton(QStringLiteral("Dodaj "), "AdvGlowButton40", &VehiclesPage::AdvGlowButton40Click));
    bar->addWidget(makeButton(QStringLiteral("Edytuj"), "AdvGlowButton42", &VehiclesPage::AdvGlowButton42Click));
    bar->addWidget(makeButton(QStringLiteral("Usuń "), "AdvGlowButton41", &VehiclesPage::AdvGlowButton41Click));
    bar->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bar);
}

void VehiclesPage::AdvGlowButton40Click()
{
    const qint64 id = idcounter::takeKey(m_fdb);
    m_fdb.adauta.insert();
    m_fdb.adauta.setFieldValue(QStringLiteral("id"), id);
    m_dauta.showForCurrentVehicle();
}

void VehiclesPage::AdvGlowButton42Click()
{
    if (listIsEmpty())
        return;
    m_fdb.adauta.edit();
    m_dauta.showForCurrentVehicle();
}

void VehiclesPage::AdvGlowButton41Click()
{
    if (listIsEmpty())
        return;
    m_fdb.adauta.deleteRow();
    m_fdb.adauta.applyUpdates(-1);
}

bool VehiclesPage::listIsEmpty()
{
    if (m_fdb.adauta.recordCount() >= 1)
        return false;
    QMessageBox::information(this, QString(), QStringLiteral("Wybierz pojazd"));
    return true;
}
