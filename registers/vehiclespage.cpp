#include "registers/vehiclespage.h"

#include "data/dataerror.h"
#include "data/tfdb.h"
#include "data/transaction.h"
#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "registers/deletedvehicle.h"
#include "registers/detailrows.h"
#include "registers/tdauta.h"
#include "registers/undobar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>

#include <array>

namespace {

std::array<Dataset *, 4> policyLists(Tfdb &fdb)
{
    return {&fdb.adoc, &fdb.adac, &fdb.adnw, &fdb.adwin};
}

// The vehicle and its policies as the file holds them now.
void showFileAgain(Tfdb &fdb)
{
    for (Dataset *policies : policyLists(fdb))
        policies->reopen();
    fdb.adauta.reopen();
}

// `done` is "usunięty" or "przywrócony".
void reportRefused(QWidget *parent, const char *done, const QString &why)
{
    errorbox::show(parent, QStringLiteral("Pojazd nie został %1.\n\nPrzyczyna: %2").arg(QString::fromUtf8(done), why));
}

// What the line offering "Cofnij" says about the vehicle just deleted.
QString deletedText(const QString &make, const QString &registration, int policies)
{
    QStringList name{QStringLiteral("Usunięto pojazd")};
    for (const QString &part : {make.trimmed(), registration.trimmed()})
        if (!part.isEmpty())
            name << part;
    QString text = name.join(QLatin1Char(' '));
    if (policies > 0)
        text += QStringLiteral(" razem z ubezpieczeniami i winietami (%1)").arg(policies);
    return text + QLatin1Char('.');
}

// The vehicle and every policy tied to it leave the file in one transaction:
// all of them or, when the file refuses any, none. What went is kept aside
// for "Cofnij"; null when the file refused.
std::unique_ptr<DeletedVehicle> deleteVehicle(Tfdb &fdb, QWidget *parent)
{
    const QVariant id = fdb.adauta.fieldValue(QStringLiteral("id"));
    QString why;
    {
        Transaction transaction(fdb.aDConnection4);
        // Rows left mid-edit are written first, so the copy holds them as stored.
        for (Dataset *policies : policyLists(fdb))
            detailrows::finishRowEdit(*policies);
        auto deleted = std::make_unique<DeletedVehicle>(fdb, id);
        for (Dataset *policies : policyLists(fdb)) {
            if (id.toLongLong() > 0 && why.isEmpty()
                && detailrows::removeRowsOf(*policies, QStringLiteral("IDAUTA"), id.toLongLong()) > 0)
                why = policies->applyError();
        }
        if (why.isEmpty()) {
            fdb.adauta.deleteRow();
            if (fdb.adauta.applyUpdates(-1) > 0)
                why = fdb.adauta.applyError();
        }
        if (why.isEmpty()) {
            try {
                deleted->keepOnlyWhatWent();
                transaction.commit();
                return deleted;
            } catch (const DataError &e) {
                why = e.message();
            }
        }
    }
    // Rolled back: the lists show the file again.
    showFileAgain(fdb);
    reportRefused(parent, "usunięty", why);
    return nullptr;
}

} // namespace

VehiclesPage::VehiclesPage(Tfdb &fdb, Tdauta &dauta, QWidget *parent)
    : RegisterPage(fdb, fdb.adauta, QStringLiteral("Wybierz pojazd"), parent), m_dauta(dauta)
{
    DBGrid *list = makeList(fdb.Dataauta, "DBGrid6", QStringLiteral("Samochody"),
                            {{"MARKA", "MARKA"}, {"ROKPR", "ROK PROUKCJI"}, {"NRREJ", "NR REJESTRACYJNY"},
                             {"NRDOW", "NR DOWODU"}, {"POJEMNOSC", "POJEMNOSC"}, {"NRSIL", "NR SILNIKA"},
                             {"PRZEBIEG", "PRZEBIEG"}});
    QFrame *bar = layOut<VehiclesPage>(list, {{"Dodaj ", "AdvGlowButton40", &VehiclesPage::AdvGlowButton40Click},
                                              {"Edytuj", "AdvGlowButton42", &VehiclesPage::AdvGlowButton42Click},
                                              {"Usuń ", "AdvGlowButton41", &VehiclesPage::AdvGlowButton41Click}});
    // Beside "Usuń ", where the eye is after the delete.
    m_undo = new UndoBar(bar);
    static_cast<QHBoxLayout *>(bar->layout())->insertWidget(3, m_undo);
    connect(m_undo, &UndoBar::undoRequested, this, &VehiclesPage::CofnijClick);
    connect(m_undo, &UndoBar::withdrawn, this, [this] { m_deleted.reset(); });
}

VehiclesPage::~VehiclesPage() = default;

void VehiclesPage::AdvGlowButton40Click()
{
    change([this] {
        insertNumbered();
        m_dauta.showForCurrentVehicle();
    });
}

void VehiclesPage::AdvGlowButton42Click()
{
    change([this] {
        onCurrentRecord([this] {
            m_records.edit();
            m_dauta.showForCurrentVehicle();
        });
    });
}

void VehiclesPage::AdvGlowButton41Click()
{
    onCurrentRecord([this] {
        // A second delete makes the first one final.
        m_undo->withdraw();
        const QString make = m_records.fieldValue(QStringLiteral("MARKA")).toString();
        const QString registration = m_records.fieldValue(QStringLiteral("NRREJ")).toString();
        m_deleted = deleteVehicle(m_fdb, this);
        if (m_deleted)
            offerUndo(deletedText(make, registration, m_deleted->policyCount()));
    });
}

void VehiclesPage::CofnijClick()
{
    if (!m_deleted)
        return;
    run([this] {
        try {
            m_deleted->restore();
        } catch (const DataError &e) {
            reportRefused(this, "przywrócony", e.message());
            // The copy stays for another try, with its time from now.
            offerUndo(m_undo->text());
            return;
        }
        const qint64 id = m_deleted->vehicleId().toLongLong();
        m_undo->withdraw();
        showFileAgain(m_fdb);
        makeCurrent(id);
        m_list->setFocus();
    });
}

void VehiclesPage::editVehiclePolicies(qint64 vehicleId)
{
    change([this, vehicleId] {
        if (!makeCurrent(vehicleId)) {
            QMessageBox::information(this, QString(), QStringLiteral("Tego pojazdu nie ma już na liście."));
            return;
        }
        m_records.edit();
        m_dauta.showPoliciesPage();
        m_dauta.showForCurrentVehicle();
    });
}

bool VehiclesPage::makeCurrent(qint64 vehicleId)
{
    const int idColumn = m_records.fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < m_records.recordCount(); ++row) {
        if (m_records.value(row, idColumn).toLongLong() == vehicleId) {
            m_records.setRecNo(row);
            return true;
        }
    }
    return false;
}

void VehiclesPage::change(const std::function<void()> &command)
{
    run(command);
    run([this] {
        if (m_deleted && writesSoFar() != m_writesAtOffer)
            m_undo->withdraw();
    });
}

// Every row the connection has written since it opened, temporary copies included.
qint64 VehiclesPage::writesSoFar() const
{
    return m_fdb.aDConnection4.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

void VehiclesPage::offerUndo(const QString &text)
{
    m_undo->offer(text);
    m_writesAtOffer = writesSoFar();
}
