// The expiry reminders at start-up: only in the editions that show the fleet.
#include "app/forms.h"
#include "data/tfdb.h"
#include "registers/expirywindow.h"
#include "tests/common/recordingdesktop.h"

#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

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
        Tfdb fdb;
        fdb.openVehicles(m_dir->path());
        fdb.aDConnection4.exec(QStringLiteral("INSERT INTO auta (id, MARKA, NRREJ) VALUES (1, 'Fiat', 'WX 1')"));
        fdb.aDConnection4.exec(QStringLiteral("INSERT INTO oc (IDAUTA, WAZNADO) VALUES (1, ?)"),
                               {QDate::currentDate().addDays(3).toString(Qt::ISODate)});
    }

    void shownOnlyWhereTheFleetIs_data()
    {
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
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto *window = forms->gl->findChild<ExpiryWindow *>();
        QCOMPARE(window != nullptr, shown);
        if (!shown)
            return;
        QVERIFY(window->isVisible());
        QCOMPARE(window->List->rowCount(), 1);
        QCOMPARE(window->List->item(0, 1)->text(), QStringLiteral("WX 1"));
        window->close();

        // Not again on the same day.
        forms.reset();
        auto again = createForms(m_desktop, m_dir->path(), edition);
        again->gl->show();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QVERIFY(!again->gl->findChild<ExpiryWindow *>());
    }
};

QTEST_MAIN(TestExpiryOnStart)
#include "test_expiryonstart.moc"
