/*
 * Builds four policy lists from one table of names and lets the user edit them in place, limited
 * to one vehicle. showVehicle has to run before a policy is added, because it sets the id that
 * addPolicy writes into the new row. Edits still open are then either stored by finishEdits or
 * dropped by discardEdits. The datasets belong to Tfdb, so the filters and open edits set here are
 * seen by whatever else uses them.
 */
#include "registers/policieswidget.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/detailrows.h"
#include "registers/policydelegate.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column that ties a policy to its vehicle has the same name in all four tables, unlike those
// listed in TableLayout.
const QString vehicleColumn = QStringLiteral("IDAUTA");

struct TableLayout
{
    const char *label;
    const char *title; // of the list, as it is read out and printed
    // Pointers to members let the table be constant; the constructor resolves them against the
    // Tfdb it is given.
    Dataset Tfdb::*dataset;
    DataSource Tfdb::*source;
    // The four tables name the same four values differently.
    const char *validUntil;
    const char *insurer;
    const char *number;
    const char *value;
};

const TableLayout tables[] = {
    {"OC", "Ubezpieczenia OC", &Tfdb::adoc, &Tfdb::Dataoc, "WAZNADO", "UBEZPIECZYCIEL", "NRPOLISY", "WART"},
    {"AC", "Ubezpieczenia AC", &Tfdb::adac, &Tfdb::Dataac, "WAZNA", "UBEZP", "NR", "WART"},
    {"NW", "Ubezpieczenia NW", &Tfdb::adnw, &Tfdb::Datanw, "WAZNA", "UBEZP", "NRPOLISY", "WARTOSC"},
    {"Wineta", "Winiety", &Tfdb::adwin, &Tfdb::Datawin, "WAZNA", "UBEZP", "NRPOLISY", "WARTOSC"},
};

} // namespace

PoliciesWidget::PoliciesWidget(Tfdb &fdb, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    int place = 0;
    for (const TableLayout &t : tables) {
        const QString label = QLatin1String(t.label);
        Dataset *ds = &(fdb.*t.dataset);
        auto *grid = new DBGrid(&(fdb.*t.source),
                                {{QLatin1String(t.validUntil), QStringLiteral("Ważna do")},
                                 {QLatin1String(t.insurer), QStringLiteral("Ubezpieczyciel")},
                                 {QLatin1String(t.number), QStringLiteral("Nr polisy")},
                                 {QLatin1String(t.value), QStringLiteral("Wartość")}});
        grid->setObjectName(QStringLiteral("DBGrid") + label);
        grid->setAccessibleName(QLatin1String(t.title));
        grid->setSortable();
        grid->setCellEditing(true);
        // Four narrow lists side by side: the columns share the width.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // The date column is passed because its name differs between tables. The view does not own
        // its delegate, so the grid is made its parent to free it.
        grid->setItemDelegate(new PolicyDelegate(ds, QLatin1String(t.validUntil), grid));
        const Policy policy{ds, grid};
        m_policies.push_back(policy);

        auto *add = new QPushButton(QStringLiteral("Dodaj "));
        add->setObjectName(QStringLiteral("Dodaj") + label);
        auto *remove = new QPushButton(QStringLiteral("Usuń "));
        remove->setObjectName(QStringLiteral("Usun") + label);
        // The policy is copied into the slot, since the local variable ends with this pass of the
        // loop.
        connect(add, &QPushButton::clicked, this, [this, policy] {
            errorbox::guard(this, [this, &policy] { addPolicy(policy); });
        });
        connect(remove, &QPushButton::clicked, this, [this, policy] {
            errorbox::guard(this, [this, &policy] { deletePolicy(policy); });
        });

        auto *bar = new QHBoxLayout;
        bar->addWidget(add);
        bar->addWidget(remove);
        bar->addStretch();

        auto *box = new QGroupBox(label);
        box->setObjectName(QStringLiteral("Group") + label);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(grid);
        boxLayout->addLayout(bar);
        // Two boxes to a row: places 0 and 1 (OC, AC) fall in row 0, places 2 and 3 (NW, Wineta)
        // in row 1.
        layout->addWidget(box, place / 2, place % 2);
        ++place;
    }
}

void PoliciesWidget::showVehicle(qint64 vehicleId)
{
    m_vehicleId = vehicleId;
    for (const Policy &p : m_policies) {
        // An open edit is settled before the filter moves to another vehicle. One that cannot be
        // stored is dropped, so the switch goes ahead in all four lists.
        if (!storing::finishOrReport(*p.dataset, this))
            storing::discard(*p.dataset);
        detailrows::filterTo(*p.dataset, vehicleColumn, vehicleId);
    }
}

// Stops at the first list that cannot be stored: the lists before it are already stored, those
// after it are untouched, and nothing is discarded.
bool PoliciesWidget::finishEdits(QWidget *parent)
{
    for (const Policy &p : m_policies) {
        if (!storing::finishOrReport(*p.dataset, parent))
            return false;
    }
    return true;
}

void PoliciesWidget::discardEdits()
{
    for (const Policy &p : m_policies)
        storing::discard(*p.dataset);
}

Dataset *PoliciesWidget::removeVehicle(qint64 vehicleId)
{
    Dataset *refused = nullptr;
    for (const Policy &p : m_policies) {
        // A refusal does not stop the loop, so the other tables are still cleared. Only the first
        // refusing dataset is returned: if AC and NW both refuse, the result is adac, and nullptr
        // means that none did.
        if (detailrows::removeRowsOf(*p.dataset, vehicleColumn, vehicleId) > 0 && !refused)
            refused = p.dataset;
    }
    return refused;
}

// The new policy is stored at once with only its vehicle, so that it stays
// tied to the vehicle whatever the user types into its cells afterwards.
void PoliciesWidget::addPolicy(const Policy &policy)
{
    // An edit already open in this list must be stored first; if it is refused, no new row is
    // begun.
    if (!storing::finishOrReport(*policy.dataset, this))
        return;
    policy.dataset->insert();
    policy.dataset->setFieldValue(vehicleColumn, m_vehicleId);
    if (!storing::applyOrReport(*policy.dataset, this)) {
        // Drops the row that could not be stored, so the list is not left in the middle of an
        // insert.
        storing::discard(*policy.dataset);
        return;
    }
    policy.grid->setFocus();
}

void PoliciesWidget::deletePolicy(const Policy &policy)
{
    if (!storing::finishOrReport(*policy.dataset, this))
        return;
    // An empty list has no current row to delete.
    if (policy.dataset->recordCount() < 1)
        return;
    storing::deleteOrReport(*policy.dataset, this);
}
