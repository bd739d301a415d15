// Taking back a vehicle deleted with "Usuń ": "Cofnij" on the line beside the
// command bar, or Ctrl+Z, restores it and its policies as they were.
#include "data/connection.h"
#include "dataviews/dbgrid.h"
#include "registers/expiryreminders.h"
#include "registers/tdauta.h"
#include "registers/undobar.h"
#include "registers/vehiclespage.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using testutil::child;

namespace {

// The vehicle table comes first, then the four policy tables. dumpAll() walks this list, so a
// table missing from it would be missing from each before-and-after comparison too.
const QStringList tables{QStringLiteral("auta"), QStringLiteral("oc"), QStringLiteral("ac"), QStringLiteral("nw"),
                         QStringLiteral("wineta")};

// Every row of a table with its place and its values as the file types them.
QString dump(Connection &c, const QString &table)
{
    // Each column is wrapped in SQLite's quote(), which keeps the number 1500 apart from the text
    // '1500' and NULL apart from ''. It also turns NULL into the word NULL; a bare NULL joined
    // with || would make the whole line NULL, and group_concat would drop the row unnoticed.
    QStringList values;
    for (const QString &column : c.columnNames(table))
        values << QStringLiteral("quote(%1)").arg(column);
    // Both placeholders are filled in one arg() call, so nothing inside the column list can be
    // mistaken for %2. An empty table gives NULL here, which becomes an empty string.
    return c.scalar(QStringLiteral("SELECT group_concat(line, char(10)) FROM (SELECT rowid || ' ' || %1 AS line "
                                   "FROM %2 ORDER BY rowid)")
                        .arg(values.join(QStringLiteral(" || ' ' || ")), table))
        .toString();
}

} // namespace

// Each test starts from the same five policies and three vehicles, deletes through the page's own
// button, and then judges the result mainly by SQL on the file, not by what the page shows.
class TestVehicleUndo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and once more for each
    // row of a _data table, so no undo offer or changed row carries over to the next case.
    void init();
    void cleanup();

    void takingBackRestoresTheVehicleAndItsPolicies_data();
    void takingBackRestoresTheVehicleAndItsPolicies();
    void offerLastsUntilTheNextWrite_data();
    void offerLastsUntilTheNextWrite();
    void offerEndsWhenItsTimeIsUp();
    void refusedRestoreIsReportedAndCanBeTriedAgain();
    void rowsTheDeleteLeftInTheFileAreNotDoubled();

private:
    QString dumpAll();
    void deleteVehicle(qint64 id);
    int remindersFor(qint64 id);
    // Looked up in the page on each call, so it is valid only between init() and cleanup().
    UndoBar *bar() { return child<UndoBar>(m_page.get(), QStringLiteral("UndoBar")); }
    void click(QWidget *parent, const QString &name)
    {
        QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
    std::unique_ptr<Tdauta> m_dauta;
    std::unique_ptr<VehiclesPage> m_page;
    // The file's contents as init() left them, taken before the page exists; a full restore must
    // match this text exactly.
    QString m_before;
};

void TestVehicleUndo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<TempFdb>(m_dir->path());
    Connection &c = m_db->fdb.aDConnection4;
    // Five days ahead is near enough for a policy to be counted as due, whatever day the test runs
    // on.
    const QString soon = QDate::currentDate().addDays(5).toString(Qt::ISODate);
    // Vehicle 7 stands between two others, with one policy of each kind (two OC);
    // vehicle 8 has a policy of its own. A gap in the policies' places shows
    // that the places come back too.
    c.exec(QStringLiteral("INSERT INTO auta (id, MARKA, NRREJ, DATAREJ, UWAGI, PRZEBIEG) VALUES"
                          " (3, 'Opel', 'WX 3', NULL, NULL, NULL),"
                          " (7, 'Fiat', 'WX 7', '2019-03-07', 'Łódź, „zimowe” opony', '120000'),"
                          " (8, 'Żuk', NULL, NULL, NULL, NULL)"));
    c.exec(QStringLiteral("INSERT INTO oc (rowid, WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, IDAUTA) VALUES"
                          " (4, ?, 'Warta', 'OC-7', '812,50', 7), (9, '2020-01-01', 'PZU', 'OC-7 stara', NULL, 7),"
                          " (12, ?, 'Ergo', 'OC-8', NULL, 8)"),
           {soon, soon});
    // The values differ in kind on purpose: a number here, '812,50' with a decimal comma in oc,
    // empty text in nw and NULLs elsewhere. A restore that converted any of them would change the
    // dump.
    c.exec(QStringLiteral("INSERT INTO ac (WAZNA, UBEZP, NR, WART, IDAUTA) VALUES (?, 'Allianz', 'AC-7', 1500, 7)"),
           {soon});
    c.exec(QStringLiteral("INSERT INTO nw (WAZNA, UBEZP, NRPOLISY, WARTOSC, IDAUTA)"
                          " VALUES (?, 'Uniqa', 'NW-7', '', 7)"),
           {soon});
    c.exec(QStringLiteral("INSERT INTO wineta (WAZNA, UBEZP, NRPOLISY, IDAUTA) VALUES (?, 'ASFINAG', 'W-7', 7)"),
           {soon});
    Tfdb &fdb = m_db->fdb;
    // The rows were written straight through the connection, so the datasets have to be read again
    // before the page is built on them.
    for (Dataset *d : {&fdb.adauta, &fdb.adoc, &fdb.adac, &fdb.adnw, &fdb.adwin})
        d->reopen();
    m_before = dumpAll();

    m_dauta = std::make_unique<Tdauta>(fdb);
    m_page = std::make_unique<VehiclesPage>(fdb, *m_dauta);
    m_page->resize(900, 400);
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    // Ctrl+Z is sent as a key press to the page, and shortcuts need an active window to be
    // matched.
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
}

void TestVehicleUndo::cleanup()
{
    // Taken down in the reverse order of creation: the page uses m_dauta and the database, m_dauta
    // uses the database, and the database lives in the temporary directory.
    m_page.reset();
    m_dauta.reset();
    m_db.reset();
    m_dir.reset();
}

QString TestVehicleUndo::dumpAll()
{
    QStringList all;
    for (const QString &table : tables)
        all << table + QLatin1Char('\n') + dump(m_db->fdb.aDConnection4, table);
    return all.join(QLatin1Char('\n'));
}

// Presses the delete button for the vehicle with this id, after making it the current record. If
// the id is not on the list, QCOMPARE fails and leaves before the click, so another vehicle is not
// deleted by mistake; the calling test still runs on.
void TestVehicleUndo::deleteVehicle(qint64 id)
{
    Dataset &auta = m_db->fdb.adauta;
    for (int row = 0; row < auta.recordCount(); ++row)
        if (auta.value(row, auta.fieldIndex(QStringLiteral("id"))).toLongLong() == id)
            auta.setRecNo(row);
    QCOMPARE(auta.fieldValue(QStringLiteral("id")).toLongLong(), id);
    click(m_page.get(), QStringLiteral("AdvGlowButton41"));
}

// Counts the reminders computed for today that belong to one vehicle; each match adds 1.
int TestVehicleUndo::remindersFor(qint64 id)
{
    int count = 0;
    for (const expiryreminders::Reminder &r : expiryreminders::due(m_db->fdb, QDate::currentDate()))
        count += r.vehicleId == id;
    return count;
}

void TestVehicleUndo::takingBackRestoresTheVehicleAndItsPolicies_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Cofnij") << false;
    QTest::newRow("Ctrl+Z") << true;
}

void TestVehicleUndo::takingBackRestoresTheVehicleAndItsPolicies()
{
    QFETCH(bool, byKey);
    Connection &c = m_db->fdb.aDConnection4;
    // Vehicle 7 has five policies, but only four carry the near date; the fifth ended on
    // 2020-01-01.
    QCOMPARE(remindersFor(7), 4);

    deleteVehicle(7);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM auta WHERE id=7")).toInt(), 0);
    // Only oc is filtered by vehicle, because vehicle 8 has a policy there. The rows in the other
    // three tables all belong to vehicle 7, so those tables must be empty.
    QCOMPARE(c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM oc WHERE IDAUTA=7) + (SELECT count(*) FROM ac) + "
                                     "(SELECT count(*) FROM nw) + (SELECT count(*) FROM wineta)"))
                 .toInt(),
             0);
    QCOMPARE(remindersFor(7), 0);
    QVERIFY(bar()->isVisible());
    // The 5 is two OC, one AC, one NW and one wineta.
    QCOMPARE(child<QLabel>(bar(), QStringLiteral("UndoText"))->text(),
             QStringLiteral("Usunięto pojazd Fiat WX 7 razem z ubezpieczeniami i winietami (5)."));

    if (byKey)
        QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier);
    else
        click(bar(), QStringLiteral("Cofnij"));

    // The file holds every row again, in its place, with every value as it was.
    QCOMPARE(dumpAll(), m_before);
    QVERIFY(!bar()->isVisible());
    // The list shows the vehicle where it stood, as the current row; the
    // reminders count its policies again.
    auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid6"));
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("Fiat"));
    // Record numbers count from 0, so 1 is the middle place, between Opel and Żuk.
    QCOMPARE(m_db->fdb.adauta.recNo(), 1);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(remindersFor(7), 4);
    // Nothing is left to take back, and nothing was copied into the file.
    QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dumpAll(), m_before);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'cofnij%'")).toInt(), 0);
    // SQLite lists temporary tables in a schema table of their own, which the query above does not
    // see. It belongs to the connection, so it has to be asked through this same one.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.sqlite_master")).toInt(), 0);
}

void TestVehicleUndo::offerLastsUntilTheNextWrite_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("offerStays");
    QTest::newRow("Dodaj, Ok") << "add" << false;
    QTest::newRow("Edytuj, a change, Ok") << "edit" << false;
    QTest::newRow("Edytuj, Ok without a change") << "look" << true;
    QTest::newRow("Edytuj, Anuluj") << "cancel" << true;
    // An offer is still there after this step, but it is the one for vehicle 8, not for vehicle 7.
    QTest::newRow("Usuń of another vehicle") << "delete" << true;
}

void TestVehicleUndo::offerLastsUntilTheNextWrite()
{
    QFETCH(QString, next);
    QFETCH(bool, offerStays);
    deleteVehicle(7);
    QVERIFY(bar()->offered());

    if (next == QLatin1String("delete")) {
        deleteVehicle(8);
    } else {
        // The handler has to be in place before the click below opens the dialog.
        testutil::onNextModal([&](QWidget *dauta) {
            if (next == QLatin1String("edit")) {
                auto *make = child<QLineEdit>(dauta, QStringLiteral("MARKA"));
                make->setFocus();
                testutil::typeText(make, QStringLiteral(" Astra"));
            }
            // Only "cancel" presses the other button. "look" therefore presses Ok with nothing
            // typed, and "add" does so on a new vehicle.
            click(dauta, next == QLatin1String("cancel") ? QStringLiteral("AdvGlowButton26")
                                                         : QStringLiteral("AdvGlowButton25"));
        });
        click(m_page.get(), next == QLatin1String("add") ? QStringLiteral("AdvGlowButton40")
                                                          : QStringLiteral("AdvGlowButton42"));
    }
    QCOMPARE(bar()->offered(), offerStays);

    // The dialog has gone; the keys go to the page's window again.
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier);
    Connection &c = m_db->fdb.aDConnection4;
    const int seven = c.scalar(QStringLiteral("SELECT count(*) FROM auta WHERE id=7")).toInt();
    if (next == QLatin1String("delete")) {
        // The second delete made the first one final: Ctrl+Z brought back the second.
        QCOMPARE(seven, 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM auta WHERE id=8")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT NRPOLISY FROM oc WHERE IDAUTA=8")).toString(),
                 QStringLiteral("OC-8"));
    } else {
        // Where the offer has ended, Ctrl+Z must do nothing and vehicle 7 stays deleted.
        QCOMPARE(seven, offerStays ? 1 : 0);
    }
}

void TestVehicleUndo::offerEndsWhenItsTimeIsUp()
{
    // The default is checked before 150 replaces it. The shorter time is set before the delete
    // that starts the offer, and ends well within the five seconds QTRY_VERIFY waits by default.
    QVERIFY(bar()->timeout() >= 5000);
    bar()->setTimeout(150);
    deleteVehicle(7);
    QVERIFY(bar()->isVisible());
    QTRY_VERIFY(!bar()->isVisible());

    QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier);
    Connection &c = m_db->fdb.aDConnection4;
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM auta WHERE id=7")).toInt(), 0);
    // Once the offer has run out, no temporary table may remain on the connection.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM temp.sqlite_master")).toInt(), 0);
}

void TestVehicleUndo::refusedRestoreIsReportedAndCanBeTriedAgain()
{
    Connection &c = m_db->fdb.aDConnection4;
    deleteVehicle(7);
    // The file takes the vehicle back but refuses its NW policy: nothing comes back.
    c.exec(QStringLiteral("CREATE TRIGGER keep_out BEFORE INSERT ON nw BEGIN "
                          "SELECT RAISE(ABORT, 'polisa zablokowana'); END"));
    QString shown;
    // Set up before the click, so that the message box is answered and its text kept in shown.
    testutil::acceptNextMessageBox(&shown);
    click(bar(), QStringLiteral("Cofnij"));

    QVERIFY2(shown.startsWith(QStringLiteral("Pojazd nie został przywrócony.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("polisa zablokowana")), qPrintable(shown));
    // RAISE(ABORT) by itself undoes only the INSERT that failed, not earlier ones in the same
    // transaction. Finding neither the vehicle nor its OC rows shows that the restore is undone as
    // a whole.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM auta WHERE id=7")).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM oc WHERE IDAUTA=7")).toInt(), 0);
    QCOMPARE(m_db->fdb.adauta.recordCount(), 2);
    QVERIFY(bar()->isVisible());

    c.exec(QStringLiteral("DROP TRIGGER keep_out"));
    click(bar(), QStringLiteral("Cofnij"));
    // The refused attempt must not use up the deleted rows: the second one still brings back all
    // of them, with the same places and values.
    QCOMPARE(dumpAll(), m_before);
    QVERIFY(!bar()->isVisible());
}

void TestVehicleUndo::rowsTheDeleteLeftInTheFileAreNotDoubled()
{
    // Another program adds a policy for vehicle 7 that the lists never read,
    // and a second vehicle numbered 7 after the one on the list.
    Connection &c = m_db->fdb.aDConnection4;
    // The lists are not reopened after this, so the page knows nothing of either row. The new
    // policy gets rowid 13, one past the highest in oc.
    c.exec(QStringLiteral("INSERT INTO oc (IDAUTA, NRPOLISY) VALUES (7, 'spoza programu');"
                          "INSERT INTO auta (id, MARKA) VALUES (7, 'Star')"));
    // m_before lacks the two added rows, so this test needs a snapshot of its own.
    const QString withOutsiders = dumpAll();
    deleteVehicle(7);
    // Two rows had id 7, and only the Fiat from the list is gone; the id alone does not decide
    // what is deleted.
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(MARKA) FROM auta WHERE id=7")).toString(),
             QStringLiteral("Star"));

    click(bar(), QStringLiteral("Cofnij"));
    // A second copy of Star or of the outside policy would add a line to the dump and fail here.
    QCOMPARE(dumpAll(), withOutsiders);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestVehicleUndo)
#include "test_vehicleundo.moc"
