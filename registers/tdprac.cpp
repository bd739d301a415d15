#include "registers/tdprac.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace employees {

void applySelectionRule(Tfdb &fdb)
{
    struct Detail
    {
        Dataset &records;
        const char *link;
    };
    const Detail details[] = {{fdb.adspoz, "idprac="}, {fdb.adl4, "id="}, {fdb.adurlopy, "idprac="}};
    for (const Detail &detail : details) {
        detail.records.setFiltered(false);
        if (fdb.adprac.hasCurrentRow()) {
            const qint64 id = fdb.adprac.fieldValue(QStringLiteral("id")).toLongLong();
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
    fdb.adprac.reopen();
    applySelectionRule(fdb);
    return true;
}

void discardEmployee(Tfdb &fdb)
{
    storing::discard(fdb.adprac);
}

}

namespace {

// A caption over its field; it also names the field for assistive tools.
QLabel *caption(const QString &text, const QString &name, QWidget *field)
{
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
    auto *name = new DBEdit(source, QStringLiteral("NAZWISKOIMIE"), tab);
    name->setObjectName(QStringLiteral("DBEdit1"));
    auto *hired = new DBDateEdit(source, QStringLiteral("DATAZAT"), tab);
    hired->setObjectName(QStringLiteral("DBDateEdit1"));
    auto *contractEnd = new DBDateEdit(source, QStringLiteral("DATAKONCAUMOWY"), tab);
    contractEnd->setObjectName(QStringLiteral("DBDateEdit2"));
    auto *days = new DBEdit(source, QStringLiteral("URLOP"), tab);
    days->setObjectName(QStringLiteral("DBEdit2"));
    auto *daysLeft = new DBEdit(source, QStringLiteral("URLOPUZAOST"), tab);
    daysLeft->setObjectName(QStringLiteral("DBEdit3"));
    auto *position = new DBEdit(source, QStringLiteral("forma"), tab);
    position->setObjectName(QStringLiteral("DBEdit4"));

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
    grid->setRowStretch(8, 1);


    QHBoxLayout *buttons = okCancelRow("AdvGlowButton2", &Tdprac::AdvGlowButton2Click,
                                       "AdvGlowButton1", &Tdprac::AdvGlowButton1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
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
    // Whatever the data layer says, "Anuluj" leaves the dialog.
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, [this] { employees::discardEmployee(m_fdb); });
}
