/*
 * Drives the time-record buttons of the employees page with real clicks and checks what reaches
 * the database file. Most cases run once per kind of record: kindNamed() turns the data row's name
 * into a Kind, which tells the shared code which dataset, columns and buttons to use. Because a
 * click that opens a modal dialog blocks until it closes, answerNextModal() or a ModalWatch has to
 * be in place before the click. Results are read first from the live datasets and then through
 * storedRows(), which replaces the whole Office with one opened on the same folder.
 */
#include "registers/employeespage.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/dbgrid.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "tests/common/testutil.h"
#include "tests/registers/office.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// One kind of time record: its dataset, link column, date columns and commands.
struct Kind
{
    // A pointer to member names the dataset without tying it to one Tfdb, so a Kind stays usable
    // after storedRows() has replaced the Office.
    Dataset Tfdb::*records;
    QString link;
    // The number of columns here shapes the expected rows: one date for lateness, two for sick
    // leave and vacations.
    QStringList dates;
    QString add, edit, remove;
    QString dialog;
};

// Names other than the two tested fall through to vacations, so a typing error in a data row would
// quietly test that kind.
Kind kindNamed(const QString &name)
{
    if (name == QLatin1String("lateness"))
        return {&Tfdb::adspoz, "idprac", {"DATA"}, "AdvGlowButton20", "AdvGlowButton21", "AdvGlowButton22", "spozn"};
    if (name == QLatin1String("sick leave"))
        return {&Tfdb::adl4, "id", {"DATAROZ", "DATAZAK"}, "AdvGlowButton23", "AdvGlowButton24", "AdvGlowButton25",
                "l44"};
    return {&Tfdb::adurlopy, "idprac", {"od", "do"}, "AdvGlowButton31", "AdvGlowButton32", "AdvGlowButton33",
            "urlopy1"};
}

// Closes whatever modal window shows up while it lives and remembers it: a
// message box by its text (after a colon), a dialog by its name.
class ModalWatch
{
public:
    ModalWatch()
    {
        // A modal dialog runs its own event loop inside the click that opened it. The timer keeps
        // firing in that loop, which lets the dialog be closed while the test itself is blocked.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The colon tells a message box from a dialog: a box saying "abc" is noted as ":abc",
            // a dialog named l44 as "l44".
            m_seen << (box ? QLatin1Char(':') + box->text() : modal->objectName());
            // Ending the dialog here lets the blocked click return; without it the test would
            // hang.
            modal->done(QDialog::Rejected);
        });
        m_timer.start(20);
    }
    const QStringList &seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

// Has to be called before the click that opens the dialog. The fill step runs before the button is
// pressed, so its changes are part of what gets accepted or dropped. The shown pointer is written
// later, from inside the dialog, and must still be valid then.
void answerNextModal(const QString &button, std::function<void(QWidget *)> fill = {}, QString *shown = nullptr)
{
    testutil::onNextModal([button, fill, shown](QWidget *modal) {
        if (shown)
            *shown = modal->objectName();
        if (fill)
            fill(modal);
        // If the named button does not exist the dialog is rejected, so the test goes on to fail
        // in a comparison instead of waiting forever.
        if (auto *b = modal->findChild<QPushButton *>(button))
            QTest::mouseClick(b, Qt::LeftButton);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
    });
}

// A missing picker is passed over silently; the caller notices it when the stored dates differ.
void setPicker(QWidget *modal, const QString &name, const QDate &date)
{
    if (auto *picker = modal->findChild<DBDateEdit *>(name))
        picker->setDate(date);
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Office> m_office;

    Tfdb &fdb() { return m_office->fdb; }
    // The reference belongs to the current Office and must be fetched again after storedRows().
    Dataset &records(const Kind &kind) { return fdb().*kind.records; }
    QPushButton *button(const QString &name) { return m_office->page.findChild<QPushButton *>(name); }

    void addStoredEmployee(const QString &name, int id)
    {
        fdb().adprac.insert();
        fdb().adprac.setFieldValue(QStringLiteral("id"), id);
        fdb().adprac.setFieldValue(QStringLiteral("NAZWISKOIMIE"), name);
        fdb().adprac.applyUpdates(-1);
    }

    // Writes the same day into each date column, so a two-date kind starts and ends on that day.
    // The employee needs no row of his own, which lets a test store a record for someone not in
    // the list.
    void addStoredRecord(const Kind &kind, int employee, const QDate &day)
    {
        Dataset &d = records(kind);
        d.insert();
        d.setFieldValue(kind.link, employee);
        for (const QString &column : kind.dates)
            d.setFieldValue(column, day);
        d.applyUpdates(-1);
    }

    void clickEmployee(int row)
    {
        auto *grid = m_office->page.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        // Item views receive mouse events on their viewport, and visualRect() gives viewport
        // coordinates, so the click goes there and not to the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }

    // Re-reads the record table from the file through a fresh data module.
    QList<QVariantList> storedRows(const Kind &kind)
    {
        // References and widget pointers taken from the previous Office are invalid from here on.
        m_office = std::make_unique<Office>(m_dir->path());
        Dataset &d = records(kind);
        QList<QVariantList> rows;
        for (int r = 0; r < d.recordCount(); ++r) {
            // A row is the link value followed by the dates in the Kind's order, for example {5,
            // day} for lateness and {5, day, day} for sick leave.
            QVariantList row{d.value(r, d.fieldIndex(kind.link))};
            for (const QString &column : kind.dates)
                row << d.value(r, d.fieldIndex(column));
            rows << row;
        }
        return rows;
    }

    // Shared by the _data slots. It sits outside the slots section so that Qt Test does not run it
    // as a test of its own.
    void kinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("lateness") << "lateness";
        QTest::newRow("sick leave") << "sick leave";
        QTest::newRow("vacations") << "vacations";
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_office = std::make_unique<Office>(m_dir->path());
        m_office->page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_office->page));
    }

    void cleanup()
    {
        // The Office works on files in the folder, so it is released before the folder is removed.
        m_office.reset();
        m_dir.reset();
    }

    void addWithoutEmployeesDoesNothing_data() { kinds(); }
    void addWithoutEmployeesDoesNothing()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        QVERIFY(button(k.add));
        // Were a dialog or message to open after all, the watch would close and record it, so the
        // test fails below and does not hang.
        ModalWatch watch;
        QTest::mouseClick(button(k.add), Qt::LeftButton);
        QCOMPARE(watch.seen(), QStringList());
        QCOMPARE(records(k).recordCount(), 0);
        QCOMPARE(records(k).state(), Dataset::State::Browse);
    }

    void addStoresTodayAndTheEmployee_data() { kinds(); }
    void addStoresTodayAndTheEmployee()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        clickEmployee(0);
        QVERIFY(button(k.add));
        QString shown;
        // Nothing is filled in, so the stored values are the ones the page or dialog supplied by
        // itself.
        answerNextModal(QStringLiteral("AdvGlowButton1"), {}, &shown);
        QTest::mouseClick(button(k.add), Qt::LeftButton);
        QCOMPARE(shown, k.dialog);
        QCOMPARE(records(k).recordCount(), 1);

        // Gives {5, today} for lateness and {5, today, today} for the kinds with two dates.
        QVariantList expected{5};
        for (int i = 0; i < k.dates.size(); ++i)
            expected << QDate::currentDate();
        QCOMPARE(storedRows(k), QList<QVariantList>{expected});
    }

    void addThenCancelStoresNothing_data() { kinds(); }
    void addThenCancelStoresNothing()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        QVERIFY(button(k.add));
        answerNextModal(QStringLiteral("AdvGlowButton2"));
        QTest::mouseClick(button(k.add), Qt::LeftButton);
        QCOMPARE(records(k).recordCount(), 0);
        // Being back in Browse shows that the insert begun for the dialog was ended and not left
        // open behind the page.
        QCOMPARE(records(k).state(), Dataset::State::Browse);
        QCOMPARE(storedRows(k), QList<QVariantList>());
    }

    void editStoresThePickedDates_data() { kinds(); }
    void editStoresThePickedDates()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        addStoredRecord(k, 5, QDate(2024, 1, 10));
        clickEmployee(0);
        QVERIFY(button(k.edit));

        // Read before the picker is changed, to prove that the dialog opened on the stored record
        // and not on a blank or new one.
        QDate shownBefore;
        answerNextModal(QStringLiteral("AdvGlowButton1"), [&](QWidget *modal) {
            if (auto *picker = modal->findChild<DBDateEdit *>(QStringLiteral("DBDateEdit1")))
                shownBefore = picker->shownDate();
            setPicker(modal, QStringLiteral("DBDateEdit1"), QDate(2024, 2, 3));
        });
        QTest::mouseClick(button(k.edit), Qt::LeftButton);
        QCOMPARE(shownBefore, QDate(2024, 1, 10));

        // Only the first picker is changed, so a second date must keep its old value: {5, 3 Feb}
        // for lateness, {5, 3 Feb, 10 Jan} for the others.
        QVariantList expected{5, QDate(2024, 2, 3)};
        if (k.dates.size() == 2)
            expected << QDate(2024, 1, 10);
        QCOMPARE(storedRows(k), QList<QVariantList>{expected});
    }

    void editOnEmptyList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shown");
        // Only lateness answers with a message; the other two kinds are expected to open nothing.
        // The leading colon is the mark ModalWatch puts before a message box's text.
        QTest::newRow("lateness") << "lateness" << QStringList{":Wybierz spóźnienie do edycji"};
        QTest::newRow("sick leave") << "sick leave" << QStringList();
        QTest::newRow("vacations") << "vacations" << QStringList();
    }

    void editOnEmptyList()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, shown);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        addStoredRecord(k, 6, QDate(2024, 1, 10)); // someone else's record
        clickEmployee(0);
        // The table does hold a record, but it belongs to employee 6, so the list for employee 5
        // is empty.
        QCOMPARE(records(k).recordCount(), 0);
        QVERIFY(button(k.edit));

        ModalWatch watch;
        QTest::mouseClick(button(k.edit), Qt::LeftButton);
        QCOMPARE(watch.seen(), shown);
        QCOMPARE(records(k).state(), Dataset::State::Browse);
    }

    void deleteRemovesTheCurrentRecordAtOnce_data() { kinds(); }
    void deleteRemovesTheCurrentRecordAtOnce()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        addStoredRecord(k, 5, QDate(2024, 1, 10));
        // Two records are stored so that deleting one can be told from emptying the list.
        addStoredRecord(k, 5, QDate(2024, 1, 11));
        clickEmployee(0);
        QVERIFY(button(k.remove));
        QTest::mouseClick(button(k.remove), Qt::LeftButton);
        QCOMPARE(records(k).recordCount(), 1);
        // No pending change means the deletion has already been written, with no separate save
        // step.
        QCOMPARE(records(k).pendingCount(), 0);
        QCOMPARE(storedRows(k).size(), 1);

        // With no record for the chosen employee, delete touches nothing.
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 6);
        // Row 1 is the employee just added, who has no records; the one left over belongs to
        // employee 5.
        clickEmployee(1);
        QCOMPARE(records(k).recordCount(), 0);
        QTest::mouseClick(button(k.remove), Qt::LeftButton);
        QCOMPARE(storedRows(k).size(), 1);
    }

    void recordOfOtherEmployeeStaysHiddenUntilChosen_data() { kinds(); }
    void recordOfOtherEmployeeStaysHiddenUntilChosen()
    {
        QFETCH(QString, kind);
        const Kind k = kindNamed(kind);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 1);
        addStoredEmployee(QStringLiteral("Kowalski Jan"), 2);
        // Lists the records of employee 2, the second row. The key press below then makes employee
        // 1 current while the lists still show employee 2.
        clickEmployee(1);
        // Moving in the list with the keyboard changes the employee but not the lists.
        auto *grid = m_office->page.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(fdb().adprac.fieldValue("id").toInt(), 1);

        answerNextModal(QStringLiteral("AdvGlowButton1"));
        QTest::mouseClick(button(k.add), Qt::LeftButton);
        // The new record belongs to employee 1, so it is missing from the list of employee 2 until
        // the click on row 0 reloads it.
        QCOMPARE(records(k).recordCount(), 0);
        clickEmployee(0);
        QCOMPARE(records(k).recordCount(), 1);
        QCOMPARE(records(k).fieldValue(k.link).toInt(), 1);
    }

    void typedTextRoundTripsThroughTheFile_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("column");
        QTest::newRow("lateness") << "AdvGlowButton20" << "OPIS";
        QTest::newRow("sick leave") << "AdvGlowButton23" << "ILEDNI";
    }

    void typedTextRoundTripsThroughTheFile()
    {
        QFETCH(QString, open);
        QFETCH(QString, column);
        addStoredEmployee(QStringLiteral("Nowak Anna"), 5);
        QVERIFY(button(open));
        // Polish letters, typographic quotes, a semicolon and both kinds of straight quotes would
        // expose a lossy encoding or text pasted unescaped into SQL.
        const QString head = QStringLiteral("Spóźnił się, bo „źle” ustawił budzik; 'cytat' i \"cudzysłów\" ");
        // The head has 60 characters, so 360 are typed and 255 should survive: the head and 195 of
        // the repeated letter. That letter takes two bytes in UTF-8, so a limit counted in bytes
        // would cut sooner.
        const QString typed = head + QString(300, QChar(u'ż'));
        answerNextModal(QStringLiteral("AdvGlowButton1"), [&typed](QWidget *modal) {
            if (auto *edit = modal->findChild<DBEdit *>(QStringLiteral("DBEdit1"))) {
                edit->setFocus();
                testutil::typeText(edit, typed);
            }
        });
        QTest::mouseClick(button(open), Qt::LeftButton);

        m_office = std::make_unique<Office>(m_dir->path());
        // Fetched only after the Office was replaced, so the value comes from the file and not
        // from the dataset that took the typing.
        Dataset &d = open == QLatin1String("AdvGlowButton20") ? fdb().adspoz : fdb().adl4;
        QCOMPARE(d.recordCount(), 1);
        // The field holds up to 255 characters.
        QCOMPARE(d.fieldValue(column).toString(), typed.left(255));
    }
};

QTEST_MAIN(TestRecords)
#include "test_records.moc"
