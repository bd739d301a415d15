/*
 * Shows the employees beside three tabs of their time records: lateness, sick leave and vacations.
 * Clicking an employee applies the selection rule; the commands of a tab work on that tab's
 * dataset, and a new record takes its owner from the current employee row. The slots hand their
 * work to small helper functions inside `errorbox::guard`, and the helpers that add put the
 * dataset into insert state before the dialog opens on it. Printed record lists are titled from
 * the list's filter, not from the current employee.
 */
#include "registers/employeespage.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/filterexpression.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// --- commands -----------------------------------------------------------

void addEmployee(Tfdb &fdb, Tdprac &dprac)
{
    // The key is taken before the insert, so if that throws no row is left in insert state. The id
    // matters beyond this table: addRecord copies it into the link column of each time record.
    const qint64 key = idcounter::takeKey(fdb);
    fdb.adprac.insert();
    fdb.adprac.setFieldValue(QStringLiteral("id"), key);
    dprac.exec();
}

// Shows the message on an empty list; the row count is the only test of a
// selected employee, since a list with rows always has a current one.
bool requireEmployee(Tfdb &fdb, QWidget *parent)
{
    if (fdb.adprac.recordCount() >= 1)
        return true;
    QMessageBox::information(parent, QString(), QStringLiteral("Wybierz pracownika"));
    return false;
}

void editEmployee(Tfdb &fdb, Tdprac &dprac, QWidget *parent)
{
    // The row enters edit state only when the user changes something; a
    // read-only file is said so before anything is typed.
    if (requireEmployee(fdb, parent)) {
        fdb.adprac.requireWritable();
        dprac.exec();
    }
}

void deleteEmployee(Tfdb &fdb, QWidget *parent)
{
    if (!requireEmployee(fdb, parent))
        return;
    // The employee's time records stay in their tables.
    storing::deleteOrReport(fdb.adprac, parent);
}

// Adds a time record for the current employee; with no employees it does nothing and shows no
// message. `link` names the column of `records` that takes the employee's id, which differs
// between the lists. `Dialog` can be any type with presetToday() and exec(), so the record dialogs
// need no common base for this.
template <typename Dialog>
void addRecord(Tfdb &fdb, Dataset &records, const QString &link, Dialog &dialog)
{
    if (fdb.adprac.recordCount() < 1)
        return;
    records.insert();
    // Set right after the insert, while the new row is the current one: for employee 12 a lateness
    // record gets idprac 12. Without it the record would be tied to no employee, and a list
    // filtered by employee would not show it.
    records.setFieldValue(link, fdb.adprac.fieldValue(QStringLiteral("id")));
    dialog.presetToday();
    dialog.exec();
}

// Opens the dialog on the current record. The row is put into edit state beforehand, unlike in
// editEmployee, which only requires that the file can be written. An empty list is passed over
// silently, so a caller that wants a message has to test for it first, as the lateness tab does.
template <typename Dialog>
void editRecord(Dataset &records, Dialog &dialog)
{
    if (records.recordCount() < 1)
        return;
    records.edit();
    dialog.exec();
}

void deleteRecord(Dataset &records, QWidget *parent)
{
    // An empty list has no current row to delete; unlike with employees, nothing is said.
    if (records.recordCount() < 1)
        return;
    storing::deleteOrReport(records, parent);
}

// The name of the employee whose records a list shows, read from the list's
// filter; empty while the list is unfiltered or the employee is gone.
QString employeeShownIn(const Dataset &records, const Dataset &adprac)
{
    // Both tests are needed: a filter text can be set while the filter is switched off, and the
    // list is then not limited to one employee.
    if (!records.filtered() || records.filterText().isEmpty())
        return {};
    // The filter compares the link column with an employee id, so its number is that id: 12 for
    // `idprac = 12`. The current row of `adprac` may be a different employee, since this page
    // applies the selection rule only on clicks.
    const qint64 id = FilterExpression::parse(records.filterText()).number();
    const int idColumn = adprac.fieldIndex(QStringLiteral("id"));
    const int nameColumn = adprac.fieldIndex(QStringLiteral("NAZWISKOIMIE"));
    for (int row = 0; row < adprac.recordCount(); ++row) {
        if (adprac.value(row, idColumn).toLongLong() == id)
            return adprac.value(row, nameColumn).toString();
    }
    return {};
}

QString printTitle(const QString &list, const Dataset &records, const Dataset &adprac)
{
    const QString name = employeeShownIn(records, adprac);
    return name.isEmpty() ? list : list + QStringLiteral(" – ") + name;
}

// --- controls -----------------------------------------------------------

QPushButton *commandButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Makes an empty bar for the caller to fill. Its layout has to stay a QHBoxLayout, because
// addRecordTab and the page's constructor cast it to that type without a check.
QFrame *commandBar(const QString &name, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(name);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    return bar;
}

// The light blue scheme of the command bars above the record lists.
void paintLightBlue(QFrame *bar)
{
    // The selector goes by object name, which keeps the gradient and border off any other frame
    // inside the bar. The name must therefore be set before this call, and a later change of it
    // would leave the rule matching nothing.
    bar->setStyleSheet(QStringLiteral(
        "QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, "
        "stop:0.5 #c4ddff, stop:1 #a9cdf7); border: 1px solid #7da2ce; border-radius: 3px; }")
                          .arg(bar->objectName()));
}

// Makes a grid with no parent; addRecordTab has to take it over, or nothing owns it.
DBGrid *recordGrid(DataSource *source, QList<DatasetModel::Column> columns, const QString &name)
{
    auto *grid = new DBGrid(source, std::move(columns));
    grid->setObjectName(name);
    grid->datasetModel()->setLeadingBlankColumn(true);
    grid->horizontalHeader()->setMinimumSectionSize(14);
    return grid;
}

// Hands a tab's buttons back to the constructor, which connects them to the slots. The pointers
// own nothing: the buttons belong to the bar they were made in.
struct RecordButtons
{
    QPushButton *add;
    QPushButton *edit;
    QPushButton *remove;
    QPushButton *print;
};

// One tab of PageControl2: a light blue command bar over the record grid.
RecordButtons addRecordTab(QTabWidget *tabs, DBGrid *grid, const QString &title, const QString &tabName,
                           const QStringList &buttonNames)
{
    auto *tab = new QWidget(tabs);
    tab->setObjectName(tabName);
    QFrame *bar = commandBar(tabName + QStringLiteral("Bar"), tab);
    paintLightBlue(bar);
    // `buttonNames` must hold four names in the order add, edit, remove, print; they are read by
    // index with no check of the length.
    RecordButtons buttons{commandButton(QStringLiteral("Dodaj "), buttonNames[0], bar),
                          commandButton(QStringLiteral("Edytuj"), buttonNames[1], bar),
                          commandButton(QStringLiteral("Usuń "), buttonNames[2], bar),
                          commandButton(QStringLiteral("Drukuj"), buttonNames[3], bar)};
    for (QPushButton *button : {buttons.add, buttons.edit, buttons.remove, buttons.print})
        bar->layout()->addWidget(button);
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();

    grid->setParent(tab);
    grid->setAccessibleName(title);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(grid);
    tabs->addTab(tab, title);
    return buttons;
}

} // namespace

// Builds the employee list, then a grid and a tab for each kind of record, then the command bar,
// and lays them out last. The dialogs come ready made from the caller.
EmployeesPage::EmployeesPage(Tfdb &fdb, Tdprac &dprac, Tspozn &spozn, Tl44 &l44, Turlopy1 &urlopy1, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_dprac(dprac), m_spozn(spozn), m_l44(l44), m_urlopy1(urlopy1)
{
    // Each pair is a field name and its heading, and the two can differ: `forma` stands under
    // STANOWISKO.
    m_employees = new DBGrid(&fdb.Dataprac,
                             {{QStringLiteral("NAZWISKOIMIE"), QStringLiteral("NAZWISKO I IMIĘ")},
                              {QStringLiteral("forma"), QStringLiteral("STANOWISKO")},
                              {QStringLiteral("DATAZAT"), QStringLiteral("DATA ZATRUDNIENIA")},
                              {QStringLiteral("DATAKONCAUMOWY"), QStringLiteral("DATA KOŃCA UMOWY")},
                              {QStringLiteral("URLOP"), QString()}},
                             this);
    m_employees->setObjectName(QStringLiteral("DBGrid1"));
    m_employees->setSortable();
    m_employees->setAccessibleName(QStringLiteral("Pracownicy"));
    connect(m_employees, &DBGrid::gridClicked, this, &EmployeesPage::DBGrid1CellClick);
    connect(m_employees, &DBGrid::gridDoubleClicked, this, &EmployeesPage::DBGrid1DblClick);

    auto *details = new QTabWidget(this);
    details->setObjectName(QStringLiteral("PageControl2"));
    // Fixed, so that a wider window gives its extra space to the employee list, which has the
    // stretch factor in `lists`.
    details->setFixedWidth(427);

    m_lateness = recordGrid(&fdb.Dataspoz,
                            {{QStringLiteral("DATA"), QStringLiteral("DATA")},
                             {QStringLiteral("OPIS"), QStringLiteral("OPIS")}},
                            QStringLiteral("DBAdvGrid2"));
    const RecordButtons lateness = addRecordTab(
        details, m_lateness, QStringLiteral("Spóźnienia"), QStringLiteral("latenessTab"),
        {QStringLiteral("AdvGlowButton20"), QStringLiteral("AdvGlowButton21"), QStringLiteral("AdvGlowButton22"),
         QStringLiteral("latenessPrintButton")});
    // This list has no printing; its button stays as designed, hidden.
    lateness.print->hide();
    connect(lateness.add, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton20Click);
    connect(lateness.edit, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton21Click);
    connect(lateness.remove, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton22Click);

    m_sickLeave = recordGrid(&fdb.Datal4,
                             {{QStringLiteral("DATAROZ"), QStringLiteral("DATA ROZPOCZĘCIA")},
                              {QStringLiteral("DATAZAK"), QStringLiteral("DATA ZAKOŃCZENIA")},
                              {QStringLiteral("ILEDNI"), QStringLiteral("ILE DNI")}},
                             QStringLiteral("DBAdvGrid3"));
    const RecordButtons sickLeave = addRecordTab(
        details, m_sickLeave, QStringLiteral("L4"), QStringLiteral("sickLeaveTab"),
        {QStringLiteral("AdvGlowButton23"), QStringLiteral("AdvGlowButton24"), QStringLiteral("AdvGlowButton25"),
         QStringLiteral("sickLeavePrintButton")});
    connect(sickLeave.add, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton23Click);
    connect(sickLeave.edit, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton24Click);
    connect(sickLeave.remove, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton25Click);
    connect(sickLeave.print, &QPushButton::clicked, this, &EmployeesPage::printSickLeaveClick);

    m_vacations = recordGrid(&fdb.Dataurlopy,
                             {{QStringLiteral("od"), QStringLiteral("OD")},
                              {QStringLiteral("do"), QStringLiteral("DO")}},
                             QStringLiteral("DBAdvGrid1"));
    const RecordButtons vacations = addRecordTab(
        details, m_vacations, QStringLiteral("Urlopy"), QStringLiteral("vacationsTab"),
        {QStringLiteral("AdvGlowButton31"), QStringLiteral("AdvGlowButton32"), QStringLiteral("AdvGlowButton33"),
         QStringLiteral("vacationsPrintButton")});
    connect(vacations.add, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton31Click);
    connect(vacations.edit, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton32Click);
    connect(vacations.remove, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton33Click);
    connect(vacations.print, &QPushButton::clicked, this, &EmployeesPage::printVacationsClick);

    QFrame *bar = commandBar(QStringLiteral("Panel2"), this);
    auto *barLayout = static_cast<QHBoxLayout *>(bar->layout());
    QPushButton *add = commandButton(QStringLiteral("Dodaj pracownika"), QStringLiteral("AdvGlowButton3"), bar);
    QPushButton *edit = commandButton(QStringLiteral("Edytuj pracownika"), QStringLiteral("AdvGlowButton5"), bar);
    QPushButton *remove = commandButton(QStringLiteral("Usuń pracownika"), QStringLiteral("AdvGlowButton4"), bar);
    QPushButton *print = commandButton(QStringLiteral("Drukuj"), QStringLiteral("AdvGlowButton9"), bar);
    barLayout->addWidget(add);
    barLayout->addWidget(edit);
    barLayout->addWidget(remove);
    barLayout->addStretch();
    barLayout->addWidget(print);
    connect(add, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton3Click);
    connect(edit, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton5Click);
    connect(remove, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton4Click);
    connect(print, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton9Click);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_employees, 1);
    lists->addWidget(details);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(bar);
}

void EmployeesPage::AdvGlowButton3Click()
{
    // An exception must not leave a slot and pass through Qt's event loop, so the work runs inside
    // the guard, here and in the slots below.
    errorbox::guard(this, [this] { addEmployee(m_fdb, m_dprac); });
}

void EmployeesPage::AdvGlowButton5Click()
{
    errorbox::guard(this, [this] { editEmployee(m_fdb, m_dprac, this); });
}

void EmployeesPage::AdvGlowButton4Click()
{
    errorbox::guard(this, [this] { deleteEmployee(m_fdb, this); });
}

void EmployeesPage::AdvGlowButton9Click()
{
    errorbox::guard(this, [this] {
        gridprinter::preview(m_employees, QStringLiteral("Pracownicy"), this);
    });
}

void EmployeesPage::DBGrid1CellClick()
{
    errorbox::guard(this, [this] { employees::applySelectionRule(m_fdb); });
}

// Opens the edit dialog only when the guard around the selection rule returned true. The edit slot
// then runs under a guard of its own.
void EmployeesPage::DBGrid1DblClick()
{
    // A double-click is also a click on the row: its records show first.
    if (errorbox::guard(this, [this] { employees::applySelectionRule(m_fdb); }))
        AdvGlowButton5Click();
}

void EmployeesPage::AdvGlowButton20Click()
{
    errorbox::guard(this, [this] { addRecord(m_fdb, m_fdb.adspoz, QStringLiteral("idprac"), m_spozn); });
}

void EmployeesPage::AdvGlowButton21Click()
{
    errorbox::guard(this, [this] {
        // Tested here for the sake of the message; editRecord would return from an empty list
        // without a word.
        if (m_fdb.adspoz.recordCount() < 1) {
            QMessageBox::information(this, QString(), QStringLiteral("Wybierz spóźnienie do edycji"));
            return;
        }
        editRecord(m_fdb.adspoz, m_spozn);
    });
}

void EmployeesPage::AdvGlowButton22Click()
{
    errorbox::guard(this, [this] { deleteRecord(m_fdb.adspoz, this); });
}

void EmployeesPage::AdvGlowButton23Click()
{
    // In `adl4` the employee's id goes into the column named id, not idprac as in the other two
    // lists. Employee 12 gives id 12, so several leaves of one employee share that value and it
    // does not single out a record.
    errorbox::guard(this, [this] { addRecord(m_fdb, m_fdb.adl4, QStringLiteral("id"), m_l44); });
}

void EmployeesPage::AdvGlowButton24Click()
{
    errorbox::guard(this, [this] { editRecord(m_fdb.adl4, m_l44); });
}

void EmployeesPage::AdvGlowButton25Click()
{
    errorbox::guard(this, [this] { deleteRecord(m_fdb.adl4, this); });
}

void EmployeesPage::printSickLeaveClick()
{
    errorbox::guard(this, [this] {
        // The title is worked out when printing, from the filter set at that moment. It uses the
        // longer Zwolnienia L4, while the tab is headed L4.
        gridprinter::preview(m_sickLeave, printTitle(QStringLiteral("Zwolnienia L4"), m_fdb.adl4, m_fdb.adprac), this);
    });
}

void EmployeesPage::AdvGlowButton31Click()
{
    errorbox::guard(this, [this] {
        addRecord(m_fdb, m_fdb.adurlopy, QStringLiteral("idprac"), m_urlopy1);
    });
}

void EmployeesPage::AdvGlowButton32Click()
{
    errorbox::guard(this, [this] { editRecord(m_fdb.adurlopy, m_urlopy1); });
}

void EmployeesPage::AdvGlowButton33Click()
{
    errorbox::guard(this, [this] { deleteRecord(m_fdb.adurlopy, this); });
}

void EmployeesPage::printVacationsClick()
{
    errorbox::guard(this, [this] {
        // The dataset passed to printTitle must be the one behind the grid, or the title could
        // name the employee of another list.
        gridprinter::preview(m_vacations, printTitle(QStringLiteral("Urlopy"), m_fdb.adurlopy, m_fdb.adprac), this);
    });
}
