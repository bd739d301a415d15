/*
 * Drives the employees page with simulated mouse clicks and typing against a database in a
 * temporary folder, then checks the datasets, the lists and the file. The tests start from an
 * empty folder and a newly built Office, which holds the datasets, the page and the employee
 * dialog. A dialog blocks the click that opens it, so a test first registers the answer, then
 * clicks, and checks the outcome once the click returns. Where stored data matters, the Office is
 * rebuilt on the same folder, or the id counter is read through a connection of its own.
 */
#include "registers/employeespage.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"

#include "dataviews/boundcontrols.h"
#include "data/connection.h"
#include "dataviews/dbgrid.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "tests/common/testutil.h"
#include "tests/registers/office.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A null id converts to 0, so callers start their variables at -1 to tell a dialog that never
// opened from a record without an id.
qint64 idOf(Dataset &d) { return d.fieldValue(QStringLiteral("id")).toLongLong(); }

// Runs `fill` on the next modal window and then presses `button` on it; a
// missing button still ends the window so that a failing test cannot hang.
void answerNextModal(const QString &button, std::function<void(QWidget *)> fill = {},
                     QString *shown = nullptr)
{
    // The captures are copies because this function returns before the window appears. `shown` is
    // copied only as a pointer, so the caller's string, like anything `fill` refers to, must live
    // until the click that opens the window has returned.
    testutil::onNextModal([button, fill, shown](QWidget *modal) {
        if (shown)
            *shown = modal->objectName();
        // Calling an empty std::function would throw, and several callers pass no `fill`.
        if (fill)
            fill(modal);
        // Object names are unique only within one window, so the same button name can mean OK in
        // one dialog and cancel in another.
        if (auto *b = modal->findChild<QPushButton *>(button))
            QTest::mouseClick(b, Qt::LeftButton);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
    });
}

void typeInto(QWidget *modal, const QString &field, const QString &text)
{
    // A field that isn't found is passed over without a failure here; the caller notices it when
    // the stored value turns out wrong. Text already in the field is the caller's concern, see the
    // selectAll() in editedTextRoundTripsThroughTheFile().
    if (auto *edit = modal->findChild<DBEdit *>(field)) {
        edit->setFocus();
        testutil::typeText(edit, text);
    }
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row its
// _data function supplies, so no test sees rows stored by another.
class TestEmployees : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set only between init() and cleanup(). fdb() and page() dereference it unchecked, and
    // references taken from them dangle after reopenOffice(), so fetch them anew.
    std::unique_ptr<Office> m_office;

    Tfdb &fdb() { return m_office->fdb; }
    EmployeesPage &page() { return m_office->page; }

    // Gives nullptr for an unknown name, which is why tests verify a button before clicking it.
    QPushButton *button(const QString &name) { return page().findChild<QPushButton *>(name); }
    DBGrid *employeesGrid() { return page().findChild<DBGrid *>(QStringLiteral("DBGrid1")); }

    // Imitates a restart of the program: memory is lost, while the files stay because m_dir is
    // kept. The new page isn't shown, so a test that goes on clicking rows must show it and wait
    // for it first.
    void reopenOffice()
    {
        // Without this reset the second Office would be built while the first was still alive on
        // the same files.
        m_office.reset();
        m_office = std::make_unique<Office>(m_dir->path());
    }

    // An employee written straight into the file, as if added earlier.
    void addStoredEmployee(const QString &name, int id)
    {
        // Writes the employee only and leaves the id counter alone: with ids 3 and 7 stored this
        // way, the counter in the file still reads 1.
        fdb().adprac.insert();
        fdb().adprac.setFieldValue(QStringLiteral("id"), id);
        fdb().adprac.setFieldValue(QStringLiteral("NAZWISKOIMIE"), name);
        fdb().adprac.applyUpdates(-1);
    }

    // `link` names the column that holds the employee's id: "idprac" for adspoz and adurlopy, but
    // "id" for adl4.
    void addStoredRecord(Dataset &records, const QString &link, int employee)
    {
        records.insert();
        records.setFieldValue(link, employee);
        records.applyUpdates(-1);
    }

    // Returns the next id to hand out: 1 in a new file, 3 after two employees were added with ids
    // 1 and 2.
    int counterInFile()
    {
        // A separate connection sees what has reached the file, not a value the Office's datasets
        // still hold in memory.
        Connection counter;
        counter.params() << QStringLiteral("DriverID=sqlite")
                         << QStringLiteral("Database=") + m_dir->filePath(QStringLiteral("tarkel.db"));
        counter.open();
        return counter.scalar(QStringLiteral("select id from id")).toInt();
    }

    QStringList detailFilters()
    {
        // The order is lateness, sick leave, vacations. With employee 9 chosen the result is
        // "idprac=9", "id=9", "idprac=9". A list whose filter is switched off gives "<off>", so a
        // leftover filter text can't pass for an active one.
        QStringList filters;
        for (Dataset *d : {&fdb().adspoz, &fdb().adl4, &fdb().adurlopy})
            filters << (d->filtered() ? d->filterText() : QStringLiteral("<off>"));
        return filters;
    }

    void clickEmployee(int row, bool twice = false)
    {
        // visualRect() answers in viewport coordinates, so the events go to the viewport and not
        // to the grid itself. Rows count from 0, and the page must already be laid out on screen.
        DBGrid *grid = employeesGrid();
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void init()
    {
        // The folder comes first because the Office opens its files there.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_office = std::make_unique<Office>(m_dir->path());
        page().show();
        // Until the window is exposed its rows may have no final position, and a click computed
        // from them could miss.
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
    }

    void cleanup()
    {
        // The Office goes before the folder: QTemporaryDir deletes its contents when destroyed,
        // and a platform that locks open files would refuse while the database is in use.
        m_office.reset();
        m_dir.reset();
    }

    void pageShowsDesignedListsAndCommands_data()
    {
        // Titles stand in column order, and the empty first one in the three detail lists is a
        // column without a caption. Qt Test turns the plain literals of the "grid" column into
        // QString.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("employees") << "DBGrid1"
                                   << QStringList{"NAZWISKO I IMIĘ", "STANOWISKO", "DATA ZATRUDNIENIA",
                                                  "DATA KOŃCA UMOWY", "URLOP"};
        QTest::newRow("lateness") << "DBAdvGrid2" << QStringList{"", "DATA", "OPIS"};
        QTest::newRow("sick leave") << "DBAdvGrid3"
                                    << QStringList{"", "DATA ROZPOCZĘCIA", "DATA ZAKOŃCZENIA", "ILE DNI"};
        QTest::newRow("vacations") << "DBAdvGrid1" << QStringList{"", "OD", "DO"};
    }

    void pageShowsDesignedListsAndCommands()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, titles);
        auto *view = page().findChild<DBGrid *>(grid);
        QVERIFY(view);
        // Gathering the whole header before comparing makes an extra, lacking or moved column
        // fail, not just a wrong caption.
        QStringList shown;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            shown << view->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, titles);
        // Cells can't be edited in place by the user; changes go through the dialogs.
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void commandBarsHoldTheirButtons()
    {
        auto *tabs = page().findChild<QTabWidget *>(QStringLiteral("PageControl2"));
        QVERIFY(tabs);
        QCOMPARE(tabs->width(), 427);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Spóźnienia"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("L4"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Urlopy"));
        QCOMPARE(tabs->currentIndex(), 0);

        // Captions are compared exactly, so the trailing space in "Dodaj " and "Usuń " counts.
        const QList<QPair<QString, QString>> captions = {
            {"AdvGlowButton3", "Dodaj pracownika"}, {"AdvGlowButton5", "Edytuj pracownika"},
            {"AdvGlowButton4", "Usuń pracownika"}, {"AdvGlowButton9", "Drukuj"},
            {"AdvGlowButton20", "Dodaj "}, {"AdvGlowButton21", "Edytuj"}, {"AdvGlowButton22", "Usuń "},
            {"AdvGlowButton23", "Dodaj "}, {"AdvGlowButton24", "Edytuj"}, {"AdvGlowButton25", "Usuń "},
            {"AdvGlowButton31", "Dodaj "}, {"AdvGlowButton32", "Edytuj"}, {"AdvGlowButton33", "Usuń "}};
        for (const auto &[name, text] : captions) {
            QPushButton *b = button(name);
            // The message names the button, since the line number is the same for all thirteen
            // passes.
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->text(), text);
        }
        QVERIFY(button(QStringLiteral("latenessPrintButton")));
        // isHidden() is asked instead of isVisible() because the sick leave and vacation buttons
        // sit on tabs that aren't current: they aren't visible now, yet nobody has hidden them.
        QVERIFY(button(QStringLiteral("latenessPrintButton"))->isHidden());
        QVERIFY(!button(QStringLiteral("sickLeavePrintButton"))->isHidden());
        QVERIFY(!button(QStringLiteral("vacationsPrintButton"))->isHidden());
    }

    void addThenCancelHandsOutTheSameIdAgain()
    {
        QVERIFY(button("AdvGlowButton3"));
        qint64 firstOffered = -1;
        answerNextModal(QStringLiteral("AdvGlowButton1"), [&](QWidget *modal) {
            // The id is read while the dialog is open, because cancelling removes the new row
            // along with its id.
            firstOffered = idOf(fdb().adprac);
            typeInto(modal, QStringLiteral("DBEdit1"), QStringLiteral("Porzucony"));
        });
        QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
        QCOMPARE(firstOffered, 1);
        QCOMPARE(fdb().adprac.recordCount(), 0);
        // Browse shows that the cancelled insert was closed and didn't leave a half-made row
        // behind.
        QCOMPARE(fdb().adprac.state(), Dataset::State::Browse);
        // Opening the dialog offers the id without using it up. The counter stays at 1, so the
        // second attempt below is offered 1 again.
        QCOMPARE(counterInFile(), 1);

        qint64 secondOffered = -1;
        answerNextModal(QStringLiteral("AdvGlowButton1"), [&](QWidget *) { secondOffered = idOf(fdb().adprac); });
        QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
        QCOMPARE(secondOffered, 1);
    }

    void addsWithOkGetConsecutiveIds()
    {
        QVERIFY(button("AdvGlowButton3"));
        // The second pass has to find the page ready for another insert, with the counter moved on
        // from 1 to 2.
        for (const QString &name : {QStringLiteral("Nowak Anna"), QStringLiteral("Kowalski Jan")}) {
            QString shown;
            answerNextModal(QStringLiteral("AdvGlowButton2"),
                            [name](QWidget *modal) { typeInto(modal, QStringLiteral("DBEdit1"), name); }, &shown);
            QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
            // The object name proves that the employee dialog was answered and not, say, a message
            // box.
            QCOMPARE(shown, QStringLiteral("dprac"));
        }
        QVERIFY(!m_office->dprac.isVisible());
        QCOMPARE(fdb().adprac.recordCount(), 2);
        // Ids 1 and 2 are taken, so 3 is next.
        QCOMPARE(counterInFile(), 3);

        // The list is re-read: the first employee is current and its records are shown.
        QCOMPARE(fdb().adprac.recNo(), 0);
        QCOMPARE(fdb().adprac.fieldValue("NAZWISKOIMIE").toString(), QStringLiteral("Nowak Anna"));
        QCOMPARE(idOf(fdb().adprac), 1);
        QCOMPARE(detailFilters(), (QStringList{"idprac=1", "id=1", "idprac=1"}));
        fdb().adprac.next();
        QCOMPARE(idOf(fdb().adprac), 2);
    }

    void addWithNothingTypedStoresOnlyTheId()
    {
        QVERIFY(button("AdvGlowButton3"));
        // Worked out inside the handler, while the dialog's fields can be read, but verified after
        // the click: a failing QVERIFY in a lambda would return only from the lambda and the test
        // would run on.
        bool datesBlank = false;
        answerNextModal(QStringLiteral("AdvGlowButton2"), [&](QWidget *modal) {
            auto *hired = modal->findChild<DBDateEdit *>(QStringLiteral("DBDateEdit1"));
            auto *end = modal->findChild<DBDateEdit *>(QStringLiteral("DBDateEdit2"));
            datesBlank = hired && end && hired->shownDate().isNull() && end->shownDate().isNull()
                         && hired->text().trimmed().isEmpty() && end->text().trimmed().isEmpty();
        });
        QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
        QVERIFY(datesBlank);

        // After the restart the values come from the file, so the NULLs below are what was stored,
        // not blanks kept in memory.
        reopenOffice();
        QCOMPARE(fdb().adprac.recordCount(), 1);
        QCOMPARE(idOf(fdb().adprac), 1);
        // isNull() would reject an empty text, so untouched fields must reach the file as NULL.
        for (const char *column : {"NAZWISKOIMIE", "DATAZAT", "DATAKONCAUMOWY", "URLOP", "URLOPUZAOST", "forma"})
            QVERIFY2(fdb().adprac.fieldValue(column).isNull(), column);
        // An empty date shows as an empty cell.
        QCOMPARE(employeesGrid()->model()->index(0, 2).data().toString(), QString());
    }

    void editWithoutChangeStillAdvancesAndReturnsToFirst()
    {
        // Ids 4 and 9 differ from the row numbers 0 and 1, so a filter built from the row instead
        // of the id would fail.
        addStoredEmployee(QStringLiteral("Nowak Anna"), 4);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 9);
        QVERIFY(employeesGrid());
        QVERIFY(button("AdvGlowButton5"));
        clickEmployee(1);
        QCOMPARE(detailFilters(), (QStringList{"idprac=9", "id=9", "idprac=9"}));

        QString nameShown;
        answerNextModal(QStringLiteral("AdvGlowButton2"), [&](QWidget *modal) {
            if (auto *edit = modal->findChild<DBEdit *>(QStringLiteral("DBEdit1")))
                nameShown = edit->text();
        });
        QTest::mouseClick(button("AdvGlowButton5"), Qt::LeftButton);
        QCOMPARE(nameShown, QStringLiteral("Kowalski Jan"));
        // OK moves the counter from 1 to 2 even though an edit uses no new id.
        QCOMPARE(counterInFile(), 2);
        QCOMPARE(fdb().adprac.pendingCount(), 0);
        // OK also re-reads the list, which puts the first employee back in place of the one
        // edited, and the detail filters follow from 9 to 4.
        QCOMPARE(fdb().adprac.recNo(), 0);
        QCOMPARE(detailFilters(), (QStringList{"idprac=4", "id=4", "idprac=4"}));
    }

    void editedTextRoundTripsThroughTheFile()
    {
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        QVERIFY(button("AdvGlowButton5"));
        // Polish letters, both kinds of quotes, a space and 600 more characters: a wrong encoding,
        // a quoting slip in SQL or a length limit would each change the text on its way to the
        // file and back.
        const QString name = QStringLiteral("Żółć-Gęślą 'O\"Brien' ") + QString(600, QLatin1Char('x'));
        const QDate hired(2024, 3, 1);
        answerNextModal(QStringLiteral("AdvGlowButton2"), [&](QWidget *modal) {
            if (auto *edit = modal->findChild<DBEdit *>(QStringLiteral("DBEdit1"))) {
                // The field already shows "Nowak Anna"; selecting it lets the typed name replace
                // the old one instead of joining it.
                edit->selectAll();
                typeInto(modal, QStringLiteral("DBEdit1"), name);
            }
            typeInto(modal, QStringLiteral("DBEdit4"), QStringLiteral("Księgowa"));
            if (auto *picker = modal->findChild<DBDateEdit *>(QStringLiteral("DBDateEdit1")))
                picker->setDate(hired);
        });
        QTest::mouseClick(button("AdvGlowButton5"), Qt::LeftButton);

        reopenOffice();
        QCOMPARE(fdb().adprac.fieldValue("NAZWISKOIMIE").toString(), name);
        QCOMPARE(fdb().adprac.fieldValue("forma").toString(), QStringLiteral("Księgowa"));
        QCOMPARE(fdb().adprac.fieldValue("DATAZAT").toDate(), hired);
        // Column 2 is the hiring date, shown as day.month.year whatever form the file keeps.
        QCOMPARE(employeesGrid()->model()->index(0, 2).data().toString(), QStringLiteral("01.03.2024"));
        // The dialog isn't opened here. Its field must follow the current employee by itself, with
        // the long name uncut.
        auto *shown = m_office->dprac.findChild<DBEdit *>(QStringLiteral("DBEdit1"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), name);
    }

    void deleteRemovesEmployeeButKeepsRecords()
    {
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 2);
        // One record of each kind belongs to the employee about to be deleted.
        addStoredRecord(fdb().adspoz, QStringLiteral("idprac"), 2);
        addStoredRecord(fdb().adl4, QStringLiteral("id"), 2);
        addStoredRecord(fdb().adurlopy, QStringLiteral("idprac"), 2);
        QVERIFY(button("AdvGlowButton4"));
        clickEmployee(1);
        // No modal answer is registered, so deleting must go ahead without asking.
        QTest::mouseClick(button("AdvGlowButton4"), Qt::LeftButton);

        reopenOffice();
        QCOMPARE(fdb().adprac.recordCount(), 1);
        QCOMPARE(fdb().adprac.fieldValue("NAZWISKOIMIE").toString(), QStringLiteral("Nowak Anna"));
        // Nobody has been chosen since the restart, so the detail lists are unfiltered and a count
        // of 1 means that the record outlived its employee.
        for (Dataset *d : {&fdb().adspoz, &fdb().adl4, &fdb().adurlopy})
            QCOMPARE(d->recordCount(), 1);
    }

    void deletingTheNewestEmployeeFreesNoKey_data()
    {
        QTest::addColumn<bool>("withRecords");
        QTest::addColumn<bool>("startedAgain");
        QTest::newRow("with records") << true << false;
        QTest::newRow("with records, program started again") << true << true;
        // Here no record mentions id 2 once its employee is gone, so the expected id 3 can't be
        // worked out from leftover records.
        QTest::newRow("without records, program started again") << false << true;
    }

    // The counter fell behind the stored employees (the program was killed
    // between storing one and moving the counter); deleting the newest one
    // must not free his id for the next employee, who would show his records.
    void deletingTheNewestEmployeeFreesNoKey()
    {
        QFETCH(bool, withRecords);
        QFETCH(bool, startedAgain);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 2);
        if (withRecords) {
            addStoredRecord(fdb().adspoz, QStringLiteral("idprac"), 2);
            addStoredRecord(fdb().adl4, QStringLiteral("id"), 2);
            addStoredRecord(fdb().adurlopy, QStringLiteral("idprac"), 2);
        }
        // The highest stored id is 2 as well, so a counter taken at its word would hand out 2
        // again.
        fdb().adConnection2.exec(QStringLiteral("UPDATE id SET id = 2"));
        // The statement above went past the dataset, which would otherwise keep the value it had
        // read earlier.
        fdb().adid.reopen();
        if (startedAgain) {
            reopenOffice();
            page().show();
            QVERIFY(QTest::qWaitForWindowExposed(&page()));
        }

        QVERIFY(button("AdvGlowButton4"));
        clickEmployee(1);
        // Makes sure the click chose the newest employee; deleting the other one would prove
        // nothing.
        QCOMPARE(fdb().adprac.fieldValue("NAZWISKOIMIE").toString(), QStringLiteral("Kowalski Jan"));
        QTest::mouseClick(button("AdvGlowButton4"), Qt::LeftButton);
        QCOMPARE(fdb().adprac.recordCount(), 1);

        qint64 offered = -1;
        answerNextModal(QStringLiteral("AdvGlowButton2"), [&](QWidget *modal) {
            offered = idOf(fdb().adprac);
            typeInto(modal, QStringLiteral("DBEdit1"), QStringLiteral("Wiśniewska Ewa"));
        });
        QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
        // Id 2 was used once, so the next is 3, and after OK the counter stands at 4.
        QCOMPARE(offered, 3);
        QCOMPARE(counterInFile(), 4);
        clickEmployee(1);
        QCOMPARE(fdb().adprac.fieldValue("NAZWISKOIMIE").toString(), QStringLiteral("Wiśniewska Ewa"));
        // With the new employee chosen the lists are filtered to id 3. Records of id 2 may still
        // be in the file, but they must not show here.
        for (Dataset *d : {&fdb().adspoz, &fdb().adl4, &fdb().adurlopy})
            QCOMPARE(d->recordCount(), 0);
    }

    void emptyListAnswersEditAndDelete_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("edit") << "AdvGlowButton5";
        QTest::newRow("delete") << "AdvGlowButton4";
        // This row carries the grid's name instead of a button's, and the test picks the
        // double-click by it.
        QTest::newRow("double-click") << "DBGrid1";
    }

    void emptyListAnswersEditAndDelete()
    {
        QFETCH(QString, command);
        // The last employee goes first; the empty list then answers with the message.
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        QVERIFY(button("AdvGlowButton4"));
        // No row is clicked first: the only employee is already the current one.
        QTest::mouseClick(button("AdvGlowButton4"), Qt::LeftButton);
        QCOMPARE(fdb().adprac.recordCount(), 0);

        QString message;
        // Registered only now, so that it answers the command under test and not the deletion
        // before it.
        testutil::acceptNextMessageBox(&message);
        // An empty list has no row to aim at, so the double-click goes to a fixed point inside the
        // viewport.
        if (command == QLatin1String("DBGrid1"))
            QTest::mouseDClick(employeesGrid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(button(command), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Wybierz pracownika"));
        QCOMPARE(fdb().adprac.recordCount(), 0);

        // Adding still works on the empty list.
        answerNextModal(QStringLiteral("AdvGlowButton2"),
                        [](QWidget *modal) { typeInto(modal, QStringLiteral("DBEdit1"), QStringLiteral("Nowy")); });
        QTest::mouseClick(button("AdvGlowButton3"), Qt::LeftButton);
        QCOMPARE(fdb().adprac.recordCount(), 1);
    }

    void doubleClickSelectsTheEmployeeThenEdits()
    {
        addStoredEmployee(QStringLiteral("Nowak Anna"), 3);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 7);
        QVERIFY(employeesGrid());
        QStringList filtersWhileEditing;
        QString nameShown;
        answerNextModal(QStringLiteral("AdvGlowButton1"), [&](QWidget *modal) {
            // Read while the dialog is open: the double-click must have moved the selection, and
            // the filters with it, before editing began.
            filtersWhileEditing = detailFilters();
            if (auto *edit = modal->findChild<DBEdit *>(QStringLiteral("DBEdit1")))
                nameShown = edit->text();
        });
        clickEmployee(1, true);
        QCOMPARE(nameShown, QStringLiteral("Kowalski Jan"));
        QCOMPARE(filtersWhileEditing, (QStringList{"idprac=7", "id=7", "idprac=7"}));
        // "Anuluj" re-reads nothing and moves no counter.
        QCOMPARE(fdb().adprac.recNo(), 1);
        QCOMPARE(counterInFile(), 1);
    }

    void detailListsShowAllUntilAnEmployeeIsChosen()
    {
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 2);
        addStoredRecord(fdb().adurlopy, QStringLiteral("idprac"), 1);
        addStoredRecord(fdb().adurlopy, QStringLiteral("idprac"), 2);
        // No row has been clicked yet, so the vacations of both employees count.
        QCOMPARE(fdb().adurlopy.recordCount(), 2);
        clickEmployee(0);
        QCOMPARE(fdb().adurlopy.recordCount(), 1);
        QCOMPARE(fdb().adurlopy.fieldValue("idprac").toInt(), 1);
        clickEmployee(1);
        QCOMPARE(fdb().adurlopy.recordCount(), 1);
        QCOMPARE(fdb().adurlopy.fieldValue("idprac").toInt(), 2);
    }

    void dialogsLeaveOnlyThroughTheirButtons_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("cancel");
        // In this dialog AdvGlowButton1 cancels and AdvGlowButton2 is OK; in the three below
        // AdvGlowButton2 cancels.
        QTest::newRow("dprac") << "AdvGlowButton3" << "AdvGlowButton1";
        QTest::newRow("spozn") << "AdvGlowButton20" << "AdvGlowButton2";
        QTest::newRow("l44") << "AdvGlowButton23" << "AdvGlowButton2";
        QTest::newRow("urlopy1") << "AdvGlowButton31" << "AdvGlowButton2";
    }

    void dialogsLeaveOnlyThroughTheirButtons()
    {
        QFETCH(QString, open);
        QFETCH(QString, cancel);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        QVERIFY(button(open));
        bool survived = false;
        bool noTitleButtons = false;
        answerNextModal(cancel, [&](QWidget *modal) {
            // The system menu hint is checked along with the close, minimize and maximize ones,
            // since that menu can offer closing too.
            const Qt::WindowFlags flags = modal->windowFlags();
            noTitleButtons = !(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                                        | Qt::WindowSystemMenuHint));
            // Escape would normally reject a QDialog, and close() is what a title bar button would
            // cause. The dialog has to outlast both before its cancel button ends it.
            QTest::keyClick(modal, Qt::Key_Escape);
            modal->close();
            survived = modal->isVisible();
        });
        QTest::mouseClick(button(open), Qt::LeftButton);
        QVERIFY(survived);
        QVERIFY(noTitleButtons);
        for (Dataset *d : {&fdb().adprac, &fdb().adspoz, &fdb().adl4, &fdb().adurlopy}) {
            // Cancelling must leave neither an open insert nor a change waiting to be written, in
            // the employees or in any detail list.
            QCOMPARE(d->state(), Dataset::State::Browse);
            QCOMPARE(d->pendingCount(), 0);
        }
        QCOMPARE(fdb().adprac.recordCount(), 1);
    }

    void printButtonsPreviewTheirLists_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("employees") << "AdvGlowButton9" << "Pracownicy";
        // The titles of the detail lists carry the name of the chosen employee, hence the click on
        // the second row; the employees' own title names nobody.
        QTest::newRow("sick leave") << "sickLeavePrintButton" << "Zwolnienia L4 – Kowalski Jan";
        QTest::newRow("vacations") << "vacationsPrintButton" << "Urlopy – Kowalski Jan";
    }

    void printButtonsPreviewTheirLists()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 2);
        clickEmployee(1);
        QVERIFY(button(command));
        QString shownTitle;
        // A window that isn't a print preview leaves the title empty and fails the comparison, but
        // it is closed as well so that the click can return.
        testutil::onNextModal([&shownTitle](QWidget *modal) {
            if (qobject_cast<QPrintPreviewDialog *>(modal))
                shownTitle = modal->windowTitle();
            modal->close();
        });
        QTest::mouseClick(button(command), Qt::LeftButton);
        QCOMPARE(shownTitle, title);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT code to be built.
QTEST_MAIN(TestEmployees)
#include "test_employees.moc"
