#include "data/connection.h"
#include "data/dataset.h"
#include "data/tfdb.h"
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tdprac.h"
#include "registers/tspozn.h"
#include "registers/tzatrud.h"
#include "tests/registers/tempfdb.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Brings forward every tab page that holds the widget.
void showPagesOf(QWidget *w)
{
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

private:
    RecordDialog *dialog(const QString &name) const;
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
    auto akta = std::make_unique<Takta>(fdb);
    auto zatrud = std::make_unique<Tzatrud>(fdb);
    akta->setEmploymentDialog(zatrud.get());
    m_dialogs.push_back(std::move(akta));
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

RecordDialog *TestRecordDialogs::dialog(const QString &name) const
{
    for (const auto &d : m_dialogs)
        if (d->objectName() == name)
            return d.get();
    return nullptr;
}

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
    ds.insert();
    d->show();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    auto *w = d->findChild<QWidget *>(field);
    QVERIFY(w);
    showPagesOf(w);
    w->setFocus();
    QVERIFY(w->hasFocus());

    // A window opened over the dialog is noted and closed, so the test goes on.
    bool otherDialogOpened = false;
    QTimer watch;
    watch.setInterval(20);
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
    QTest::qWait(50);

    QVERIFY(d->isVisible());
    QVERIFY(!otherDialogOpened);
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(ds.pendingCount(), 0);
    const QString table = untouchedTable.isEmpty() ? ds.table() : untouchedTable;
    QCOMPARE(ds.connection()->scalar(QStringLiteral("select count(*) from ") + table).toInt(), 0);
    for (QPushButton *b : d->findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    ds.cancel();
}

QTEST_MAIN(TestRecordDialogs)
#include "test_recorddialogs.moc"
