#include "registers/vehiclespage.h"

#include "data/dataerror.h"
#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "data/transaction.h"
#include "registers/detailrows.h"
#include "registers/tdauta.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The vehicle and every policy tied to it leave the file in one transaction:
// all of them or, when the file refuses any, none.
void deleteVehicle(Tfdb &fdb, QWidget *parent)
{
    const qint64 id = fdb.adauta.fieldValue(QStringLiteral("id")).toLongLong();
    Dataset *const policyLists[] = {&fdb.adoc, &fdb.adac, &fdb.adnw, &fdb.adwin};
    QString why;
    {
        Transaction transaction(fdb.aDConnection4);
        for (Dataset *policies : policyLists) {
            if (id > 0 && why.isEmpty() && detailrows::removeRowsOf(*policies, QStringLiteral("IDAUTA"), id) > 0)
                why = policies->applyError();
        }
        if (why.isEmpty()) {
            fdb.adauta.deleteRow();
            if (fdb.adauta.applyUpdates(-1) > 0)
                why = fdb.adauta.applyError();
        }
        if (why.isEmpty()) {
            try {
                transaction.commit();
                return;
            } catch (const DataError &e) {
                why = e.message();
            }
        }
    }
    // Rolled back: the lists show the file again.
    for (Dataset *policies : policyLists)
        policies->reopen();
    fdb.adauta.reopen();
    QMessageBox::critical(parent, QStringLiteral("Błąd"),
                          QStringLiteral("Pojazd nie został usunięty.\n\nPrzyczyna: %1").arg(why));
}

} // namespace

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
    m_grid->setSortable();
    m_grid->setAccessibleName(QStringLiteral("Samochody"));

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
    errorbox::guard(this, [this] {
        const qint64 id = idcounter::takeKey(m_fdb);
        m_fdb.adauta.insert();
        m_fdb.adauta.setFieldValue(QStringLiteral("id"), id);
        m_dauta.showForCurrentVehicle();
    });
}

void VehiclesPage::AdvGlowButton42Click()
{
    errorbox::guard(this, [this] {
        if (listIsEmpty())
            return;
        m_fdb.adauta.edit();
        m_dauta.showForCurrentVehicle();
    });
}

void VehiclesPage::AdvGlowButton41Click()
{
    errorbox::guard(this, [this] {
        if (listIsEmpty())
            return;
        deleteVehicle(m_fdb, this);
    });
}

void VehiclesPage::editVehiclePolicies(qint64 vehicleId)
{
    errorbox::guard(this, [this, vehicleId] {
        Dataset &auta = m_fdb.adauta;
        const int idColumn = auta.fieldIndex(QStringLiteral("id"));
        for (int row = 0; row < auta.recordCount(); ++row) {
            if (auta.value(row, idColumn).toLongLong() == vehicleId) {
                auta.setRecNo(row);
                auta.edit();
                m_dauta.showPoliciesPage();
                m_dauta.showForCurrentVehicle();
                return;
            }
        }
        QMessageBox::information(this, QString(), QStringLiteral("Tego pojazdu nie ma już na liście."));
    });
}

bool VehiclesPage::listIsEmpty()
{
    if (m_fdb.adauta.recordCount() >= 1)
        return false;
    QMessageBox::information(this, QString(), QStringLiteral("Wybierz pojazd"));
    return true;
}
