// Reminders of expiring OC, AC, NW and vignette policies.
#include "registers/expiryreminders.h"
#include "registers/expirywindow.h"
#include "registers/tdauta.h"
#include "registers/vehiclespage.h"
#include "tests/common/listtesting.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Passed to the code under test in place of the real date, so results don't change with the day
// the tests run. The limits come out as day(-5) = 2026-03-05 and day(29) = 2026-04-08.
const QDate today(2026, 3, 10);

QString day(int offset) { return today.addDays(offset).toString(Qt::ISODate); }

}

// init() stores the same small fleet for each case, and four reminders are due from it: Fiat OC,
// Żuk OC, Opel NW and Opel OC, in that order. The row numbers and counts in the tests rest on this
// list, so a policy added to init() can shift them all.
class TestExpiry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(QSettings().fileName()); // no list layout from an earlier case
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<TempFdb>(m_dir->path());
        Connection &c = m_db->fdb.aDConnection4;
        c.exec(QStringLiteral("INSERT INTO auta (id, MARKA, NRREJ) VALUES (1, 'Fiat', 'WX 1'), (2, 'Opel', 'WX 2'),"
                              " (3, 'Żuk', 'WX 3'), (4, 'Star', 'WX 4')"));
        // Fiat: OC expired; an old AC renewed by a long one.
        addPolicy("oc", "WAZNADO", 1, day(-5));
        // Only the latest date of each kind counts for a vehicle: the AC that ended 100 days ago
        // is outdone by the one running 200 more, so Fiat gets no AC reminder.
        addPolicy("ac", "WAZNA", 1, day(-100));
        addPolicy("ac", "WAZNA", 1, day(200));
        // Opel: NW in 10 days, OC in 29, a vignette in exactly 30 (not yet).
        addPolicy("nw", "WAZNA", 2, day(10));
        // The last day inside the limit; the vignette on the next line falls just outside it.
        addPolicy("oc", "WAZNADO", 2, day(29));
        addPolicy("wineta", "WAZNA", 2, day(30));
        // Żuk: OC ends today, behind a policy whose date is some text; a vignette without a date.
        addPolicy("oc", "WAZNADO", 3, day(0));
        // Stored after the valid policy, so code that simply took the last row would lose the
        // reminder ending today.
        addPolicy("oc", "WAZNADO", 3, QStringLiteral("bezterminowo"));
        addPolicy("wineta", "WAZNA", 3, QVariant());
        // Policies of no stored vehicle.
        addPolicy("oc", "WAZNADO", 99, day(-1));
        // Neither the unknown vehicle 99 nor a NULL vehicle matches a row in auta, so these
        // expired policies must not be listed.
        addPolicy("nw", "WAZNA", QVariant(), day(-1));
        // The rows went in through the connection, past the datasets, which have to read them
        // again.
        reopen();
    }
    void cleanup()
    {
        // The database is released before its folder is deleted.
        m_db.reset();
        m_dir.reset();
    }

    void listsDuePoliciesSoonestFirst_data()
    {
        QTest::addColumn<qint64>("idFactor");
        QTest::newRow("ids from the counter") << qint64(1);
        // With this factor vehicles 3 and 4 get ids 3000000021 and 4000000028, beyond a signed
        // 32-bit integer, so an id cut to int would lose its vehicle.
        QTest::newRow("ids far apart") << qint64(1000000007);
    }

    void listsDuePoliciesSoonestFirst()
    {
        QFETCH(qint64, idFactor);
        if (idFactor != 1) {
            Connection &c = m_db->fdb.aDConnection4;
            // Vehicles and policies are multiplied by the same factor, which keeps their links; a
            // NULL vehicle stays NULL and 99 still matches nobody.
            c.exec(QStringLiteral("UPDATE auta SET id = id * ?"), {idFactor});
            for (const char *table : {"oc", "ac", "nw", "wineta"})
                c.exec(QStringLiteral("UPDATE %1 SET IDAUTA = IDAUTA * ?").arg(QLatin1String(table)), {idFactor});
            reopen();
        }
        QStringList rows;
        for (const expiryreminders::Reminder &r : expiryreminders::due(m_db->fdb, today))
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(r.make, r.registration, r.kind,
                                                          r.validUntil.toString(Qt::ISODate),
                                                          expiryreminders::daysLeftText(r.daysLeft));
        // Sorted by days left, not by vehicle, so Opel's two policies come after Żuk's. A policy
        // ending today shows 0 and only an earlier one "po terminie".
        QCOMPARE(rows, (QStringList{"Fiat WX 1 OC " + day(-5) + " po terminie", "Żuk WX 3 OC " + day(0) + " 0",
                                    "Opel WX 2 NW " + day(10) + " 10", "Opel WX 2 OC " + day(29) + " 29"}));
    }

    void keepsUpWithEveryChangeOfThePolicies()
    {
        // Gives the days left on Opel's OC, or 1000 when it has no reminder, a number no due
        // policy can reach.
        auto opelOc = [&] {
            for (const expiryreminders::Reminder &r : expiryreminders::due(m_db->fdb, today))
                if (r.vehicleId == 2 && r.kind == QLatin1String("OC"))
                    return r.daysLeft;
            return 1000;
        };
        QCOMPARE(opelOc(), 29);
        // Renewed through the policies grid, as the user does it.
        Dataset &oc = m_db->fdb.adoc;
        // Opel now has OC policies ending in 29 and 400 days. The later one counts, so the
        // reminder goes.
        oc.insert();
        oc.setFieldValue(QStringLiteral("IDAUTA"), 2);
        oc.setFieldValue(QStringLiteral("WAZNADO"), today.addDays(400));
        oc.applyUpdates(-1);
        QCOMPARE(opelOc(), 1000);
        // The new policy's date corrected to an earlier one, back again, then the policy deleted.
        oc.edit();
        // The dataset still stands on the inserted policy. With 20 and 29 days the older policy is
        // the later one, so the answer is 29 and not 20.
        oc.setFieldValue(QStringLiteral("WAZNADO"), today.addDays(20));
        oc.applyUpdates(-1);
        QCOMPARE(opelOc(), 29);
        oc.edit();
        oc.setFieldValue(QStringLiteral("WAZNADO"), today.addDays(400));
        oc.applyUpdates(-1);
        QCOMPARE(opelOc(), 1000);
        // Deletes the 400-day policy, which is still the current row, and the 29-day one counts
        // again.
        oc.deleteRow();
        oc.applyUpdates(-1);
        QCOMPARE(opelOc(), 29);
        // A policy moved to another vehicle leaves the first one.
        for (int row = 0; row < oc.recordCount(); ++row) {
            // fieldValue() and edit() work on the current row, so each policy has to be made
            // current first.
            oc.setRecNo(row);
            if (oc.fieldValue(QStringLiteral("IDAUTA")).toLongLong() == 2) {
                oc.edit();
                oc.setFieldValue(QStringLiteral("IDAUTA"), 4);
            }
        }
        oc.applyUpdates(-1);
        QCOMPARE(opelOc(), 1000);
        // Still four: the OC with 29 days is now Star's reminder instead of Opel's, while Opel
        // keeps its NW.
        QCOMPARE(int(expiryreminders::due(m_db->fdb, today).size()), 4);
    }

    void nothingDueOnAnEmptyFleet()
    {
        // The policies stay in their tables, so this also shows that without vehicles they remind
        // of nothing.
        m_db->fdb.aDConnection4.exec(QStringLiteral("DELETE FROM auta"));
        reopen();
        QVERIFY(expiryreminders::due(m_db->fdb, today).empty());
        QVERIFY(!ExpiryWindow::showIfDue(m_db->fdb, {}, nullptr, today));
    }

    void showsAtMostOnceADay()
    {
        Tfdb &fdb = m_db->fdb;
        // Lists the tables and other objects in the vehicles file, leaving out SQLite's own. The
        // names are sorted because group_concat() promises no order.
        auto schema = [&] {
            QStringList objects = m_db->vehiclesFile(QStringLiteral(
                "SELECT group_concat(type || ' ' || name, ',') FROM sqlite_master WHERE name NOT LIKE 'sqlite%'"))
                                      .toString().split(u',');
            objects.sort();
            return objects;
        };
        // Taken before the first check, so the new table is counted as an addition and any other
        // change to the file's structure fails.
        QStringList expected = schema() << QStringLiteral("table przypomnienia");
        expected.sort();
        // The test never closes this window, so the unique_ptr alone deletes it.
        std::unique_ptr<ExpiryWindow> first(ExpiryWindow::showIfDue(fdb, {}, nullptr, today));
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->windowTitle(), QStringLiteral("Kończące się ubezpieczenia i winiety"));
        QCOMPARE(first->List->rowCount(), 4);
        QCOMPARE(first->List->item(0, 4)->text(), QStringLiteral("po terminie"));
        QCOMPARE(first->List->item(0, 3)->text(), today.addDays(-5).toString(QStringLiteral("dd.MM.yyyy")));
        for (int c = 0; c < 5; ++c)
            QVERIFY(!first->List->horizontalHeaderItem(c)->text().isEmpty());
        for (QWidget *w : {static_cast<QWidget *>(first->List), static_cast<QWidget *>(first->Pokaz),
                           static_cast<QWidget *>(first->Zamknij)})
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));

        // The policies are as due as before; only the day noted by the first call holds the window
        // back.
        QVERIFY(!ExpiryWindow::showIfDue(fdb, {}, nullptr, today));
        // The day is kept in the vehicles file itself, in the one table the check adds to it.
        QCOMPARE(m_db->vehiclesFile(QStringLiteral("SELECT dzien FROM przypomnienia")).toString(), day(0));
        QCOMPARE(schema(), expected);
        // The next day differs from the noted one, so the window shows again.
        std::unique_ptr<ExpiryWindow> next(ExpiryWindow::showIfDue(fdb, {}, nullptr, today.addDays(1)));
        QVERIFY(next);
    }

    void zamknijCloses()
    {
        auto *window = ExpiryWindow::showIfDue(m_db->fdb, {}, nullptr, today);
        QVERIFY(window);
        // The window deletes itself, so only a QPointer, which turns null at that moment, can be
        // asked about it afterwards.
        QPointer<ExpiryWindow> alive(window);
        QTest::mouseClick(window->Zamknij, Qt::LeftButton);
        // Deletion on close waits for the event loop, so the check is repeated instead of made
        // once.
        QTRY_VERIFY(!alive); // deleted on close
    }

    void pokazOpensThePoliciesPageAndReadsTheListAgain()
    {
        Tdauta dauta(m_db->fdb);
        VehiclesPage page(m_db->fdb, dauta);
        ExpiryWindow window(m_db->fdb,
                            [&](qint64 id) { page.editVehiclePolicies(id); }, today);
        // This window lives on the stack; deleting it on close would free memory that was never
        // allocated on the heap.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // Rows 0 and 1 are Fiat and Żuk, so the vehicle opened must come from the chosen row and
        // not from the first.
        window.List->selectRow(2); // Opel NW

        qint64 shownVehicle = 0;
        QString shownPage;
        testutil::onNextModal([&](QWidget *modal) {
            auto *pager = modal->findChild<QTabWidget *>(QStringLiteral("AdvOfficePager1"));
            if (pager)
                shownPage = pager->tabText(pager->currentIndex());
            // Read while the page's dialog is open, when the current vehicle is the one being
            // edited.
            shownVehicle = m_db->fdb.adauta.fieldValue(QStringLiteral("id")).toLongLong();
            // The user renews the NW meanwhile.
            Dataset &nw = m_db->fdb.adnw;
            nw.insert();
            nw.setFieldValue(QStringLiteral("IDAUTA"), 2);
            nw.setFieldValue(QStringLiteral("WAZNA"), today.addDays(365));
            // Written before the dialog is cancelled, so the renewal doesn't depend on how the
            // dialog ends.
            nw.applyUpdates(-1);
            if (auto *cancel = modal->findChild<QPushButton *>(QStringLiteral("AdvGlowButton26")))
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                modal->close();
        });
        QTest::mouseClick(window.Pokaz, Qt::LeftButton);

        QCOMPARE(shownVehicle, qint64(2));
        QCOMPARE(shownPage, QStringLiteral("Ubezpieczenia/Winiety"));
        // The policy lists still show the Opel's alone; the others' policies count all the same.
        QVERIFY(m_db->fdb.adoc.filtered());
        // Opel's NW now runs 365 days and drops out, leaving three of the four. Counting only the
        // policies that pass the filter would lose Fiat's and Żuk's too.
        QCOMPARE(window.List->rowCount(), 3);
        QVERIFY(window.isVisible());
    }

    void pokazOnAVehicleDeletedMeanwhileSaysSo()
    {
        Tdauta dauta(m_db->fdb);
        VehiclesPage page(m_db->fdb, dauta);
        ExpiryWindow window(m_db->fdb,
                            [&](qint64 id) { page.editVehiclePolicies(id); }, today);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // The window was filled before this deletion, so its first row still names the Fiat.
        m_db->fdb.adauta.first(); // Fiat, the first row of the list
        m_db->fdb.adauta.deleteRow();
        m_db->fdb.adauta.applyUpdates(-1);

        QString message;
        testutil::acceptNextMessageBox(&message);
        QTest::mouseClick(window.Pokaz, Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Tego pojazdu nie ma już na liście."));
        // After the message the list is read again: Fiat is gone and Żuk moves up to the first
        // row.
        QCOMPARE(window.List->item(0, 0)->text(), QStringLiteral("Żuk"));
    }

    // The titles sort the list, by value where the text is a date or a count
    // of days; the row picked stays picked, and "Pokaż" opens its vehicle.
    void titlesSortTheListAndThePickStays()
    {
        // Declared before the window, whose callback writes to it, so it outlives the window.
        QList<qint64> opened;
        auto window = std::make_unique<ExpiryWindow>(m_db->fdb, [&](qint64 id) { opened << id; }, today);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTableWidget *list = window->List;
        const auto clickTitle = [&](int column) { listtesting::clickTitle(list->horizontalHeader(), column); };
        const auto shown = [&](int column) { return listtesting::columnTexts(list->model(), column); };
        QCOMPARE(shown(0), (QStringList{"Fiat", "Żuk", "Opel", "Opel"}));
        list->selectRow(1); // Żuk

        clickTitle(0);
        QCOMPARE(shown(0), (QStringList{"Fiat", "Opel", "Opel", "Żuk"}));
        // Żuk moved from row 1 to row 3, and the current row went along with it.
        QCOMPARE(list->item(list->currentRow(), 0)->text(), QStringLiteral("Żuk"));
        QTest::mouseClick(window->Pokaz, Qt::LeftButton);
        QCOMPARE(opened, QList<qint64>{3});

        // The first click sorts upwards, the second downwards. Compared as text, "po terminie"
        // would come before "29"; by value it is the lowest and comes last.
        clickTitle(4);
        clickTitle(4);
        QCOMPARE(shown(4), (QStringList{"29", "10", "0", "po terminie"}));
        clickTitle(3);
        // The replacement turns 2026-03-05 into 05.03.2026, the form the list shows. Sorted as
        // text, 08.04.2026 would come second; as a date it comes last.
        QCOMPARE(shown(3), (QStringList{day(-5), day(0), day(10), day(29)}).replaceInStrings(
                               QRegularExpression(QStringLiteral("(\\d+)-(\\d+)-(\\d+)")), QStringLiteral("\\3.\\2.\\1")));
        // Read again after "Pokaż", still sorted.
        window->refresh();
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), 3);
        QCOMPARE(shown(0), (QStringList{"Fiat", "Żuk", "Opel", "Opel"}));

        QStringList commands;
        for (QAction *a : list->actions())
            commands << a->text();
        QCOMPARE(commands, QStringList{"Drukuj…"});

        // The next time the window opens, the list is sorted as it was left.
        clickTitle(1);
        // The first window is destroyed before the second is built, so the order can come only
        // from a saved layout.
        window.reset();
        window = std::make_unique<ExpiryWindow>(m_db->fdb, [](qint64) {}, today);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->List->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(window->List->item(0, 1)->text(), QStringLiteral("WX 1"));
        // Opel's WX 2 fills the two rows between, so the last row is the fourth.
        QCOMPARE(window->List->item(3, 1)->text(), QStringLiteral("WX 3"));
    }

private:
    // The datasets read the file as it is now.
    void reopen()
    {
        // An open dataset keeps the rows it has read; closing and opening it makes it query again.
        for (Dataset *d : {&m_db->fdb.adauta, &m_db->fdb.adoc, &m_db->fdb.adac, &m_db->fdb.adnw, &m_db->fdb.adwin}) {
            d->close();
            d->open();
        }
    }

    void addPolicy(const char *table, const char *column, const QVariant &vehicle, const QVariant &validUntil)
    {
        // SQL can't bind table and column names, so they are put into the text, while the values
        // are bound. The end date is in WAZNADO for oc and in WAZNA for the other three tables,
        // hence the `column` argument.
        m_db->fdb.aDConnection4.exec(QStringLiteral("INSERT INTO %1 (IDAUTA, %2) VALUES (?, ?)")
                                         .arg(QLatin1String(table), QLatin1String(column)),
                                     {vehicle, validUntil});
    }

    // Declared before m_db, so even without cleanup() the folder would be destroyed after the
    // database.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
};

QTEST_MAIN(TestExpiry)
#include "test_expiry.moc"
