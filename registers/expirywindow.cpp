/*
 * Lists the policies that expiryreminders::due returns and opens the vehicle behind a chosen row.
 * At start-up showIfDue checks that the day has not been shown yet, builds the window, which fills
 * itself through refresh, and records the day once the window is up. refresh rebuilds all rows and
 * stores the vehicle id and a sort value in every cell, so neither sorting nor PokazClick depends
 * on the displayed text. PokazClick passes the id to the callback and then refreshes the list.
 */
#include "registers/expirywindow.h"

#include "dataviews/errorbox.h"
#include "dataviews/gridprinter.h"
#include "dataviews/listmemory.h"
#include "data/tfdb.h"
#include "registers/expiryreminders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The vehicle id is kept on the cells themselves, so it moves with its row when the list is
// sorted.
const int idRole = Qt::UserRole;
// The typed value behind the text: as text "10" would sort before "9", and 02.01.2026 before
// 31.12.2025.
const int sortRole = Qt::UserRole + 1;

// A cell sorted by its value (a date, a number of days), not by its text.
class Cell : public QTableWidgetItem
{
public:
    // The order is held by reference and must outlive any sorting of the cell; ExpiryWindow passes
    // its own member.
    Cell(const QString &text, const QVariant &value, const ListOrder &order) : QTableWidgetItem(text), m_order(order)
    {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setData(sortRole, value);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return m_order.less(data(sortRole), other.data(sortRole));
    }

private:
    const ListOrder &m_order;
};

} // namespace

ExpiryWindow::ExpiryWindow(Tfdb &fdb, OpenVehicle openVehicle, const QDate &today, QWidget *parent)
    : QDialog(parent), m_fdb(fdb), m_openVehicle(std::move(openVehicle)), m_today(today)
{
    setObjectName(QStringLiteral("ExpiryWindow"));
    setWindowTitle(QStringLiteral("Kończące się ubezpieczenia i winiety"));
    setAccessibleName(windowTitle());
    setModal(false);
    // Closing destroys the window, so the pointer returned by showIfDue is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *intro = new QLabel(QStringLiteral("Te ubezpieczenia i winiety są już po terminie "
                                            "albo kończą się w ciągu 30 dni:"));
    intro->setObjectName(QStringLiteral("Label1"));

    List = new QTableWidget(0, 5);
    List->setObjectName(QStringLiteral("List"));
    List->setAccessibleName(QStringLiteral("Lista kończących się ubezpieczeń i winiet"));
    List->setHorizontalHeaderLabels({QStringLiteral("Marka"), QStringLiteral("Nr rejestracyjny"),
                                     QStringLiteral("Rodzaj"), QStringLiteral("Ważna do"),
                                     QStringLiteral("Pozostało dni")});
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->verticalHeader()->hide();
    List->horizontalHeader()->setStretchLastSection(true);
    // Soonest first until a title is clicked.
    List->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, hence the indicator is cleared
    // first.
    List->setSortingEnabled(true);
    new ListMemory(List, List->horizontalHeader());
    gridprinter::addPrintCommand(List);
    intro->setBuddy(List);
    connect(List, &QTableWidget::cellDoubleClicked, this, &ExpiryWindow::PokazClick);

    Pokaz = new QPushButton(QStringLiteral("Pokaż"));
    Pokaz->setObjectName(QStringLiteral("Pokaz"));
    Pokaz->setAccessibleName(QStringLiteral("Pokaż pojazd"));
    Pokaz->setDefault(true);
    Zamknij = new QPushButton(QStringLiteral("Zamknij"));
    Zamknij->setObjectName(QStringLiteral("Zamknij"));
    Zamknij->setAccessibleName(QStringLiteral("Zamknij"));
    connect(Pokaz, &QPushButton::clicked, this, &ExpiryWindow::PokazClick);
    connect(Zamknij, &QPushButton::clicked, this, &QDialog::close);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(Pokaz);
    bar->addWidget(Zamknij);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(List);
    layout->addLayout(bar);
    resize(640, 300);
    // Comes last because it uses both List and Pokaz.
    refresh();
}

ExpiryWindow *ExpiryWindow::showIfDue(Tfdb &fdb, OpenVehicle openVehicle, QWidget *parent,
                                      const QDate &today)
{
    // A vehicles file that did not open was reported at start-up; it lists nothing.
    if (!fdb.aDConnection4.isOpen() || expiryreminders::shownOn(fdb.aDConnection4, today))
        return nullptr;
    auto *window = new ExpiryWindow(fdb, std::move(openVehicle), today, parent);
    // The constructor has already filled the list. When it is empty the day is not recorded, so a
    // later start on the same day looks again.
    if (window->List->rowCount() == 0) {
        delete window;
        return nullptr;
    }
    window->show();
    // A file that cannot take the day just now (read-only, or held by another
    // program) simply shows the reminders again at the next start.
    expiryreminders::markShown(fdb.aDConnection4, today);
    return window;
}

void ExpiryWindow::refresh()
{
    // Days are counted from the date given at construction, not from the clock.
    const std::vector<expiryreminders::Reminder> due = expiryreminders::due(m_fdb, m_today);
    // Rows would move while they are filled in; the list is sorted once it is whole.
    List->setSortingEnabled(false);
    // Dropping to zero rows deletes the old cells before the new ones are made.
    List->setRowCount(0);
    List->setRowCount(int(due.size()));
    int row = 0;
    for (const expiryreminders::Reminder &r : due) {
        const QString texts[] = {r.make, r.registration, r.kind, r.validUntil.toString(QStringLiteral("dd.MM.yyyy")),
                                 expiryreminders::daysLeftText(r.daysLeft)};
        // Runs parallel to texts and to the column titles. A policy three days over reads "po
        // terminie" but sorts as -3, ahead of one with 0 days left.
        const QVariant values[] = {r.make, r.registration, r.kind, r.validUntil, r.daysLeft};
        for (int column = 0; column < 5; ++column) {
            QTableWidgetItem *item = new Cell(texts[column], values[column], m_order);
            item->setData(idRole, r.vehicleId);
            // A policy with 0 days left is not expired yet and keeps the plain background.
            if (r.daysLeft < 0)
                item->setBackground(QColor(255, 210, 210));
            List->setItem(row, column, item);
        }
        ++row;
    }
    // Sorts the whole list again by the title the user last clicked, if any.
    List->setSortingEnabled(true);
    List->resizeColumnsToContents();
    if (List->rowCount() > 0)
        List->selectRow(0);
    // The list can become empty here once the last due policy has been renewed.
    Pokaz->setEnabled(List->rowCount() > 0);
}

void ExpiryWindow::PokazClick()
{
    // The current row is -1 when nothing is selected.
    const int row = List->currentRow();
    if (row < 0 || !List->item(row, 0))
        return;
    errorbox::guard(this, [this, row] {
        m_openVehicle(List->item(row, 0)->data(idRole).toLongLong());
        // The user may have renewed the policy meanwhile.
        refresh();
    });
}
