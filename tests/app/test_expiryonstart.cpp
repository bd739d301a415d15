// The expiry reminders at start-up: only in the editions that show the fleet,
// and on a vehicles file that cannot take the day shown without a wait or a word.
#include "app/application.h"
#include "app/forms.h"
#include "data/tfdb.h"
#include "registers/expirywindow.h"
#include "tests/common/foreignlock.h"
#include "tests/common/readonlyvfs.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/sleepcounter.h"

#include <QDir>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

// Each row starts from a vehicles file with one car whose policy ends in three days. The cases
// then look at whether the reminders window appears, and what start-up does when the file cannot
// be written.
class TestExpiryOnStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        // Local to init(), so the file is no longer held by this Tfdb when a case opens it.
        Tfdb fdb;
        fdb.openVehicles(m_dir->path());
        fdb.aDConnection4.exec(QStringLiteral("INSERT INTO auta (id, MARKA, NRREJ) VALUES (1, 'Fiat', 'WX 1')"));
        // The date is counted from today, so the policy is due soon whenever the test runs.
        fdb.aDConnection4.exec(QStringLiteral("INSERT INTO oc (IDAUTA, WAZNADO) VALUES (1, ?)"),
                               {QDate::currentDate().addDays(3).toString(Qt::ISODate)});
    }

    void shownOnlyWhereTheFleetIs_data()
    {
        // Two editions with the fleet and two without.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("shown");
        QTest::newRow("transport") << "SELDAR 2015 - TRANSPORT" << true;
        QTest::newRow("designed ribbon") << "Merovin XQ" << true;
        QTest::newRow("dedoradiz") << "SELDAR 2015 - DEDORADIZ" << false;
        QTest::newRow("deklaracje") << "SELDAR 2015-DEKLARACJE" << false;
    }

    void shownOnlyWhereTheFleetIs()
    {
        QFETCH(QString, edition);
        QFETCH(bool, shown);
        auto forms = createForms(m_desktop, m_dir->path(), edition);
        forms->gl->show();
        // A fixed wait rather than polling, because in half of the rows the point is that nothing
        // appears.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto *window = forms->gl->findChild<ExpiryWindow *>();
        QCOMPARE(window != nullptr, shown);
        if (!shown)
            return;
        QVERIFY(window->isVisible());
        QCOMPARE(window->List->rowCount(), 1);
        // Column 1 holds the registration number.
        QCOMPARE(window->List->item(0, 1)->text(), QStringLiteral("WX 1"));
        window->close();

        // Not again on the same day.
        forms.reset();
        // The first main window is destroyed before this one is made, so the second start can
        // learn only from the files that the day's reminder was already given.
        auto again = createForms(m_desktop, m_dir->path(), edition);
        again->gl->show();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QVERIFY(!again->gl->findChild<ExpiryWindow *>());
    }

    void fileThatCannotTakeTheDayStillReminds_data()
    {
        // True makes the file read-only; false leaves it writable but has another program hold a
        // write lock on it.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("boxesExpected");
        // A read-only file is mentioned once, in plain words. A lock held by another program is
        // passed over in silence.
        QTest::newRow("read-only") << true << QStringList{QStringLiteral("tylko do odczytu")};
        QTest::newRow("another program writing") << false << QStringList{};
    }

    // Nothing waits for the lock (the window's first paint would wait with
    // it), no box quotes the engine, and the day is simply not recorded.
    void fileThatCannotTakeTheDayStillReminds()
    {
        QFETCH(bool, readOnly);
        QFETCH(QStringList, boxesExpected);
        const QString vehicles = m_dir->filePath(QStringLiteral("auta.db"));
        auto *app = static_cast<Application *>(QCoreApplication::instance());
        // The counter belongs to the application and runs on across rows, so only its change is
        // compared.
        const int uncaught = app->uncaughtErrors();
        QStringList boxes;
        QTimer closer;
        // Repeats every 20 ms and accepts each message box it finds, so an unexpected box ends up
        // in the list instead of blocking the test.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->accept();
            }
        });
        closer.start(20);
        {
            // Only one of the two is filled for a row. They are declared before forms and so
            // destroyed after it: the obstacle stays in place until the main window is gone, and
            // is lifted before the file is opened again below.
            std::optional<ReadOnlyFiles> readOnlyFiles;
            std::optional<ForeignLock> writer;
            if (readOnly)
                readOnlyFiles.emplace(QStringList{QStringLiteral("auta.db")});
            else
                writer.emplace(vehicles, ForeignLock::Writing);
            // Without the lock really held, the row would pass without testing anything.
            QVERIFY(readOnly || writer->locked());
            // Created before the forms, so sleeps during their construction count as well.
            const SleepCounter sleeps;
            auto forms = createForms(m_desktop, m_dir->path(), QStringLiteral("SELDAR 2015 - TRANSPORT"));
            forms->gl->show();
            QTRY_VERIFY(forms->gl->findChild<ExpiryWindow *>());
            // Leaves time for late boxes or sleeps to show up after the reminders window has
            // appeared.
            QTest::qWait(100);
            auto *window = forms->gl->findChild<ExpiryWindow *>();
            QVERIFY(window->isVisible());
            QCOMPARE(window->List->rowCount(), 1);
            // Zero means that start-up never slept while the file was locked.
            QCOMPARE(sleeps.sleeps(), 0);
        }
        closer.stop();
        // Equal sizes are checked first, which keeps the index into boxesExpected in range below.
        QCOMPARE(boxes.size(), boxesExpected.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY2(boxes[i].contains(boxesExpected[i]), qPrintable(boxes[i]));
            // The program speaks Polish, so this English word would betray a message passed on
            // from the database engine.
            QVERIFY2(!boxes[i].contains(QStringLiteral("database")), qPrintable(boxes[i]));
        }
        QCOMPARE(app->uncaughtErrors(), uncaught);
        // The obstacle is gone by now, so the file opens normally and shows what the start left in
        // it.
        Tfdb fdb;
        fdb.openVehicles(m_dir->path());
        // The table is missing when no day was recorded, which is the expected outcome in both
        // rows.
        QVERIFY(!fdb.aDConnection4.tableExists(QStringLiteral("przypomnienia")));
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Main windows come and go within the rows, and closing one must not end the application.
    app.setQuitOnLastWindowClosed(false);
    TestExpiryOnStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_expiryonstart.moc"
