#include "registers/employeespage.h"

#include "data/filterexpression.h"
#include "data/tfdb.h"
#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "dataviews/gridprinter.h"
#include "registers/storing.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name of the employee whose records a list shows, read from the list's
// filter; empty while the list is unfiltered or the employee is gone.
QString employeeShownIn(const Dataset &records, const Dataset &adprac)
{
    if (!records.filtered() || records.filterText().isEmpty())
        return {};
    const qint64 id = FilterExpression::parse(records.filterText()).number();
    const int idColumn = adprac.fieldIndex(QStringLiteral("id"));
    const int nameColumn = adprac.fieldIndex(QStringLiteral("NAZWISKOIMIE"));
    for (int row = 0; row < adprac.recordCount(); ++row) {
        if (adprac.value(row, idColumn).toLongLong() == id)
            return adprac.value(row, nameColumn).toString();
    }
    return {};
}

// The light blue scheme of the command bars above the record lists.
QFrame *lightBlueBar(const QString &name, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(name);
    bar->setStyleSheet(QStringLiteral(
        "QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, "
        "stop:0.5 #c4ddff, stop:1 #a9cdf7); border: 1px solid #7da2ce; border-radius: 3px; }")
                           .arg(name));
    return bar;
}

} // namespace

EmployeesPage::EmployeesPage(Tfdb &fdb, Tdprac &dprac, Tspozn &spozn, Tl44 &l44, Turlopy1 &urlopy1, QWidget *parent)
    : RegisterPage(fdb, fdb.adprac, QStringLiteral("Wybierz pracownika"), parent), m_dprac(dprac),
      m_lateness{fdb.adspoz, fdb.Dataspoz, "idprac", spozn, nullptr},
      m_sickLeave{fdb.adl4, fdb.Datal4, "id", l44, "Zwolnienia L4"},
      m_vacations{fdb.adurlopy, fdb.Dataurlopy, "idprac", urlopy1, "Urlopy"}
{
    DBGrid *list = makeList(fdb.Dataprac, "DBGrid1", QStringLiteral("Pracownicy"),
                            {{"NAZWISKOIMIE", "NAZWISKO I IMIĘ"}, {"forma", "STANOWISKO"},
                             {"DATAZAT", "DATA ZATRUDNIENIA"}, {"DATAKONCAUMOWY", "DATA KOŃCA UMOWY"}, {"URLOP", ""}});
    connect(list, &DBGrid::gridClicked, this, &EmployeesPage::DBGrid1CellClick);
    connect(list, &DBGrid::gridDoubleClicked, this, &EmployeesPage::DBGrid1DblClick);

    auto *details = new QTabWidget(this);
    details->setObjectName(QStringLiteral("PageControl2"));
    details->setFixedWidth(427);
    using Page = EmployeesPage;
    QPushButton *latenessPrint = addRecordTab(
        details, m_lateness,
        {"Spóźnienia", "latenessTab", "DBAdvGrid2",
         {{"DATA", "DATA"}, {"OPIS", "OPIS"}},
         {"Dodaj ", "AdvGlowButton20", &Page::AdvGlowButton20Click},
         {"Edytuj", "AdvGlowButton21", &Page::AdvGlowButton21Click},
         {"Usuń ", "AdvGlowButton22", &Page::AdvGlowButton22Click},
         {"Drukuj", "latenessPrintButton"}});
    // This list has no printing; its button stays as designed, hidden.
    latenessPrint->hide();
    addRecordTab(details, m_sickLeave,
                 {"L4", "sickLeaveTab", "DBAdvGrid3",
                  {{"DATAROZ", "DATA ROZPOCZĘCIA"}, {"DATAZAK", "DATA ZAKOŃCZENIA"}, {"ILEDNI", "ILE DNI"}},
                  {"Dodaj ", "AdvGlowButton23", &Page::AdvGlowButton23Click},
                  {"Edytuj", "AdvGlowButton24", &Page::AdvGlowButton24Click},
                  {"Usuń ", "AdvGlowButton25", &Page::AdvGlowButton25Click},
                  {"Drukuj", "sickLeavePrintButton", &Page::printSickLeaveClick}});
    addRecordTab(details, m_vacations,
                 {"Urlopy", "vacationsTab", "DBAdvGrid1",
                  {{"od", "OD"}, {"do", "DO"}},
                  {"Dodaj ", "AdvGlowButton31", &Page::AdvGlowButton31Click},
                  {"Edytuj", "AdvGlowButton32", &Page::AdvGlowButton32Click},
                  {"Usuń ", "AdvGlowButton33", &Page::AdvGlowButton33Click},
                  {"Drukuj", "vacationsPrintButton", &Page::printVacationsClick}});

    QFrame *bar = layOut<EmployeesPage>(list,
                                        {{"Dodaj pracownika", "AdvGlowButton3", &Page::AdvGlowButton3Click},
                                         {"Edytuj pracownika", "AdvGlowButton5", &Page::AdvGlowButton5Click},
                                         {"Usuń pracownika", "AdvGlowButton4", &Page::AdvGlowButton4Click}},
                                        {"Drukuj", "AdvGlowButton9", &Page::AdvGlowButton9Click}, details);
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->layout()->setContentsMargins(6, 4, 6, 4);
}

// One tab of PageControl2: a light blue command bar over the record list.
// Returns the tab's "Drukuj".
QPushButton *EmployeesPage::addRecordTab(QTabWidget *tabs, RecordKind &kind, const RecordTab &tab)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(tab.name));
    const QString title = QString::fromUtf8(tab.title);
    QFrame *bar = lightBlueBar(QLatin1String(tab.name) + QStringLiteral("Bar"), page);
    QPushButton *add = button(tab.add);
    QPushButton *edit = button(tab.edit);
    QPushButton *remove = button(tab.remove);
    QPushButton *print = button(tab.print);
    auto *buttons = commandbuttons::row({add, edit, remove, print});
    buttons->setContentsMargins(6, 4, 6, 4);
    bar->setLayout(buttons);

    kind.list = new DBGrid(&kind.source, columnsOf(tab.columns), page);
    kind.list->setObjectName(QLatin1String(tab.listName));
    kind.list->setAccessibleName(title);
    kind.list->datasetModel()->setLeadingBlankColumn(true);
    kind.list->horizontalHeader()->setMinimumSectionSize(14);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(kind.list);
    tabs->addTab(page, title);
    return print;
}

void EmployeesPage::addRecord(const RecordKind &kind)
{
    run([&] {
        if (m_records.recordCount() < 1)
            return;
        kind.records.insert();
        kind.records.setFieldValue(QLatin1String(kind.link), m_records.fieldValue(QStringLiteral("id")));
        kind.dialog.presetToday();
        kind.dialog.exec();
    });
}

void EmployeesPage::editRecord(const RecordKind &kind)
{
    run([&] {
        if (kind.records.recordCount() < 1)
            return;
        kind.records.edit();
        kind.dialog.exec();
    });
}

void EmployeesPage::deleteRecord(const RecordKind &kind)
{
    run([&] {
        if (kind.records.recordCount() >= 1)
            storing::deleteOrReport(kind.records, this);
    });
}

// The title names the employee whose records the list shows.
void EmployeesPage::printRecords(const RecordKind &kind)
{
    run([&] {
        const QString list = QString::fromUtf8(kind.printTitle);
        const QString name = employeeShownIn(kind.records, m_records);
        gridprinter::preview(kind.list, name.isEmpty() ? list : list + QStringLiteral(" – ") + name, this);
    });
}

void EmployeesPage::AdvGlowButton3Click()
{
    run([this] {
        insertNumbered();
        m_dprac.exec();
    });
}

void EmployeesPage::AdvGlowButton5Click()
{
    // The row enters edit state only when the user changes something; a
    // read-only file is said so before anything is typed.
    onCurrentRecord([this] {
        m_records.requireWritable();
        m_dprac.exec();
    });
}

void EmployeesPage::AdvGlowButton4Click()
{
    // The employee's time records stay in their tables.
    deleteCurrentRecord();
}

void EmployeesPage::AdvGlowButton9Click()
{
    printList(QStringLiteral("Pracownicy"));
}

void EmployeesPage::DBGrid1CellClick()
{
    run([this] { employees::applySelectionRule(m_fdb); });
}

void EmployeesPage::DBGrid1DblClick()
{
    // A double-click is also a click on the row: its records show first.
    if (errorbox::guard(this, [this] { employees::applySelectionRule(m_fdb); }))
        AdvGlowButton5Click();
}

void EmployeesPage::AdvGlowButton20Click() { addRecord(m_lateness); }
void EmployeesPage::AdvGlowButton21Click()
{
    run([this] {
        if (m_lateness.records.recordCount() < 1)
            QMessageBox::information(this, QString(), QStringLiteral("Wybierz spóźnienie do edycji"));
        else
            editRecord(m_lateness);
    });
}
void EmployeesPage::AdvGlowButton22Click() { deleteRecord(m_lateness); }

void EmployeesPage::AdvGlowButton23Click() { addRecord(m_sickLeave); }
void EmployeesPage::AdvGlowButton24Click() { editRecord(m_sickLeave); }
void EmployeesPage::AdvGlowButton25Click() { deleteRecord(m_sickLeave); }
void EmployeesPage::printSickLeaveClick() { printRecords(m_sickLeave); }

void EmployeesPage::AdvGlowButton31Click() { addRecord(m_vacations); }
void EmployeesPage::AdvGlowButton32Click() { editRecord(m_vacations); }
void EmployeesPage::AdvGlowButton33Click() { deleteRecord(m_vacations); }
void EmployeesPage::printVacationsClick() { printRecords(m_vacations); }
