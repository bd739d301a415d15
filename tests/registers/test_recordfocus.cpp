// A record dialog opens with the focus in its first field, every time.
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"
#include "registers/tzatrud.h"
#include "tests/common/tempfdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

class TestRecordFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The database is created inside m_dir's folder and its fdb is handed by reference to the
    // dialogs, so it has to go after the dialogs and before the folder. Members are destroyed in
    // reverse order, which fits this order of declaration.
    std::unique_ptr<TempFdb> m_db;
    std::unique_ptr<Tzatrud> m_zatrud; // the employment dialog of akta

    // The dialog of a row and the dataset it edits.
    std::pair<std::unique_ptr<RecordDialog>, Dataset *> dialog(const QString &name)
    {
        Tfdb &fdb = m_db->fdb;
        if (name == QLatin1String("dprac"))
            return {std::make_unique<Tdprac>(fdb), &fdb.adprac};
        if (name == QLatin1String("spozn"))
            return {std::make_unique<Tspozn>(fdb), &fdb.adspoz};
        if (name == QLatin1String("l44"))
            return {std::make_unique<Tl44>(fdb), &fdb.adl4};
        if (name == QLatin1String("urlopy1"))
            return {std::make_unique<Turlopy1>(fdb), &fdb.adurlopy};
        if (name == QLatin1String("dkontr"))
            return {std::make_unique<Tdkontr>(fdb), &fdb.adkontr};
        if (name == QLatin1String("akta")) {
            // Takta's constructor takes this dialog by reference, so it is kept in a member
            // instead of a local that would die on return. The returned Takta is a local of the
            // test and is gone before cleanup() resets m_zatrud.
            m_zatrud = std::make_unique<Tzatrud>(fdb);
            return {std::make_unique<Takta>(fdb, *m_zatrud), &fdb.adakta};
        }
        if (name == QLatin1String("zatrud"))
            return {std::make_unique<Tzatrud>(fdb), &fdb.adzatr};
        // Any name not matched above ends here, so a misspelt name in the data table yields the
        // vehicle dialog.
        return {std::make_unique<Tdauta>(fdb), &fdb.adauta};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = std::make_unique<TempFdb>(m_dir->path());
    }

    void cleanup()
    {
        m_zatrud.reset();
        m_db.reset();
        m_dir.reset();
    }

    void opensWithFocusInFirstField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("employee") << "dprac" << "DBEdit1";
        QTest::newRow("lateness") << "spozn" << "DBDateEdit1";
        QTest::newRow("sick leave") << "l44" << "DBDateEdit1";
        QTest::newRow("vacation") << "urlopy1" << "DBDateEdit1";
        QTest::newRow("contractor") << "dkontr" << "NAZWA";
        QTest::newRow("personnel file") << "akta" << "NAZWISKOIMIE";
        QTest::newRow("employment") << "zatrud" << "PRACODAWCA";
        QTest::newRow("vehicle") << "dauta" << "NRREJ";
    }

    void opensWithFocusInFirstField()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstField);
        auto [d, dataset] = dialog(name);
        QWidget *field = d->findChild<QWidget *>(firstField);
        QVERIFY(field);
        // The same dialog object is opened twice. The second pass shows that the focus is set on
        // each opening and not just left over from construction.
        for (int opening = 0; opening < 2; ++opening) {
            dataset->insert();
            d->show();
            // QApplication::focusWidget() is null while no window of the application is active, so
            // the check has to wait for activation.
            QVERIFY(QTest::qWaitForWindowActive(d.get()));
            QWidget *focus = QApplication::focusWidget();
            // A compound control may pass the focus to an inner editor, so a descendant of the
            // field counts too. A null focus fails both tests and is reported as "no focus".
            QVERIFY2(focus == field || field->isAncestorOf(focus),
                     qPrintable(focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                                      : QStringLiteral("no focus")));
            // The next opening starts from the first field again, wherever the user left off.
            if (auto *last = d->findChildren<QLineEdit *>().value(3))
                last->setFocus();
            d->closeDialog();
            // Cancelling takes the dataset out of the insert, so the second pass starts with a
            // fresh one.
            dataset->cancel();
        }
    }
};

QTEST_MAIN(TestRecordFocus)
#include "test_recordfocus.moc"
