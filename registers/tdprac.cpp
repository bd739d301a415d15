/*
 * Builds the employee dialog and holds the two steps that keep the employee list and its detail
 * lists together. "Ok" runs storeEmployee, which stores the row and its key counter, re-reads the
 * list and then calls applySelectionRule to filter lateness, sick leave and vacations by the
 * employee now current. The dialog closes only when that succeeds.
 */
#include "registers/tdprac.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/fieldgrid.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace employees {

// Handles the three lists alike: filter off, new text if there is a usable id, filter on. It reads
// whichever adprac row is current at the call, so it has to run again after that row changes.
void applySelectionRule(Tfdb &fdb)
{
    struct Detail
    {
        Dataset &records;
        const char *link;
    };
    // The sick-leave list is tied to the employee by "id", the other two by "idprac". For employee
    // 7 the texts become "idprac=7", "id=7" and "idprac=7".
    const Detail details[] = {{fdb.adspoz, "idprac="}, {fdb.adl4, "id="}, {fdb.adurlopy, "idprac="}};
    for (const Detail &detail : details) {
        detail.records.setFiltered(false);
        if (fdb.adprac.hasCurrentRow()) {
            const qint64 id = fdb.adprac.fieldValue(QStringLiteral("id")).toLongLong();
            // A null id converts to 0 and fails this test, so no filter such as "idprac=0" is ever
            // set.
            if (id > 0)
                detail.records.setFilterText(QLatin1String(detail.link) + QString::number(id));
        }
        detail.records.setFiltered(true);
    }
}

bool storeEmployee(Tfdb &fdb, QWidget *parent)
{
    // Every "Ok" moves the counter, edits included, so a key taken for an
    // add is never handed out twice.
    if (!storing::storeNumbered(fdb.adprac, fdb.adid, parent))
        return false;
    // Re-reading changes the current row, so the detail lists are filtered afterwards; in the
    // reverse order they would still show the employee just edited.
    fdb.adprac.reopen();
    applySelectionRule(fdb);
    return true;
}

}

namespace {

// A caption over its field; it also names the field for assistive tools.
QLabel *caption(const QString &text, const QString &name, QWidget *field)
{
    // The label takes the field's parent, so the field must already have been created on the tab.
    auto *label = new QLabel(text, field->parentWidget());
    label->setObjectName(name);
    label->setBuddy(field);
    return label;
}

}

Tdprac::Tdprac(Tfdb &fdb, QWidget *parent) : RecordDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dprac"));
    setWindowTitle(QStringLiteral("Pracownik"));

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *tab = new QWidget(pages);
    tab->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(tab, QStringLiteral("Dane pracownika"));

    DataSource *source = &fdb.Dataprac;
    auto *name = boundControl<DBEdit>(source, "NAZWISKOIMIE", "DBEdit1", tab);
    auto *hired = boundControl<DBDateEdit>(source, "DATAZAT", "DBDateEdit1", tab);
    auto *contractEnd = boundControl<DBDateEdit>(source, "DATAKONCAUMOWY", "DBDateEdit2", tab);
    auto *days = boundControl<DBEdit>(source, "URLOP", "DBEdit2", tab);
    auto *daysLeft = boundControl<DBEdit>(source, "URLOPUZAOST", "DBEdit3", tab);
    auto *position = boundControl<DBEdit>(source, "forma", "DBEdit4", tab);

    // Captions stand on even rows and their fields on the odd row below. Name and position span
    // both columns; the other fields go in pairs.
    auto *grid = new QGridLayout(tab);
    grid->addWidget(caption(QStringLiteral("Nazwisko i imię"), QStringLiteral("Label1"), name), 0, 0, 1, 2);
    grid->addWidget(name, 1, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Data zatrudnienia"), QStringLiteral("Label2"), hired), 2, 0);
    grid->addWidget(caption(QStringLiteral("DATA KOŃCA UMOWY"), QStringLiteral("Label3"), contractEnd), 2, 1);
    grid->addWidget(hired, 3, 0);
    grid->addWidget(contractEnd, 3, 1);
    grid->addWidget(caption(QStringLiteral("Liczba dni urlopu"), QStringLiteral("Label4"), days), 4, 0);
    grid->addWidget(caption(QStringLiteral("Pozostała liczba dni urlopu"), QStringLiteral("Label5"), daysLeft), 4, 1);
    grid->addWidget(days, 5, 0);
    grid->addWidget(daysLeft, 5, 1);
    grid->addWidget(caption(QStringLiteral("Stanowisko"), QStringLiteral("Label6"), position), 6, 0, 1, 2);
    grid->addWidget(position, 7, 0, 1, 2);
    // Row 8 is empty and takes the spare height, which keeps rows 0 to 7 together at the top.
    grid->setRowStretch(8, 1);

    layOutOver(pages, "AdvGlowButton2", &Tdprac::AdvGlowButton2Click, "AdvGlowButton1", &Tdprac::AdvGlowButton1Click);
    resize(460, 300);
}

void Tdprac::AdvGlowButton2Click()
{
    errorbox::guard(this, [this] {
        if (employees::storeEmployee(m_fdb, this))
            closeDialog();
    });
}

void Tdprac::AdvGlowButton1Click()
{
    discardAndClose(m_fdb.adprac);
}
