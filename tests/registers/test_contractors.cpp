/*
 * Drives the contractors page and its dialog through simulated mouse and key input, then checks
 * what reached the database. Each case works on a database of its own in a temporary directory,
 * with a dialog object and a page built over it. Opening the dialog takes two steps in a fixed
 * order: a handler is left with onNextModal, then a click or double-click on the page opens the
 * dialog and the handler fills it in and closes it. Results are read by SQL through mainFile, from
 * the adkontr dataset, or from the grid.
 */
#include "dataviews/dbgrid.h"
#include "registers/contractorspage.h"
#include "registers/tdkontr.h"
#include "tests/common/listtesting.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using testutil::child;

namespace {

// The button is looked up under `parent`, so pass the page for its own commands and the dialog for
// its buttons.
void click(QWidget *parent, const char *name)
{
    QTest::mouseClick(child<QPushButton>(parent, QLatin1String(name)), Qt::LeftButton);
}

// Text goes in as key input to the focused field, as a user would enter it, rather than through
// setText.
void typeInto(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, name);
    edit->setFocus();
    testutil::typeText(edit, text);
}

} // namespace

class TestContractors : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so each row
    // starts with an empty list.
    void init()
    {
        QFile::remove(QSettings().fileName()); // no list layout from an earlier case
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<TempFdb>(m_dir->path());
        m_dkontr = std::make_unique<Tdkontr>(m_db->fdb);
        m_page = std::make_unique<ContractorsPage>(m_db->fdb, *m_dkontr);
        m_page->resize(800, 400);
        m_page->show();
    }
    void cleanup()
    {
        // Reverse order of creation: the page is built on the dialog and the database, the dialog
        // on the database, and the database on files in the directory.
        m_page.reset();
        m_dkontr.reset();
        m_db.reset();
        m_dir.reset();
    }

    void okStoresAContractorOnlyWhenSomethingWasTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("erase");
        QTest::addColumn<int>("rows");
        QTest::newRow("nothing typed") << QString() << false << 0;
        QTest::newRow("typed and erased") << QStringLiteral("NAZWA") << true << 0;
        // The data rows pin the rule that one filled field is enough, whichever it is, while "x"
        // followed by Backspace counts as nothing typed.
        QTest::newRow("name") << QStringLiteral("NAZWA") << false << 1;
        QTest::newRow("web page only") << QStringLiteral("WWW") << false << 1;
    }
    void okStoresAContractorOnlyWhenSomethingWasTyped()
    {
        QFETCH(QString, field);
        QFETCH(bool, erase);
        QFETCH(int, rows);
        // The handler must be in place before the click that opens the dialog. It captures locals
        // by reference, which works because it runs while this function is still active.
        testutil::onNextModal([&](QWidget *dkontr) {
            if (!field.isEmpty()) {
                typeInto(dkontr, field, QStringLiteral("x"));
                if (erase)
                    QTest::keyClick(child<QLineEdit>(dkontr, field), Qt::Key_Backspace);
            }
            click(dkontr, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton10");

        QCOMPARE(m_db->mainFile("select count(*) from kontrahenci").toInt(), rows);
        // The dataset must agree with the file and be back in Browse, so a discarded entry leaves
        // no insert pending.
        QCOMPARE(m_db->fdb.adkontr.recordCount(), rows);
        QCOMPARE(m_db->fdb.adkontr.state(), Dataset::State::Browse);
    }

    void textRoundTripsThroughTheFile()
    {
        const QString name = QStringLiteral("Przedsiębiorstwo \"Źródło\" Sp. z o.o. – Łódź's");
        QString notes;
        for (int i = 0; i < 300; ++i)
            notes += QStringLiteral("Notatka %1: zapłacić fakturę 'FV/%1' \"pilne\" – żółw\n").arg(i);

        testutil::onNextModal([&](QWidget *dkontr) {
            typeInto(dkontr, QStringLiteral("NAZWA"), name);
            typeInto(dkontr, QStringLiteral("EMAIL"), QStringLiteral("biuro@źródło.pl"));
            // Index 1 is also the tab that the end of this test expects to find again.
            child<QTabWidget>(dkontr, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            child<QPlainTextEdit>(dkontr, QStringLiteral("NOTATKI"))->setPlainText(notes);
            click(dkontr, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton10");

        // A second Tfdb over the same directory shows what was stored, not what the first one
        // holds in memory.
        Tfdb reopened;
        TempFdb::open(reopened, m_dir->path());
        QCOMPARE(reopened.adkontr.recordCount(), 1);
        QCOMPARE(reopened.adkontr.fieldValue(QStringLiteral("NAZWA")).toString(), name);
        QCOMPARE(reopened.adkontr.fieldValue(QStringLiteral("EMAIL")).toString(), QStringLiteral("biuro@źródło.pl"));
        QCOMPARE(reopened.adkontr.fieldValue(QStringLiteral("NOTATKI")).toString(), notes);

        // The dialog comes back on the tab last shown.
        int tab = -1;
        // `tab` starts at -1, so the final comparison fails if the dialog never opens.
        testutil::onNextModal([&](QWidget *dkontr) {
            tab = child<QTabWidget>(dkontr, QStringLiteral("PageControl1"))->currentIndex();
            click(dkontr, "AdvGlowButton1");
        });
        click(m_page.get(), "AdvGlowButton10");
        QCOMPARE(tab, 1);
    }

    void editAndDeleteOnEmptyListAskForAContractor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Edytuj") << QStringLiteral("AdvGlowButton12");
        QTest::newRow("Usuń") << QStringLiteral("AdvGlowButton11");
        QTest::newRow("double-click") << QString();
    }
    void editAndDeleteOnEmptyListAskForAContractor()
    {
        QFETCH(QString, command);
        QString text;
        testutil::acceptNextMessageBox(&text);
        // An empty command stands for the double-click, which lands in the middle of the empty
        // grid.
        if (command.isEmpty())
            QTest::mouseDClick(child<DBGrid>(m_page.get(), QStringLiteral("DBGrid3"))->viewport(), Qt::LeftButton);
        else
            click(m_page.get(), qPrintable(command));
        QCOMPARE(text, QStringLiteral("Wybierz kontrahenta"));
        QCOMPARE(m_db->fdb.adkontr.state(), Dataset::State::Browse);
    }

    void editChangesTheStoredContractorAndAnulujKeepsIt()
    {
        storeContractor(QStringLiteral("Alfa"));
        storeContractor(QStringLiteral("Beta"));
        auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid3"));
        // Row 1 is Beta, the second stored. Leaving through AdvGlowButton1 must discard the town,
        // so MIASTO stays null in both records.
        typeTownInRow(grid, 1, "AdvGlowButton1");
        QCOMPARE(m_db->mainFile("select count(*) from kontrahenci where MIASTO is not null").toInt(), 0);

        typeTownInRow(grid, 1, "AdvGlowButton2");
        QCOMPARE(m_db->mainFile("select NAZWA from kontrahenci where MIASTO=?", {QStringLiteral("Gdańsk")}).toString(),
                 QStringLiteral("Beta"));
    }

    void deletingTheLastContractorEmptiesTheListAndAddStillWorks()
    {
        storeContractor(QStringLiteral("Alfa"));
        // No row is clicked first: the command has to act on the record left current by
        // storeContractor.
        click(m_page.get(), "AdvGlowButton11");
        QCOMPARE(m_db->mainFile("select count(*) from kontrahenci").toInt(), 0);
        QCOMPARE(child<DBGrid>(m_page.get(), QStringLiteral("DBGrid3"))->model()->rowCount(), 0);

        testutil::onNextModal([](QWidget *dkontr) {
            typeInto(dkontr, QStringLiteral("NAZWA"), QStringLiteral("Gamma"));
            click(dkontr, "AdvGlowButton2");
        });
        click(m_page.get(), "AdvGlowButton10");
        QCOMPARE(m_db->mainFile("select NAZWA from kontrahenci").toString(), QStringLiteral("Gamma"));
    }

    // Sorted by name from Z to A, the commands still act on the row the user
    // chose, and the sort is there again when the page is next built.
    void sortedListActsOnTheChosenRowAndComesBack()
    {
        for (const char *name : {"Łuczniczka", "Alfa", "Żbik", "Lasek"})
            storeContractor(QString::fromUtf8(name));
        auto *grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid3"));
        // The first click sorts upwards, the second turns it to Z to A.
        listtesting::clickTitle(grid->horizontalHeader(), 0);
        listtesting::clickTitle(grid->horizontalHeader(), 0);
        QCOMPARE(shownNames(grid), (QStringList{"Żbik", "Łuczniczka", "Lasek", "Alfa"}));

        // The second row shown is edited, then the third deleted.
        typeTownInRow(grid, 1, "AdvGlowButton2");
        // Shown and stored orders differ on purpose. Shown row 1 is Łuczniczka but the second
        // stored is Alfa; shown row 2 is Lasek but the third stored is Żbik. Mixing up the two
        // orders would change the wrong record.
        QCOMPARE(m_db->mainFile("select NAZWA from kontrahenci where MIASTO=?", {QStringLiteral("Gdańsk")}).toString(),
                 QStringLiteral("Łuczniczka"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        click(m_page.get(), "AdvGlowButton11");
        QCOMPARE(m_db->mainFile("select count(*) from kontrahenci where NAZWA='Lasek'").toInt(), 0);
        QCOMPARE(shownNames(grid), (QStringList{"Żbik", "Łuczniczka", "Alfa"}));

        // The new page is constructed before the assignment destroys the old one, so both exist
        // for a moment. The old grid pointer is dead afterwards and must be looked up again.
        m_page = std::make_unique<ContractorsPage>(m_db->fdb, *m_dkontr);
        m_page->show();
        grid = child<DBGrid>(m_page.get(), QStringLiteral("DBGrid3"));
        QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(shownNames(grid), (QStringList{"Żbik", "Łuczniczka", "Alfa"}));
    }

private:
    // A double-click on the row shown at `row` opens it; "Gdańsk" is typed as
    // its town and the dialog left through `button`.
    static void typeTownInRow(DBGrid *grid, int row, const char *button)
    {
        testutil::onNextModal([button](QWidget *dkontr) {
            typeInto(dkontr, QStringLiteral("MIASTO"), QStringLiteral("Gdańsk"));
            click(dkontr, button);
        });
        // visualRect gives viewport coordinates, hence the event goes to the viewport and not to
        // the grid itself.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }

    static QStringList shownNames(const DBGrid *grid) { return listtesting::columnTexts(grid->model(), 0); }

    // Stores a record straight through the dataset, bypassing the dialog, with every field but
    // NAZWA left unset.
    void storeContractor(const QString &name)
    {
        Dataset &ds = m_db->fdb.adkontr;
        ds.insert();
        ds.setFieldValue(QStringLiteral("NAZWA"), name);
        ds.applyUpdates(-1);
    }

    // Declared in order of dependence, so that default destruction also takes the page first and
    // the directory last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFdb> m_db;
    std::unique_ptr<Tdkontr> m_dkontr;
    std::unique_ptr<ContractorsPage> m_page;
};

// Supplies main() with the application object that widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestContractors)
#include "test_contractors.moc"
