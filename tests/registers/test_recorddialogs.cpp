/*
 * Checks behaviour the record dialogs have in common: Enter presses none of their buttons, a date
 * field holding no date stops Ok but not cancelling, and date cells in their grids store typed
 * dates. init() builds the dialogs over one Tfdb, dialog() finds one by object name and
 * datasetOf() gives the dataset it edits. The dialogs are opened with show(), not from a register
 * page, so a test itself puts a row into the dataset first and goes on running while the dialog is
 * open.
 */
#include "dataviews/boundcontrols.h"
#include "data/connection.h"
#include "dataviews/dbgrid.h"
#include "data/dataset.h"
#include "data/tfdb.h"
#include "registers/policydelegate.h"
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tdprac.h"
#include "registers/tspozn.h"
#include "registers/tzatrud.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Brings forward every tab page that holds the widget.
void showPagesOf(QWidget *w)
{
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent, not its parent. The climb goes on up to the window, so nested tab widgets are
    // switched too.
    for (QWidget *page = w; page; page = page->parentWidget()) {
        QWidget *stack = page->parentWidget();
        if (auto *tabs = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr))
            tabs->setCurrentWidget(page);
    }
}

} // namespace

// What every record dialog shares, whatever register it edits.
class TestRecordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterPressesNoButton_data();
    void enterPressesNoButton();
    void okRefusesATypedNonDate();
    void cancelLeavesDespiteATypedNonDate();
    void gridDateCellsTakeTypedDates_data();
    void gridDateCellsTakeTypedDates();

private:
    RecordDialog *dialog(const QString &name) const;
    // The vehicle dialog over a new vehicle, with a text typed into "Data rejestracji".
    RecordDialog *newVehicleWithDateTyped(const QString &typed);
    Dataset &datasetOf(const QString &dialogName) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
    std::vector<std::unique_ptr<RecordDialog>> m_dialogs;
};

void TestRecordDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<TempFdb>(m_dir->path());
    Tfdb &fdb = m_db->fdb;
    auto zatrud = std::make_unique<Tzatrud>(fdb);
    auto akta = std::make_unique<Takta>(fdb, *zatrud);
    m_dialogs.push_back(std::move(akta));
    // Takta already refers to this Tzatrud. Moving the unique_ptr hands over ownership without
    // moving the object, so the reference stays valid.
    m_dialogs.push_back(std::move(zatrud));
    m_dialogs.push_back(std::make_unique<Tdprac>(fdb));
    m_dialogs.push_back(std::make_unique<Tspozn>(fdb));
    m_dialogs.push_back(std::make_unique<Tdkontr>(fdb));
    m_dialogs.push_back(std::make_unique<Tdauta>(fdb));
}

void TestRecordDialogs::cleanup()
{
    m_dialogs.clear();
    m_db.reset();
    m_dir.reset();
}

// The dialog stays owned by m_dialogs and the pointer lasts until cleanup(); an unknown name gives
// null.
RecordDialog *TestRecordDialogs::dialog(const QString &name) const
{
    for (const auto &d : m_dialogs)
        if (d->objectName() == name)
            return d.get();
    return nullptr;
}

// A name not listed falls through to the vehicles, so a new dialog used in the data table needs
// its own branch here.
Dataset &TestRecordDialogs::datasetOf(const QString &dialogName) const
{
    Tfdb &fdb = m_db->fdb;
    if (dialogName == QLatin1String("akta"))
        return fdb.adakta;
    if (dialogName == QLatin1String("zatrud"))
        return fdb.adzatr;
    if (dialogName == QLatin1String("dprac"))
        return fdb.adprac;
    if (dialogName == QLatin1String("spozn"))
        return fdb.adspoz;
    if (dialogName == QLatin1String("dkontr"))
        return fdb.adkontr;
    return fdb.adauta;
}

void TestRecordDialogs::enterPressesNoButton_data()
{
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("untouchedTable"); // in the dialog's database
    QTest::newRow("contractor name") << "dkontr" << "NAZWA" << "";
    QTest::newRow("employment employer") << "zatrud" << "PRACODAWCA" << "";
    QTest::newRow("employment start date") << "zatrud" << "OD" << "";
    QTest::newRow("personnel file name") << "akta" << "NAZWISKOIMIE" << "";
    QTest::newRow("personnel file birth date") << "akta" << "DATAURODZ" << "";
    QTest::newRow("personnel file employment grid") << "akta" << "DBGrid1" << "";
    QTest::newRow("employee name") << "dprac" << "DBEdit1" << "";
    QTest::newRow("lateness description") << "spozn" << "DBEdit1" << "";
    QTest::newRow("vehicle registration") << "dauta" << "NRREJ" << "";
    // An empty last value stands for the dialog's own table. This grid names oc, because a policy
    // added there would not show in the count of vehicles.
    QTest::newRow("vehicle OC policy grid") << "dauta" << "DBGridOC" << "oc";
}

// Enter in a field neither stores and closes the dialog nor runs another of its
// buttons: a record dialog is left only through a click on its own buttons.
void TestRecordDialogs::enterPressesNoButton()
{
    QFETCH(QString, dialogName);
    QFETCH(QString, field);
    QFETCH(QString, untouchedTable);

    RecordDialog *d = dialog(dialogName);
    QVERIFY(d);
    Dataset &ds = datasetOf(dialogName);
    // With a row in Insert, a button pressed by Enter would have something to store, and the
    // checks below would see it.
    ds.insert();
    d->show();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    auto *w = d->findChild<QWidget *>(field);
    QVERIFY(w);
    // A widget on a hidden page cannot take the focus, and the keys would then test nothing.
    showPagesOf(w);
    w->setFocus();
    QVERIFY(w->hasFocus());

    // A window opened over the dialog is noted and closed, so the test goes on.
    bool otherDialogOpened = false;
    QTimer watch;
    watch.setInterval(20);
    // A modal dialog opened by a key would keep keyClick from returning, but its own event loop
    // still serves this timer, which closes it. Comparing with d keeps the dialog under test from
    // being closed.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (other && other != d && other->isVisible()) {
            otherDialogOpened = true;
            other->done(QDialog::Rejected);
        }
    });
    watch.start();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(w, key);
    // Longer than two timer periods, so a dialog that opens late is still noticed.
    QTest::qWait(50);

    QVERIFY(d->isVisible());
    QVERIFY(!otherDialogOpened);
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(ds.pendingCount(), 0);
    const QString table = untouchedTable.isEmpty() ? ds.table() : untouchedTable;
    QCOMPARE(ds.connection()->scalar(QStringLiteral("select count(*) from ") + table).toInt(), 0);
    // QDialog gives Enter to a default or auto-default button, and a QPushButton inside a dialog
    // is auto-default unless told otherwise. A button added later therefore has to switch this
    // off.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    ds.cancel();
}

RecordDialog *TestRecordDialogs::newVehicleWithDateTyped(const QString &typed)
{
    RecordDialog *d = dialog(QStringLiteral("dauta"));
    m_db->fdb.adauta.insert();
    m_db->fdb.adauta.setFieldValue(QStringLiteral("id"), 1);
    d->show();
    d->activateWindow();
    // QVERIFY returns without a value, so it cannot be used in a function with a result; null
    // tells the caller to fail.
    if (!QTest::qWaitForWindowActive(d))
        return nullptr;
    auto *date = testutil::child<DBDateEdit>(d, QStringLiteral("DATAREJ"));
    date->setFocus();
    testutil::typeText(date, typed);
    return d;
}

// "Ok" with a date field holding text that names no date stores nothing and
// leaves the dialog open with the text and a message; once mended, it stores.
void TestRecordDialogs::okRefusesATypedNonDate()
{
    RecordDialog *d = newVehicleWithDateTyped(QStringLiteral("31.02.2011"));
    QVERIFY(d);
    auto *date = testutil::child<DBDateEdit>(d, QStringLiteral("DATAREJ"));
    // Typing into another field of the row leaves the date being mended alone.
    auto *number = testutil::child<QLineEdit>(d, QStringLiteral("NRREJ"));
    number->setFocus();
    testutil::typeText(number, QStringLiteral("WX 1"));
    QCOMPARE(date->text(), QStringLiteral("31.02.2011"));
    // The field is on another page when "Ok" is clicked.
    testutil::child<QTabWidget>(d, QStringLiteral("AdvOfficePager1"))->setCurrentIndex(2);

    QString message;
    testutil::acceptNextMessageBox(&message);
    QTest::mouseClick(testutil::child<QPushButton>(d, QStringLiteral("AdvGlowButton25")), Qt::LeftButton);
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.contains(QStringLiteral("31.02.2011")), qPrintable(message));
    QVERIFY(d->isVisible());
    QCOMPARE(date->text(), QStringLiteral("31.02.2011"));
    QVERIFY(date->isVisible()); // its page is brought forward
    QTRY_COMPARE(d->focusWidget(), date);
    QCOMPARE(m_db->vehiclesFile(QStringLiteral("select count(*) from auta")).toInt(), 0);
    // The row is still in Insert, so the second Ok below can store it.
    QCOMPARE(m_db->fdb.adauta.state(), Dataset::State::Insert);

    date->selectAll();
    testutil::typeText(date, QStringLiteral("28.02.2011"));
    QTest::mouseClick(testutil::child<QPushButton>(d, QStringLiteral("AdvGlowButton25")), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    // One string proves both fields: the date is stored as 2011-02-28, and the number typed before
    // the refusal was kept. In SQL a null in either would make the whole string null.
    QCOMPARE(m_db->vehiclesFile(QStringLiteral("select DATAREJ||' '||NRREJ from auta where id=1")).toString(),
             QStringLiteral("2011-02-28 WX 1"));
}

void TestRecordDialogs::cancelLeavesDespiteATypedNonDate()
{
    // The date breaks off after two digits of its year, and the focus is still in the field when
    // the cancel button is clicked.
    RecordDialog *d = newVehicleWithDateTyped(QStringLiteral("15.03.20"));
    QVERIFY(d);
    QTest::mouseClick(testutil::child<QPushButton>(d, QStringLiteral("AdvGlowButton26")), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    // Leaves time for a message put off to the event loop, so that its absence means something.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_db->fdb.adauta.state(), Dataset::State::Browse);
    QCOMPARE(m_db->vehiclesFile(QStringLiteral("select count(*) from auta")).toInt(), 0);
}

void TestRecordDialogs::gridDateCellsTakeTypedDates_data()
{
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("gridName");
    // Counted in the grid's columns, not in the dataset's fields; fieldColumn() translates it
    // below.
    QTest::addColumn<int>("column");
    QTest::newRow("employment Od") << "akta" << "DBGrid1" << 2;
    QTest::newRow("employment Do") << "akta" << "DBGrid1" << 3;
    QTest::newRow("OC policy Ważna do") << "dauta" << "DBGridOC" << 0;
}

// The date cells of the dialogs' grids store typed dates as dates.
void TestRecordDialogs::gridDateCellsTakeTypedDates()
{
    QFETCH(QString, dialogName);
    QFETCH(QString, gridName);
    QFETCH(int, column);
    RecordDialog *d = dialog(dialogName);
    QVERIFY(d);
    auto *grid = testutil::child<DBGrid>(d, gridName);
    Dataset *rows = grid->datasetModel()->dataset();
    rows->insert();
    rows->setFieldValue(rows->fieldNames().at(0), 1);
    // The row is stored first, so the typed date later reaches the table as a change to an
    // existing row.
    rows->applyUpdates(-1);
    showPagesOf(grid);
    d->show();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));

    // Ten days ahead, typed as digits only.
    const QDate soon = QDate::currentDate().addDays(10);
    const QModelIndex cell = grid->model()->index(0, column);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY2(qobject_cast<DateEdit *>(editor), editor->metaObject()->className());
    // 5 March 2031 would be typed as 05032031, with no dots, and must still be read as that date.
    testutil::typeText(editor, soon.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->model()->index(0, column).data(Qt::EditRole), QVariant(soon));
    if (auto *policies = qobject_cast<PolicyDelegate *>(grid->itemDelegate()))
        QVERIFY(policies->highlighted(cell)); // expiry is shown for a typed date
    rows->post();
    QCOMPARE(rows->applyUpdates(-1), 0);
    const QString column0 = rows->fieldNames().at(grid->datasetModel()->fieldColumn(column));
    // typeof tells a date kept as text from one kept as a number: for 5 March 2031 the answer is
    // text:2031-03-05.
    QCOMPARE(rows->connection()
                 ->scalar(QStringLiteral("select typeof(%1)||':'||%1 from %2").arg(column0, rows->table()))
                 .toString(),
             QStringLiteral("text:") + soon.toString(Qt::ISODate));
}

QTEST_MAIN(TestRecordDialogs)
#include "test_recorddialogs.moc"
