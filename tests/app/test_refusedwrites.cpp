// What the user sees when the file refuses or delays a write in a register:
// the record is never lost without a word, dialogs can always be left, the
// key counter neither moves on a refusal nor stops at a lock, and every
// refusal is reported where it happened, never by unwinding through Qt.
#include "app/application.h"
#include "app/dialogs.h"
#include "app/forms.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/schema.h"
#include "registers/contractorspage.h"
#include "registers/personnelpage.h"
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tzatrud.h"
#include "registers/vehiclespage.h"
#include "tests/common/foreignlock.h"
#include "tests/common/readonlyvfs.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"
#include "tests/registers/office.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

using testutil::child;

namespace {

void typeInto(QWidget *dialog, const QString &field, const QString &text)
{
    auto *edit = child<QLineEdit>(dialog, field);
    edit->setFocus();
    testutil::typeText(edit, text);
}

// The click is delivered synchronously: if its handler opens a modal dialog or message box, press
// returns only after that window has closed. Whatever is to answer the window must therefore be
// set up before the call.
void press(QWidget *parent, const QString &button)
{
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

// Presses a button that is expected to raise a message box; returns its text.
QString pressExpectingBox(QWidget *parent, const QString &button)
{
    // Stays empty when no box comes up, so the callers' checks for a piece of text fail. The
    // handler is armed before the click because the click does not return while a box is open.
    QString shown;
    testutil::acceptNextMessageBox(&shown);
    press(parent, button);
    return shown;
}

} // namespace

// Runs each test on a fresh temporary directory with its own databases, pages and dialogs. A
// QVERIFY or QCOMPARE that fails inside a dialog handler leaves only that handler, not the whole
// test.
class TestRefusedWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Office> m_office;
    std::unique_ptr<Tdauta> m_dauta;
    std::unique_ptr<VehiclesPage> m_vehicles;
    std::unique_ptr<Tdkontr> m_dkontr;
    std::unique_ptr<ContractorsPage> m_contractors;
    std::unique_ptr<Tzatrud> m_zatrud;
    std::unique_ptr<Takta> m_akta;
    std::unique_ptr<PersonnelPage> m_personnel;
    // The application's error count runs on from test to test, so each test compares with the
    // value noted at its own start rather than with zero.
    int m_uncaughtBefore = 0;

    Tfdb &fdb() { return m_office->fdb; }
    static int uncaughtErrors() { return static_cast<Application *>(QCoreApplication::instance())->uncaughtErrors(); }

    // Describes one register in the terms the shared tests need: which buttons to press, which
    // field to fill, and which table on which connection to check. The pointers are borrowed from
    // the fixture.
    struct Register
    {
        QWidget *page;
        QString add, ok, cancel, field, table;
        Connection *file;
        QWidget *dialog;
    };
    // Anything but the three names compared here yields the contractors register, which is how
    // "contractor" is reached; a misspelled row name would test contractors without complaint.
    // Vehicles live on aDConnection4, the other registers on adConnection1.
    Register registerNamed(const QString &name)
    {
        if (name == QLatin1String("employee"))
            return {&m_office->page, "AdvGlowButton3", "AdvGlowButton2", "AdvGlowButton1", "DBEdit1",
                    QLatin1String(schema::employees), &fdb().adConnection1, &m_office->dprac};
        if (name == QLatin1String("personnel file"))
            return {m_personnel.get(), "AdvGlowButton15", "AdvGlowButton2", "AdvGlowButton1", "NAZWISKOIMIE",
                    QLatin1String(schema::personnelFiles), &fdb().adConnection1, m_akta.get()};
        if (name == QLatin1String("vehicle"))
            return {m_vehicles.get(), "AdvGlowButton40", "AdvGlowButton25", "AdvGlowButton26", "NRREJ",
                    "auta", &fdb().aDConnection4, m_dauta.get()};
        return {m_contractors.get(), "AdvGlowButton10", "AdvGlowButton2", "AdvGlowButton1", "NAZWA",
                QLatin1String(schema::contractors), &fdb().adConnection1, m_dkontr.get()};
    }

    qint64 counterInFile() { return fdb().adConnection2.scalar(QStringLiteral("SELECT id FROM id")).toLongLong(); }

    // Runs a register command whose dialog `inDialog` handles; fails if no dialog came.
    void runDialog(QWidget *page, const QString &command, std::function<void(QWidget *)> inDialog)
    {
        // Stays false if the command opens nothing. The handler is installed before the press,
        // which returns only when the dialog has gone, so the flag is settled by the time it is
        // checked.
        bool reached = false;
        testutil::onNextModal([&](QWidget *dialog) {
            reached = true;
            inDialog(dialog);
            // A failed check must not leave the dialog waiting for ever.
            if (dialog->isVisible())
                static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
        });
        press(page, command);
        QVERIFY(reached);
    }

private slots:
    // Office comes first because everything else takes its Tfdb. Each dialog is built before the
    // page that gets a reference to it, and Tzatrud before Takta, which takes it in turn.
    void init()
    {
        m_uncaughtBefore = uncaughtErrors();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_office = std::make_unique<Office>(m_dir->path());
        m_dauta = std::make_unique<Tdauta>(fdb());
        m_vehicles = std::make_unique<VehiclesPage>(fdb(), *m_dauta);
        m_dkontr = std::make_unique<Tdkontr>(fdb());
        m_contractors = std::make_unique<ContractorsPage>(fdb(), *m_dkontr);
        m_zatrud = std::make_unique<Tzatrud>(fdb());
        m_akta = std::make_unique<Takta>(fdb(), *m_zatrud);
        m_personnel = std::make_unique<PersonnelPage>(fdb(), *m_akta);
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init: pages before the dialogs they were
        // given, dialogs before the database layer, and the directory last, when the connections
        // into it have gone with m_office. Resetting a pointer that is already empty does nothing.
        m_personnel.reset();
        m_akta.reset();
        m_zatrud.reset();
        m_contractors.reset();
        m_dkontr.reset();
        m_vehicles.reset();
        m_dauta.reset();
        m_office.reset();
        m_dir.reset();
        // Every refusal was caught and reported by the handler it happened in.
        QCOMPARE(uncaughtErrors(), m_uncaughtBefore);
    }

    void refusedAddIsReportedAndTheDialogKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("employee") << "employee";
        QTest::newRow("vehicle") << "vehicle";
        QTest::newRow("personnel file") << "personnel file";
        QTest::newRow("contractor") << "contractor";
    }
    void refusedAddIsReportedAndTheDialogKeepsWhatWasTyped()
    {
        QFETCH(QString, name);
        const Register r = registerNamed(name);
        // RAISE(ABORT) makes SQLite undo the INSERT and return the quoted text as the error
        // message. Finding that text in the box shows that the engine's own reason reaches the
        // user.
        r.file->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"%1\" BEGIN "
                                    "SELECT RAISE(ABORT, 'odmowa zapisu'); END").arg(r.table));
        const qint64 counter = counterInFile();
        const QString count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(r.table);

        runDialog(r.page, r.add, [&](QWidget *dialog) {
            typeInto(dialog, r.field, QStringLiteral("Żółć"));
            const QString shown = pressExpectingBox(dialog, r.ok);
            QVERIFY2(shown.contains(QStringLiteral("nie został zapisany")), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("odmowa zapisu")), qPrintable(shown));
            QVERIFY(dialog->isVisible());
            QCOMPARE(child<QLineEdit>(dialog, r.field)->text(), QStringLiteral("Żółć"));
            press(dialog, r.cancel);
        });
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(r.file->scalar(count).toInt(), 0);
        QCOMPARE(counterInFile(), counter);

        // Once the file takes it, the same add is stored.
        r.file->exec(QStringLiteral("DROP TRIGGER refuse"));
        // Uses the same page and dialog again. A count of exactly 1 shows that the refused attempt
        // neither blocks this one nor gets stored along with it.
        runDialog(r.page, r.add, [&](QWidget *dialog) {
            typeInto(dialog, r.field, QStringLiteral("Żółć"));
            press(dialog, r.ok);
        });
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(r.file->scalar(count).toInt(), 1);
    }

    void fullDiskIsReportedInPolishAndNothingIsHalfWritten()
    {
        Connection &main = fdb().adConnection1;
        main.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // Caps the file at its present number of pages, so SQLite reports it full as soon as an
        // insert needs a new one. With 40 pages, say, the limit becomes 40 and only free room
        // inside them remains.
        main.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(main.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        try {
            // Uses up the room left in the existing pages. The DataError that ends the loop is
            // expected, and how many rows fit depends on the page layout, so the number is read
            // back afterwards.
            for (int i = 0; i < 1000; ++i)
                main.exec(QStringLiteral("INSERT INTO pracownicy (NAZWISKOIMIE) VALUES ('x')"));
        } catch (const DataError &) {
        }
        const qint64 rows = main.scalar(QStringLiteral("SELECT count(*) FROM pracownicy")).toLongLong();
        const qint64 counter = counterInFile();

        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            typeInto(dialog, QStringLiteral("DBEdit1"), QStringLiteral("Brzęczyszczykiewicz Grzegorz"));
            const QString shown = pressExpectingBox(dialog, QStringLiteral("AdvGlowButton2"));
            QVERIFY2(shown.contains(QStringLiteral("brak miejsca na dysku")), qPrintable(shown));
            // On a full disk SQLite may roll back the whole transaction by itself, and a later
            // rollback to a savepoint then fails with an error of its own. That second error must
            // not replace the real cause in the message.
            QVERIFY(!shown.contains(QStringLiteral("savepoint")));
            QVERIFY(dialog->isVisible());
            press(dialog, QStringLiteral("AdvGlowButton1"));
        });
        QCOMPARE(main.scalar(QStringLiteral("SELECT count(*) FROM pracownicy")).toLongLong(), rows);
        QCOMPARE(counterInFile(), counter);
    }

    void shortLockDuringOkIsWaitedOut()
    {
        const qint64 counter = counterInFile();
        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            typeInto(dialog, QStringLiteral("DBEdit1"), QStringLiteral("Nowak"));
            std::promise<void> holding;
            // The lock lasts 1200 ms and ends with its scope, while the main thread is still
            // waiting inside the write; the connection's wait has to outlast that. The promise
            // holds OK back until the lock is taken, or the write could slip in first.
            std::thread backup([&, file = m_dir->filePath(QStringLiteral("dedoradiz.db"))] {
                ForeignLock lock(file);
                holding.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            });
            holding.get_future().wait();
            press(dialog, QStringLiteral("AdvGlowButton2"));
            // Must run before the lambda ends: destroying a joinable std::thread terminates the
            // program, and the thread uses holding by reference.
            backup.join();
        });
        QVERIFY(!m_office->dprac.isVisible());
        QVERIFY(fdb().adprac.isOpen());
        QCOMPARE(fdb().adprac.recordCount(), 1);
        QCOMPARE(counterInFile(), counter + 1);
    }

    void lockOutlastingTheWaitLeavesTheDialogUsable()
    {
        // Here the lock is held by the same thread that presses OK, so it cannot be released
        // during the wait. Cutting the wait to 100 ms brings the refusal on quickly.
        fdb().adConnection1.setBusyTimeout(100);
        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            typeInto(dialog, QStringLiteral("DBEdit1"), QStringLiteral("Nowak"));
            {
                // The braces end the lock while the dialog is still open, so the next press of OK
                // meets a free file and stores the text kept from the first attempt.
                ForeignLock lock(m_dir->filePath(QStringLiteral("dedoradiz.db")));
                QVERIFY(lock.locked());
                const QString shown = pressExpectingBox(dialog, QStringLiteral("AdvGlowButton2"));
                QVERIFY2(shown.contains(QStringLiteral("zablokowana")), qPrintable(shown));
                QVERIFY(dialog->isVisible());
                QVERIFY(fdb().adprac.isOpen());
                QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("DBEdit1"))->text(), QStringLiteral("Nowak"));
            }
            press(dialog, QStringLiteral("AdvGlowButton2"));
        });
        QVERIFY(!m_office->dprac.isVisible());
        QCOMPARE(fdb().adConnection1.scalar(QStringLiteral("SELECT NAZWISKOIMIE FROM pracownicy")).toString(),
                 QStringLiteral("Nowak"));
    }

    void lockedCounterKeepsCountingAfterwards()
    {
        fdb().adConnection2.setBusyTimeout(100);
        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            typeInto(dialog, QStringLiteral("DBEdit1"), QStringLiteral("Nowak"));
            {
                ForeignLock lock(m_dir->filePath(QStringLiteral("tarkel.db")));
                QVERIFY(lock.locked());
                const QString shown = pressExpectingBox(dialog, QStringLiteral("AdvGlowButton2"));
                QVERIFY2(shown.contains(QStringLiteral("Licznik")) || shown.contains(QStringLiteral("licznik")),
                         qPrintable(shown));
                QVERIFY(dialog->isVisible());
            }
            QVERIFY(fdb().adid.isOpen());
            press(dialog, QStringLiteral("AdvGlowButton2"));
        });
        QVERIFY(!m_office->dprac.isVisible());
        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            typeInto(dialog, QStringLiteral("DBEdit1"), QStringLiteral("Kowal"));
            press(dialog, QStringLiteral("AdvGlowButton2"));
        });
        // Two adds must end in two different keys. count(DISTINCT id) gives 1 if the second add
        // got the first one's number, and it passes over NULL, so a record stored without a key is
        // noticed too.
        QCOMPARE(fdb().adConnection1.scalar(QStringLiteral("SELECT count(DISTINCT id) FROM pracownicy")).toInt(), 2);
    }

    void readOnlyCounterRefusesTheAddAndStoresNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("employee") << "employee";
        QTest::newRow("vehicle") << "vehicle";
        QTest::newRow("personnel file") << "personnel file";
    }
    // The counter could not move, so the record is not stored either: the
    // message and the files agree, and what was typed stays in the dialog.
    void readOnlyCounterRefusesTheAddAndStoresNothing()
    {
        QFETCH(QString, name);
        // Must be in force before openCounter below. The connection that init left open is
        // writable, and opening the counter again is what picks up the read-only state.
        const ReadOnlyFiles readOnly({QStringLiteral("tarkel.db")});
        // Declared after readOnly and so run before readOnly is destroyed: the counter's
        // connection closes while the read-only state still stands, also when a failed check
        // leaves the test early.
        const auto closeCounter = qScopeGuard([this] { fdb().adConnection2.close(); });
        fdb().openCounter(m_dir->path());
        fdb().adid.reopen();
        QVERIFY(fdb().adConnection2.isReadOnly());
        const Register r = registerNamed(name);
        const QString count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(r.table);

        runDialog(r.page, r.add, [&](QWidget *dialog) {
            typeInto(dialog, r.field, QStringLiteral("Żółć"));
            const QString shown = pressExpectingBox(dialog, r.ok);
            QVERIFY2(shown.startsWith(QStringLiteral("Rekord nie został zapisany.")), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("licznika identyfikatorów")), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("tylko do odczytu (attempt to write a readonly database)")),
                     qPrintable(shown));
            QVERIFY(dialog->isVisible());
            QCOMPARE(child<QLineEdit>(dialog, r.field)->text(), QStringLiteral("Żółć"));
            QCOMPARE(r.file->scalar(count).toInt(), 0);
            press(dialog, r.cancel);
        });
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(r.file->scalar(count).toInt(), 0);
        QCOMPARE(counterInFile(), 1);
    }

    // "Dodaj pracownika" reads the files to pick a key no table holds yet.
    void lockOutlastingTheWaitOnAddSaysWhatHappenedInPolish()
    {
        fdb().adConnection1.setBusyTimeout(100);
        // Held to the end of the test, so the refusal comes from the add button itself. No dialog
        // opens, which is why the page is pressed directly instead of through runDialog.
        ForeignLock lock(m_dir->filePath(QStringLiteral("dedoradiz.db")));
        QVERIFY(lock.locked());
        const QString shown = pressExpectingBox(&m_office->page, QStringLiteral("AdvGlowButton3"));
        QVERIFY2(shown.startsWith(QStringLiteral("Nie można nadać identyfikatora nowemu rekordowi")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("zablokowana przez inny program (database is locked)")), qPrintable(shown));
        QVERIFY(!m_office->dprac.isVisible());
        QCOMPARE(fdb().adprac.state(), Dataset::State::Browse);
    }

    void cancelLeavesTheDialogWhateverTheDataLayerSays()
    {
        // Starts as true so that the final check also fails when the handler stops early. It is
        // updated inside the handler, because runDialog afterwards closes a dialog that is still
        // visible.
        bool stayed = true;
        runDialog(&m_office->page, QStringLiteral("AdvGlowButton3"), [&](QWidget *dialog) {
            fdb().adprac.close(); // the state a failed re-read used to leave behind
            const QString shown = pressExpectingBox(dialog, QStringLiteral("AdvGlowButton1"));
            QVERIFY(!shown.isEmpty());
            stayed = dialog->isVisible();
        });
        QVERIFY(!stayed);
    }

    void deletingAVehicleDeletesItsPoliciesTogether_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused: nothing goes") << true;
    }
    void deletingAVehicleDeletesItsPoliciesTogether()
    {
        QFETCH(bool, refused);
        Connection &vehicles = fdb().aDConnection4;
        // Vehicle 7 has one policy in each of the four tables. Policy OC-8 belongs to another
        // IDAUTA and must survive in both cases, which catches a delete that clears a whole table.
        vehicles.exec(QStringLiteral(
            "INSERT INTO auta (id, MARKA) VALUES (7, 'Fiat');"
            "INSERT INTO oc (IDAUTA, NRPOLISY) VALUES (7, 'OC-7'), (8, 'OC-8');"
            "INSERT INTO ac (IDAUTA, NR) VALUES (7, 'AC-7');"
            "INSERT INTO nw (IDAUTA, NRPOLISY) VALUES (7, 'NW-7');"
            "INSERT INTO wineta (IDAUTA, NRPOLISY) VALUES (7, 'W-7')"));
        if (refused)
            vehicles.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON auta BEGIN "
                                         "SELECT RAISE(ABORT, 'pojazd w leasingu'); END"));
        // The rows went in by SQL, past the datasets, so these are reopened to show them. With a
        // single row in auta, vehicle 7 is the one the delete command acts on.
        for (Dataset *d : {&fdb().adauta, &fdb().adoc, &fdb().adac, &fdb().adnw, &fdb().adwin})
            d->reopen();

        // Adds up the four tables: 1 + 1 + 1 + 1 = 4 when the delete is refused, 0 when it goes
        // through. A number in between would mean that the policies were not treated as one unit.
        const QString policiesOf7 = QStringLiteral(
            "SELECT (SELECT count(*) FROM oc WHERE IDAUTA=7) + (SELECT count(*) FROM ac WHERE IDAUTA=7)"
            " + (SELECT count(*) FROM nw WHERE IDAUTA=7) + (SELECT count(*) FROM wineta WHERE IDAUTA=7)");
        if (refused) {
            const QString shown = pressExpectingBox(m_vehicles.get(), QStringLiteral("AdvGlowButton41"));
            QVERIFY2(shown.contains(QStringLiteral("pojazd w leasingu")), qPrintable(shown));
            QCOMPARE(vehicles.scalar(policiesOf7).toInt(), 4);
            QCOMPARE(fdb().adauta.recordCount(), 1);
        } else {
            press(m_vehicles.get(), QStringLiteral("AdvGlowButton41"));
            QCOMPARE(vehicles.scalar(policiesOf7).toInt(), 0);
            QCOMPARE(fdb().adauta.recordCount(), 0);
        }
        QCOMPARE(vehicles.scalar(QStringLiteral("SELECT count(*) FROM auta")).toInt(), refused ? 1 : 0);
        QCOMPARE(vehicles.scalar(QStringLiteral("SELECT count(*) FROM oc WHERE IDAUTA=8")).toInt(), 1);
    }

    void readOnlyFileIsAnnouncedOnceAndEditingSaysSo()
    {
        fdb().adConnection1.exec(QStringLiteral("INSERT INTO pracownicy (id, NAZWISKOIMIE) VALUES (1, 'Nowak')"));
        m_office.reset(); // the files exist now; start the program over them
        RecordingDesktop desktop;
        ReadOnlyFiles readOnly({QStringLiteral("auta.db"), QStringLiteral("dedoradiz.db")});
        // Every box start-up raises is counted and closed.
        int boxes = 0;
        QString announced;
        QTimer closer;
        // A message box blocks its caller in a nested event loop, where timers still fire; this is
        // how a box raised inside createForms gets closed before createForms has returned.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                announced = box->text();
                box->accept();
            }
        });
        closer.start(20);
        auto forms = createForms(desktop, m_dir->path(), QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        forms->gl->show();
        QTest::qWait(100);
        // Stopped before the refusals below, or the timer could close their boxes before the
        // handlers set up for them have read the text.
        closer.stop();
        QCOMPARE(boxes, 1);
        QVERIFY2(announced.contains(QStringLiteral("auta.db")), qPrintable(announced));
        QVERIFY2(announced.contains(QStringLiteral("dedoradiz.db")), qPrintable(announced));
        QVERIFY(announced.contains(QStringLiteral("tylko do odczytu")));
        QVERIFY(forms->fdb->adauta.isOpen());

        QString refusal;
        testutil::acceptNextMessageBox(&refusal);
        press(&forms->gl->vehiclesPage(), QStringLiteral("AdvGlowButton40"));
        QTRY_VERIFY(!refusal.isEmpty());
        QVERIFY2(refusal.contains(QStringLiteral("tylko do odczytu")), qPrintable(refusal));
        QCOMPARE(forms->fdb->adauta.state(), Dataset::State::Browse);
        QVERIFY(!forms->dialogs->dauta().isVisible());

        // Editing an employee is refused before the dialog would take any typing.
        refusal.clear();
        testutil::acceptNextMessageBox(&refusal);
        press(&forms->gl->employeesPage(), QStringLiteral("AdvGlowButton5"));
        QTRY_VERIFY(!refusal.isEmpty());
        QVERIFY2(refusal.contains(QStringLiteral("tylko do odczytu")), qPrintable(refusal));
        QVERIFY(!forms->dialogs->dprac().isVisible());
        forms.reset();
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The tests close windows again and again. With the default setting, closing the last visible
    // one would ask the application to quit and could end event loops that a later test needs.
    app.setQuitOnLastWindowClosed(false);
    TestRefusedWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_refusedwrites.moc"
