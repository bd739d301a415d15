/*
 * Tests the vehicle list and the vehicle dialog, with its policy lists, against a temporary
 * database. The page and the dialog share one fdb, so each test can act through the widgets and
 * then check either the datasets or the result of an SQL query from vehiclesFile(). Dialogs are
 * modal: a callback is registered with onNextModal() first, the click that opens the dialog then
 * blocks, and the callback fills in the dialog and closes it. The later tests sort the grids and
 * check that marks, edits and deletions follow the record and not its position on screen.
 */
#include "dataviews/boundcontrols.h"
#include "dataviews/datecelldelegate.h"
#include "dataviews/dbgrid.h"
#include "registers/policydelegate.h"
#include "registers/tdauta.h"
#include "registers/vehiclespage.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using testutil::child;

namespace {

// When the button opens a modal dialog, this returns only after that dialog is closed.
void click(QWidget *parent, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}

// Text is added to what the field already holds, not put in its place: typing " 126p" into "Fiat"
// leaves "Fiat 126p".
void typeInto(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, name);
    edit->setFocus();
    testutil::typeText(edit, text);
}

// Both buttons belong to the vehicle dialog, so they are looked up in the widget passed to the
// callback and not in the page.
const QString ok = QStringLiteral("AdvGlowButton25");
const QString cancel = QStringLiteral("AdvGlowButton26");

} // namespace

class TestVehicles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(QSettings().fileName()); // no list layout from an earlier case
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<TempFdb>(m_dir->path());
        m_dauta = std::make_unique<Tdauta>(m_db->fdb);
        // The page keeps working with the dialog created just before it, so cleanup() takes them
        // down in the opposite order.
        m_page = std::make_unique<VehiclesPage>(m_db->fdb, *m_dauta);
        m_page->resize(800, 400);
        m_page->show();
    }
    void cleanup()
    {
        // Users go before what they use: the page, the dialog, the database, and last the folder
        // with its files.
        m_page.reset();
        m_dauta.reset();
        m_db.reset();
        m_dir.reset();
    }

    void emptyAddStoresOnlyTheId()
    {
        addVehicle([](QWidget *dauta) { click(dauta, ok); });

        QCOMPARE(m_db->vehiclesFile("select count(*) from auta").toInt(), 1);
        // Untouched fields have to be stored as NULL. An empty string would look the same in the
        // dialog but fail this query.
        QCOMPARE(m_db->vehiclesFile("select count(*) from auta where id=1 and NRREJ is null and MARKA is null"
                                    " and DATAREJ is null and UWAGI is null and PRZEBIEG is null and TYP is null")
                     .toInt(),
                 1);
    }

    void idsAreConsecutiveAndAnAbandonedAddHandsItsIdOn()
    {
        QList<int> ids;
        // Builds a dialog callback that ends with the given button. The button name is captured by
        // value because the parameter is gone once note() returns; ids is captured by reference so
        // the callbacks add to one list.
        auto note = [&](const QString &button) {
            return [&, button](QWidget *dauta) {
                // Read while the dialog is still open, which shows that the id is assigned when
                // the add begins and not when it is accepted.
                ids << m_db->fdb.adauta.fieldValue(QStringLiteral("id")).toInt();
                typeInto(dauta, QStringLiteral("NRREJ"), QStringLiteral("WX %1").arg(ids.size()));
                click(dauta, button);
            };
        };
        addVehicle(note(ok));
        addVehicle(note(cancel));
        addVehicle(note(ok));

        // The first add keeps 1, the cancelled one had 2, and the third is given 2 again, so no
        // gap is left.
        QCOMPARE(ids, (QList<int>{1, 2, 2}));
        // The inner select orders the ids first, as group_concat by itself promises no order.
        QCOMPARE(m_db->vehiclesFile("select group_concat(id) from (select id from auta order by id)").toString(),
                 QStringLiteral("1,2"));
        // With ids 1 and 2 in use, the counter must hand out 3 next.
        QCOMPARE(idcounter::take(m_db->fdb.adid), 3);
    }

    void textRoundTripsThroughTheFile()
    {
        // Mixes Polish letters with both kinds of quotes, to catch lost characters and faulty
        // quoting.
        const QString plate = QStringLiteral("ŁÓDŹ 'x' \"12\"");
        QString remarks;
        // Builds 300 lines, over 15,000 characters in all, so a length limit or lost line breaks
        // in the remarks would show.
        for (int i = 0; i < 300; ++i)
            remarks += QStringLiteral("Przegląd %1: wymienić świece, „opony” 'zimowe' \"już\"\n").arg(i);

        addVehicle([&](QWidget *dauta) {
            typeInto(dauta, QStringLiteral("NRREJ"), plate);
            typeInto(dauta, QStringLiteral("TYP"), QStringLiteral("Ciężarowy"));
            child<DBDateEdit>(dauta, QStringLiteral("DATAREJ"))->setDateAndStore(QDate(2019, 3, 7));
            child<QPlainTextEdit>(dauta, QStringLiteral("UWAGI"))->setPlainText(remarks);
            click(dauta, ok);
        });

        // A second Tfdb opened on the same folder has no share in the first one's memory, so the
        // values compared here were really written.
        Tfdb reopened;
        TempFdb::open(reopened, m_dir->path());
        QCOMPARE(reopened.adauta.fieldValue(QStringLiteral("NRREJ")).toString(), plate);
        QCOMPARE(reopened.adauta.fieldValue(QStringLiteral("TYP")).toString(), QStringLiteral("Ciężarowy"));
        QCOMPARE(reopened.adauta.fieldValue(QStringLiteral("DATAREJ")).toDate(), QDate(2019, 3, 7));
        QCOMPARE(reopened.adauta.fieldValue(QStringLiteral("UWAGI")).toString(), remarks);
    }

    void mileageIsListedButNeverEdited()
    {
        // The row is inserted behind the dataset's back, so the dataset is closed first and opened
        // again to load it.
        m_db->fdb.adauta.close();
        m_db->fdb.aDConnection4.exec(QStringLiteral("insert into auta (id, MARKA, PRZEBIEG) values (5, 'Fiat', '120000')"));
        m_db->fdb.adauta.open();
        auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid6"));
        QCOMPARE(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("PRZEBIEG"));
        QCOMPARE(grid->model()->index(0, 6).data().toString(), QStringLiteral("120000"));

        // Starts as true so that the check below also fails if the dialog never opens and the
        // callback does not run.
        bool mileageControl = true;
        testutil::onNextModal([&](QWidget *dauta) {
            mileageControl = dauta->findChild<QWidget *>(QStringLiteral("PRZEBIEG")) != nullptr;
            typeInto(dauta, QStringLiteral("MARKA"), QStringLiteral(" 126p"));
            click(dauta, ok);
        });
        click(m_page.get(), QStringLiteral("AdvGlowButton42"));

        QVERIFY(!mileageControl);
        // One query covers both halves: the make was changed through the dialog, and the mileage
        // came through the same save untouched.
        QCOMPARE(m_db->vehiclesFile("select MARKA || '/' || PRZEBIEG from auta").toString(),
                 QStringLiteral("Fiat 126p/120000"));
    }

    void editAndDeleteOnEmptyListAskForAVehicle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Edytuj") << QStringLiteral("AdvGlowButton42");
        QTest::newRow("Usuń") << QStringLiteral("AdvGlowButton41");
    }
    void editAndDeleteOnEmptyListAskForAVehicle()
    {
        QFETCH(QString, command);
        QString text;
        // Registered before the click, because the message box blocks until someone accepts it.
        testutil::acceptNextMessageBox(&text);
        click(m_page.get(), command);
        QCOMPARE(text, QStringLiteral("Wybierz pojazd"));
        QCOMPARE(m_db->fdb.adauta.state(), Dataset::State::Browse);
    }

    void deleteRemovesTheVehicleFromTheFile()
    {
        addVehicle([](QWidget *dauta) { click(dauta, ok); });
        // Nothing is selected first: the vehicle just added is the current one. No confirmation is
        // answered either, so the deletion is expected to happen at once.
        click(m_page.get(), QStringLiteral("AdvGlowButton41"));
        QCOMPARE(m_db->vehiclesFile("select count(*) from auta").toInt(), 0);
    }

    void policiesAreTiedToTheirVehicle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insurerColumn");
        // The insurer's column is named differently in the oc table than in the other three, hence
        // a column for it in the data.
        QTest::newRow("OC") << QStringLiteral("OC") << QStringLiteral("oc") << QStringLiteral("UBEZPIECZYCIEL");
        QTest::newRow("AC") << QStringLiteral("AC") << QStringLiteral("ac") << QStringLiteral("UBEZP");
        QTest::newRow("NW") << QStringLiteral("NW") << QStringLiteral("nw") << QStringLiteral("UBEZP");
        QTest::newRow("Wineta") << QStringLiteral("Wineta") << QStringLiteral("wineta") << QStringLiteral("UBEZP");
    }
    void policiesAreTiedToTheirVehicle()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, insurerColumn);
        // A table name cannot be bound as a parameter, so it is inserted into the text; the
        // vehicle id stays a bound value.
        const QString count = QStringLiteral("select count(*) from %1 where IDAUTA=?").arg(table);

        // Vehicle 1 gets a policy with an insurer typed into its cell.
        addVehicle([&](QWidget *dauta) {
            child<QTabWidget>(dauta, QStringLiteral("AdvOfficePager1"))->setCurrentIndex(3);
            click(dauta, QStringLiteral("Dodaj") + kind);
            auto *grid = child<DBGrid>(dauta, QStringLiteral("DBGrid") + kind);
            // Row 0 is the policy just added, as this vehicle has no other, and column 1 shows its
            // insurer.
            const QModelIndex insurer = grid->model()->index(0, 1);
            grid->setCurrentIndex(insurer);
            grid->edit(insurer);
            // An item view creates its cell editor as a child of the viewport. If none opened,
            // nothing is typed and the comparison after the dialog fails.
            if (auto *editor = grid->viewport()->findChild<QLineEdit *>())
                testutil::typeText(editor, QStringLiteral("Warta Łódź"));
            // The cell editor is still open at this point, so accepting the dialog also has to
            // save the text being typed.
            click(dauta, ok);
        });
        QCOMPARE(m_db->vehiclesFile(QStringLiteral("select %1 from %2 where IDAUTA=1").arg(insurerColumn, table))
                     .toString(),
                 QStringLiteral("Warta Łódź"));
        // Vehicle 2 is abandoned after a policy was added: the policy goes with it.
        int listedForNew = -1;
        addVehicle([&](QWidget *dauta) {
            // Vehicle 1 already has a policy, so a count of 0 shows that the list was narrowed to
            // the new vehicle. The starting value of -1 shows up if the callback never ran.
            listedForNew = child<DBGrid>(dauta, QStringLiteral("DBGrid") + kind)->model()->rowCount();
            click(dauta, QStringLiteral("Dodaj") + kind);
            click(dauta, cancel);
        });

        QCOMPARE(listedForNew, 0);
        QCOMPARE(m_db->vehiclesFile(count, {1}).toInt(), 1);
        QCOMPARE(m_db->vehiclesFile(count, {2}).toInt(), 0);

        // Editing vehicle 1 lists its policy; deleting it there writes at once.
        int listed = -1;
        // Deletes the policy and then cancels the dialog. The final count of 0 shows that
        // cancelling does not bring the policy back.
        testutil::onNextModal([&](QWidget *dauta) {
            listed = child<DBGrid>(dauta, QStringLiteral("DBGrid") + kind)->model()->rowCount();
            click(dauta, QStringLiteral("Usun") + kind);
            click(dauta, cancel);
        });
        click(m_page.get(), QStringLiteral("AdvGlowButton42"));
        QCOMPARE(listed, 1);
        QCOMPARE(m_db->vehiclesFile(count, {1}).toInt(), 0);
    }

    void policyRunningOutWithinThirtyDaysIsHighlighted_data()
    {
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("expired") << -3 << true;
        QTest::newRow("today") << 0 << true;
        // The limit is strict: 29 days left is marked, 30 is not. Policies already expired count
        // as running out, however long ago.
        QTest::newRow("29 days") << 29 << true;
        QTest::newRow("30 days") << 30 << false;
        QTest::newRow("a year") << 365 << false;
    }
    void policyRunningOutWithinThirtyDaysIsHighlighted()
    {
        QFETCH(int, daysLeft);
        QFETCH(bool, highlighted);
        const QDate today = QDate::currentDate();
        // The rule takes today as an argument, so it can be checked directly, without a grid.
        QCOMPARE(PolicyDelegate::expiresSoon(today.addDays(daysLeft), today), highlighted);

        // The same rule on a real list, next to a policy without a date.
        Dataset &oc = m_db->fdb.adoc;
        // The first policy gets no WAZNADO and becomes row 0; the second, with the date under
        // test, becomes row 1.
        oc.insert();
        oc.setFieldValue(QStringLiteral("IDAUTA"), 1);
        oc.applyUpdates(-1);
        oc.insert();
        oc.setFieldValue(QStringLiteral("IDAUTA"), 1);
        oc.setFieldValue(QStringLiteral("WAZNADO"), today.addDays(daysLeft));
        oc.applyUpdates(-1);
        auto *grid = child<DBGrid>(m_dauta.get(), QStringLiteral("DBGridOC"));
        auto *delegate = qobject_cast<PolicyDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        // A missing date must not count as expired. The question is put to column 2, not to the
        // date column, so the mark depends on the row's date and not on the cell's own value.
        QCOMPARE(delegate->highlighted(grid->model()->index(0, 2)), false);
        QCOMPARE(delegate->highlighted(grid->model()->index(1, 2)), highlighted);
    }

    // The policy lists sort too; the marks of running-out policies and the
    // date editor of the first column stay with their rows.
    void sortedPoliciesKeepTheirMarksAndDateCells()
    {
        const QDate today = QDate::currentDate();
        Dataset &oc = m_db->fdb.adoc;
        // Stored as 5 days, 100 days, no date. Sorted ascending, the empty date comes first, so
        // the screen shows none, 5, 100.
        for (const QVariant &until : {QVariant(today.addDays(5)), QVariant(today.addDays(100)), QVariant()}) {
            oc.insert();
            oc.setFieldValue(QStringLiteral("IDAUTA"), 1);
            oc.setFieldValue(QStringLiteral("WAZNADO"), until);
            oc.applyUpdates(-1);
        }
        auto *grid = child<DBGrid>(m_dauta.get(), QStringLiteral("DBGridOC"));
        QVERIFY(grid->isSortable());
        grid->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
        QCOMPARE(grid->model()->index(1, 0).data().toString(), today.addDays(5).toString(QStringLiteral("dd.MM.yyyy")));
        auto *delegate = qobject_cast<PolicyDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->highlighted(grid->model()->index(0, 2)), false);
        // The policy with 5 days left is row 0 in the dataset but row 1 on screen. A delegate that
        // mixed up the two would mark the wrong row.
        QCOMPARE(delegate->highlighted(grid->model()->index(1, 2)), true);
        QCOMPARE(delegate->highlighted(grid->model()->index(2, 2)), false);
        QVERIFY(DateCellDelegate::isDateCell(grid->model()->index(1, 0)));
        QVERIFY(!DateCellDelegate::isDateCell(grid->model()->index(1, 1)));
        // What the user types into a cell goes to the row it was typed into.
        grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("PZU"));
        oc.applyUpdates(-1);
        // Finds the row by its date: the name typed at screen row 1 must reach the 5-day policy,
        // not the 100-day one that is second in the dataset.
        QCOMPARE(m_db->vehiclesFile(QStringLiteral("select UBEZPIECZYCIEL from oc where WAZNADO=?"),
                                    {today.addDays(5)}).toString(),
                 QStringLiteral("PZU"));
    }

    void sortedListDeletesTheVehicleChosen()
    {
        Dataset &auta = m_db->fdb.adauta;
        for (const char *make : {"Żuk", "Audi", "Łada"}) {
            auta.insert();
            auta.setFieldValue(QStringLiteral("id"), auta.recordCount() + 1);
            auta.setFieldValue(QStringLiteral("MARKA"), QString::fromUtf8(make));
            auta.applyUpdates(-1);
        }
        auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid6"));
        grid->sortByColumn(0, Qt::AscendingOrder); // Audi, Łada, Żuk
        // Screen row 1 is Łada, which is third in the dataset. Treating the screen row as a
        // dataset row would pick Audi instead.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(auta.fieldValue(QStringLiteral("MARKA")).toString(), QStringLiteral("Łada"));
        click(m_page.get(), QStringLiteral("AdvGlowButton41"));
        QCOMPARE(m_db->vehiclesFile(QStringLiteral("select group_concat(MARKA, ',') from auta")).toString(),
                 QStringLiteral("Żuk,Audi"));
        // The list keeps its sorting after the deletion: Audi is on top although Żuk was stored
        // first.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Audi"));
    }

private:
    // Registers the action and then opens the dialog for a new vehicle. The action has to close
    // the dialog, or the click never returns. Since it has finished by the time this returns, it
    // may capture the test's locals by reference.
    template <typename Action>
    void addVehicle(Action action)
    {
        testutil::onNextModal(action);
        click(m_page.get(), QStringLiteral("AdvGlowButton40"));
    }

    // Declared in order of dependence, so that even without cleanup() the page would be destroyed
    // first and the folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
    std::unique_ptr<Tdauta> m_dauta;
    std::unique_ptr<VehiclesPage> m_page;
};

QTEST_MAIN(TestVehicles)
#include "test_vehicles.moc"
