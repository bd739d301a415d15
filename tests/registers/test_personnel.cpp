/*
 * Drives the personnel list and the dialogs it opens by simulated clicks and typing, then compares
 * what the database and the datasets hold. A modal dialog blocks the click that opens it, so a
 * test arms testutil::onNextModal first; the callback works inside the open dialog and has to
 * close it before the click returns. Values seen inside travel out through captured locals. init()
 * gives each test and data row a new directory, database and widgets, so ids start from 1.
 */
#include "data/dataerror.h"
#include "dataviews/dbgrid.h"
#include "registers/detailrows.h"
#include "registers/personnelpage.h"
#include "registers/takta.h"
#include "registers/tzatrud.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using testutil::child;

namespace {

void click(QWidget *parent, const char *name)
{
    QTest::mouseClick(child<QPushButton>(parent, QLatin1String(name)), Qt::LeftButton);
}

void typeInto(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, QLatin1String(name));
    edit->setFocus();
    testutil::typeText(edit, text);
}

// Adds one employment row through zatrud from inside an open akta.
void addEmploymentRow(QWidget *akta, const QString &employer)
{
    // Armed before the click below, because that click waits until the employment dialog closes.
    // The file's dialog stays open underneath meanwhile.
    testutil::onNextModal([employer](QWidget *zatrud) {
        typeInto(zatrud, "PRACODAWCA", employer);
        // Here AdvGlowButton1 stores the row; in the personnel file dialog the button of the same
        // name is the cancelling one.
        click(zatrud, "AdvGlowButton1");
    });
    click(akta, "AdvGlowButton15");
}

} // namespace

// On the page AdvGlowButton15 adds a file, 16 deletes the current one and 17 edits it. In the
// file's dialog AdvGlowButton2 stores and AdvGlowButton1 cancels, while 15 and 16 add and delete
// employment rows.
class TestPersonnel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Built in order of dependence: the dialogs refer to the database, the file dialog to the
        // employment dialog, and the page to the file dialog. cleanup() goes the other way.
        m_db = std::make_unique<TempFdb>(m_dir->path());
        m_zatrud = std::make_unique<Tzatrud>(m_db->fdb);
        m_akta = std::make_unique<Takta>(m_db->fdb, *m_zatrud);
        m_page = std::make_unique<PersonnelPage>(m_db->fdb, *m_akta);
        m_page->resize(800, 400);
        m_page->show();
    }
    void cleanup()
    {
        m_page.reset();
        m_akta.reset();
        m_zatrud.reset();
        m_db.reset();
        m_dir.reset();
    }

    void emptyNewFileStoresOnlyItsIdAndOpensOnFirstTab()
    {
        auto *pages = child<QTabWidget>(m_akta.get(), QStringLiteral("PageControl1"));
        auto *education = child<QTabWidget>(m_akta.get(), QStringLiteral("PageControl2"));
        // Both tab controls are moved off their first page beforehand, so a reset on opening can
        // be told from a control that never moved.
        pages->setCurrentIndex(3);
        education->setCurrentIndex(2);

        int shownTab = -1, shownSubTab = -1;
        testutil::onNextModal([&](QWidget *akta) {
            shownTab = pages->currentIndex();
            shownSubTab = education->currentIndex();
            click(akta, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton15");

        QCOMPARE(shownTab, 0);
        QCOMPARE(shownSubTab, 2);
        QCOMPARE(m_db->mainFile("select count(*) from akta").toInt(), 1);
        QCOMPARE(m_db->mainFile("select id from akta").toInt(), 1);
        QCOMPARE(m_db->mainFile("select count(*) from akta where NAZWISKOIMIE is null and DATAURODZ is null"
                                " and KURSY is null and OSOBADOWYP is null").toInt(), 1);
        // Storing the file spent id 1. take() only reads the next id, which is why a test can ask
        // for it without using it up.
        QCOMPARE(idcounter::take(m_db->fdb.adid), 2);
    }

    void textRoundTripsThroughTheFile()
    {
        const QString name = QStringLiteral("Żółć-Gęślą \"Jaźń\" O'Brien");
        QString memo;
        for (int i = 0; i < 400; ++i)
            memo += QStringLiteral("Kurs %1: BHP – źdźbło, łódź, ‘cytat’ \"inny\"\n").arg(i);

        testutil::onNextModal([&](QWidget *akta) {
            typeInto(akta, "NAZWISKOIMIE", name);
            child<QPlainTextEdit>(akta, QStringLiteral("KURSY"))->setPlainText(memo);
            click(akta, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton15");

        // A second Tfdb reads the same directory, so the values compared come from the stored file
        // and not from the dialog's dataset in memory.
        Tfdb reopened;
        TempFdb::open(reopened, m_dir->path());
        QCOMPARE(reopened.adakta.recordCount(), 1);
        QCOMPARE(reopened.adakta.fieldValue(QStringLiteral("NAZWISKOIMIE")).toString(), name);
        QCOMPARE(reopened.adakta.fieldValue(QStringLiteral("KURSY")).toString(), memo);
    }

    void employmentRowsAreStoredAtTheirOwnOk_data()
    {
        QTest::addColumn<bool>("existingFile");
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<int>("rowsKept");
        // The row is kept even after cancelling, since it was stored by its own dialog and the
        // existing file still owns it.
        QTest::newRow("existing file, Anuluj") << true << QStringLiteral("AdvGlowButton1") << 1;
        QTest::newRow("new file, Ok") << false << QStringLiteral("AdvGlowButton2") << 1;
        // Abandoning a new file takes its employment rows with it, as its id will be given out
        // again.
        QTest::newRow("new file abandoned") << false << QStringLiteral("AdvGlowButton1") << 0;
    }
    void employmentRowsAreStoredAtTheirOwnOk()
    {
        QFETCH(bool, existingFile);
        QFETCH(QString, closeWith);
        QFETCH(int, rowsKept);
        if (existingFile)
            storeFile(QStringLiteral("Nowak Jan"));
        // The first file stored in a new database has id 1; for a new one, take() tells the id the
        // dialog is about to use.
        const int fileId = existingFile ? 1 : idcounter::take(m_db->fdb.adid);

        // Starts at -1 so that a callback that never ran cannot pass for a count.
        int rowsWhileOpen = -1;
        testutil::onNextModal([&](QWidget *akta) {
            typeInto(akta, "NAZWISKOIMIE", QStringLiteral("Kowalska Łucja"));
            addEmploymentRow(akta, QStringLiteral("Huta Łaziska"));
            // Counted with the file's dialog still open, so the row can only have been written by
            // the employment dialog.
            rowsWhileOpen = m_db->mainFile("select count(*) from zatrudnienie where id=?", {fileId}).toInt();
            click(akta, qPrintable(closeWith));
        });
        click(m_page.get(), existingFile ? "AdvGlowButton17" : "AdvGlowButton15");

        QCOMPARE(rowsWhileOpen, 1);
        QCOMPARE(m_db->mainFile("select count(*) from zatrudnienie where id=? and PRACODAWCA=?",
                                {fileId, QStringLiteral("Huta Łaziska")}).toInt(), rowsKept);
        if (existingFile) // "Anuluj" reverts only the file's own fields
            QCOMPARE(m_db->mainFile("select NAZWISKOIMIE from akta").toString(), QStringLiteral("Nowak Jan"));
    }

    void abandonedNewFileHandsItsIdToTheNextWithAnEmptyHistory()
    {
        int firstId = 0;
        testutil::onNextModal([&](QWidget *akta) {
            firstId = m_db->fdb.adakta.fieldValue(QStringLiteral("id")).toInt();
            addEmploymentRow(akta, QStringLiteral("Firma A"));
            click(akta, "AdvGlowButton1");
        });
        click(m_page.get(), "AdvGlowButton15");

        // If neither callback ran, both ids would be 0 and equal; historyRows at -1 makes the test
        // fail all the same.
        int secondId = 0, historyRows = -1;
        testutil::onNextModal([&](QWidget *akta) {
            secondId = m_db->fdb.adakta.fieldValue(QStringLiteral("id")).toInt();
            historyRows = child<DBGrid>(akta, QStringLiteral("DBGrid1"))->model()->rowCount();
            click(akta, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton15");

        // Cancelling does not move the counter, so the second file gets the id of the first. Had
        // Firma A stayed under that id, it would show up in the new file's history.
        QCOMPARE(secondId, firstId);
        QCOMPARE(historyRows, 0);
        QCOMPARE(m_db->mainFile("select count(*) from akta").toInt(), 1);
    }

    void gridCellEditIsWrittenWhenTheGridLeavesTheRow()
    {
        storeFile(QStringLiteral("Nowak Jan"));
        storeEmployment(1, QStringLiteral("Firma A"));
        storeEmployment(1, QStringLiteral("Firma B"));

        QString storedBeforeClosing;
        testutil::onNextModal([&](QWidget *akta) {
            child<QTabWidget>(akta, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            auto *grid = child<DBGrid>(akta, QStringLiteral("DBGrid1"));
            const QModelIndex first = grid->model()->index(0, 1);
            grid->setCurrentIndex(first);
            grid->edit(first);
            if (auto *editor = grid->viewport()->findChild<QLineEdit *>()) {
                editor->selectAll();
                testutil::typeText(editor, QStringLiteral("Główny księgowy"));
            }
            const QModelIndex second = grid->model()->index(1, 1);
            // visualRect() is in viewport coordinates, so the click goes to the viewport and not
            // to the grid. Moving to the second row is what makes the first one be written.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
            // Read before the dialog is closed, and it is then closed by cancelling, so neither
            // button can be what stored the value.
            storedBeforeClosing = m_db->mainFile("select STANOWISKO from zatrudnienie where PRACODAWCA='Firma A'")
                                      .toString();
            click(akta, "AdvGlowButton1");
        });
        click(m_page.get(), "AdvGlowButton17");

        QCOMPARE(storedBeforeClosing, QStringLiteral("Główny księgowy"));
    }

    void deletingAFileLeavesItsEmploymentRows()
    {
        storeFile(QStringLiteral("Nowak Jan"));
        storeEmployment(1, QStringLiteral("Firma A"));

        // No modal handler is armed in this test, so a question or message opened by either click
        // would leave it waiting.
        click(m_page.get(), "AdvGlowButton16");

        QCOMPARE(m_db->mainFile("select count(*) from akta").toInt(), 0);
        QCOMPARE(m_db->mainFile("select count(*) from zatrudnienie where id=1").toInt(), 1);
        click(m_page.get(), "AdvGlowButton16"); // empty list: nothing happens, no message
        QCOMPARE(m_db->fdb.adakta.recordCount(), 0);
    }

    void deletingAnEmploymentRowWritesAtOnce()
    {
        storeFile(QStringLiteral("Nowak Jan"));
        storeEmployment(1, QStringLiteral("Firma A"));

        int rowsAfterDelete = -1;
        testutil::onNextModal([&](QWidget *akta) {
            click(akta, "AdvGlowButton16");
            rowsAfterDelete = m_db->mainFile("select count(*) from zatrudnienie").toInt();
            click(akta, "AdvGlowButton16"); // no rows left: nothing happens
            click(akta, "AdvGlowButton17");
            click(akta, "AdvGlowButton1");
        });
        click(m_page.get(), "AdvGlowButton17");

        QCOMPARE(rowsAfterDelete, 0);
    }

    void editOnEmptyListAsksForAnEmployee_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Edytuj") << false;
        QTest::newRow("double-click") << true;
    }
    void editOnEmptyListAsksForAnEmployee()
    {
        QFETCH(bool, doubleClick);
        QString text;
        testutil::acceptNextMessageBox(&text);
        if (doubleClick)
            QTest::mouseDClick(child<DBGrid>(m_page.get(), QStringLiteral("DBGrid5"))->viewport(), Qt::LeftButton);
        else
            click(m_page.get(), "AdvGlowButton17");
        QCOMPARE(text, QStringLiteral("Wybierz pracownika"));
        QCOMPARE(m_db->fdb.adakta.state(), Dataset::State::Browse);
    }

    void doubleClickOpensThatFile()
    {
        storeFile(QStringLiteral("Nowak Jan"));
        storeFile(QStringLiteral("Wiśniewska Ewa"));
        auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid5"));
        const QPoint second = grid->visualRect(grid->model()->index(1, 0)).center();
        // A single click first makes the second file current; the double click then falls on the
        // same point.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);

        QString shown;
        Dataset::State state{};
        testutil::onNextModal([&](QWidget *akta) {
            shown = child<QLineEdit>(akta, QStringLiteral("NAZWISKOIMIE"))->text();
            state = m_db->fdb.adakta.state();
            click(akta, "AdvGlowButton1");
        });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);

        QCOMPARE(shown, QStringLiteral("Wiśniewska Ewa"));
        QCOMPARE(state, Dataset::State::Edit);
    }

    // Removing the rows of an abandoned file first writes a row left mid-edit;
    // when the file refuses that row, the removal stops and says why.
    void rowLeftMidEditThatTheFileRefusesStopsTheRemoval()
    {
        Tfdb &fdb = m_db->fdb;
        storeEmployment(5, QStringLiteral("Stary"));
        storeEmployment(5, QStringLiteral("Drugi"));
        // From now on SQLite aborts an UPDATE that touches a row of this table, with this text.
        // The inserts above are already made, and a delete would still go through.
        fdb.adConnection1.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON zatrudnienie BEGIN "
                                              "SELECT RAISE(ABORT, 'odmowa zapisu'); END"));
        fdb.adzatr.first();
        fdb.adzatr.edit();
        // There is no post() here, so the change exists only in the row being edited when the
        // removal starts.
        fdb.adzatr.setFieldValue(QStringLiteral("PRACODAWCA"), QStringLiteral("Nowy"));
        try {
            detailrows::removeRowsOf(fdb.adzatr, QStringLiteral("id"), 5);
            QFAIL("the refused row went unnoticed");
        } catch (const DataError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("nie został zapisany")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("odmowa zapisu")), qPrintable(e.message()));
        }
        // Both rows survive with their old names: the refused change was not written and no row
        // was deleted.
        QCOMPARE(m_db->mainFile(QStringLiteral("SELECT group_concat(PRACODAWCA) FROM zatrudnienie")).toString(),
                 QStringLiteral("Stary,Drugi"));
    }

private:
    void storeFile(const QString &name)
    {
        Dataset &ds = m_db->fdb.adakta;
        ds.insert();
        // take() reads the id and advance() spends it after the row is written, so two calls in a
        // row store ids 1 and 2. Without advance() the second file would get id 1 as well.
        ds.setFieldValue(QStringLiteral("id"), idcounter::take(m_db->fdb.adid));
        ds.setFieldValue(QStringLiteral("NAZWISKOIMIE"), name);
        ds.applyUpdates(-1);
        idcounter::advance(m_db->fdb.adid);
    }
    void storeEmployment(int fileId, const QString &employer)
    {
        Dataset &ds = m_db->fdb.adzatr;
        ds.insert();
        ds.setFieldValue(QStringLiteral("id"), fileId);
        ds.setFieldValue(QStringLiteral("PRACODAWCA"), employer);
        ds.applyUpdates(-1);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
    std::unique_ptr<Takta> m_akta;
    std::unique_ptr<Tzatrud> m_zatrud;
    std::unique_ptr<PersonnelPage> m_page;
};

QTEST_MAIN(TestPersonnel)
#include "test_personnel.moc"
