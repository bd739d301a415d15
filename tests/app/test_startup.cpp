// Start-up, editions, navigation and close of the main window.
#include "app/application.h"
#include "app/dialogs.h"
#include "registers/tdauta.h"
#include "app/forms.h"
#include "app/ribbon.h"
#include "data/tfdb.h"
#include "documents/webcopy.h"
#include "extras/weblinks.h"
#include "extras/webpage.h"
#include "tests/extras/loopbackserver.h"
#include "tests/common/readonlyvfs.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Runs SQL on a file directly, as another program would.
void sql(const QString &path, const char *statement)
{
    // Opens its own connection, which creates the file if it does not exist yet, so tests can lay
    // out databases before the program starts. The error text is copied before sqlite3_free
    // releases it, and the check on the result comes last so that the connection is closed even
    // when the statement fails.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

QVariant scalar(const QString &path, const char *statement)
{
    // Opened read-only so that looking at a file cannot create or change it. The result is the
    // first column of the first row as text, copied before sqlite3_finalize invalidates it; a
    // failed query or an empty result gives an invalid QVariant.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(db, statement, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

QToolButton *button(Tgl *gl, const char *name)
{
    return gl->findChild<QToolButton *>(QString::fromLatin1(name));
}

} // namespace

// Each test starts the program through createForms on databases in its own directory; tests that
// need given contents write them there before that. The returned Forms is local to the test, so it
// is gone before the next init swaps the directory.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;

    std::unique_ptr<Forms> start(const QString &edition)
    {
        auto forms = createForms(m_desktop, m_dir->path(), edition);
        // Shown at once because several tests check isVisible on widgets inside the window, which
        // is false as long as the window itself is hidden.
        forms->gl->show();
        return forms;
    }

    // Starts the program, closing and collecting every message box start-up raises.
    std::unique_ptr<Forms> startCollectingBoxes(QStringList *boxes)
    {
        // A box raised during start-up blocks createForms in a nested event loop, where this timer
        // still fires and closes it. Texts are collected in the order the boxes appear. The timer
        // is local, so boxes that come after this function returns are no longer answered.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *boxes << box->text();
                box->accept();
            }
        });
        closer.start(20);
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        QTest::qWait(200);
        return forms;
    }

    // The 15 datasets that the damaged-file test goes through. Its four lists of lost names, 5 + 1
    // + 1 + 8, together name each of them once, so a dataset added here also belongs in the list
    // for its file.
    static QList<Dataset *> datasets(Tfdb &fdb)
    {
        return {&fdb.addok, &fdb.addekl, &fdb.adid, &fdb.adprac, &fdb.adspoz, &fdb.adl4, &fdb.adurlopy,
                &fdb.adakta, &fdb.adzatr, &fdb.adkontr, &fdb.adauta, &fdb.adac, &fdb.adoc, &fdb.adnw, &fdb.adwin};
    }

    static int uncaughtErrors() { return static_cast<Application *>(QCoreApplication::instance())->uncaughtErrors(); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Set again for each test, because treeFileFromCurrentDirectoryOnly leaves the current
        // directory pointing at one that is deleted when that test ends.
        QDir::setCurrent(m_dir->path());
        m_desktop.requests.clear();
    }

    void editionProfile_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("visibleTabs");
        QTest::addColumn<int>("activeRibbonPage");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("mainDb");
        QTest::addColumn<QString>("portalCaption");
        QTest::addColumn<QString>("documentsTab");

        const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("Merovin XQ") << "Merovin XQ" << "Merovin XQ" << all << 1 << 0 << "merovin.db" << "Vuvuza derizoriv" << "Dokumenty";
        QTest::newRow("Tarkel XQ") << "Tarkel XQ" << "Merovin XQ" << all << 1 << 0 << "rolnik.db" << "Z-erozi RO" << "Dokumenty";
        // Shows the Merovin XQ caption and all eight tabs but opens on page 8 instead of 0, so it
        // is not the fallback case.
        QTest::newRow("SELDAR 2015") << "SELDAR 2015" << "Merovin XQ" << all << 1 << 8 << "merovin.db" << "Vuvuza derizoriv" << "Dokumenty";
        QTest::newRow("centrum") << "SELDAR 2015 - CENTRUM DOKUMENTACJI" << "SELDAR 2015 - CENTRUM DOKUMENTACJI" << QList<int>{1, 5} << 1 << 0 << "merovin.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        QTest::newRow("dedoradiz") << "SELDAR 2015 - DEDORADIZ" << "SELDAR 2015 - DEDORADIZ" << QList<int>{1, 5} << 1 << 0 << "dedoradiz.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        // The edition text has to match exactly, blanks around the hyphen included: this one is
        // written without them, while DEDORADIZ spelled the same way further down is unknown and
        // falls back to the Merovin XQ settings.
        QTest::newRow("deklaracje") << "SELDAR 2015-DEKLARACJE" << "SELDAR 2015-DEKLARACJE" << QList<int>{2, 5} << 2 << 4 << "merovin.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        QTest::newRow("transport") << "SELDAR 2015 - TRANSPORT" << "SELDAR 2015 - TRANSPORT" << QList<int>{3, 5} << 3 << 7 << "merovin.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        QTest::newRow("wyceny") << "SELDAR 2015 - WYCENY I KOSZTORYSY" << "SELDAR 2015 - WYCENY I KOSZTORYSY" << QList<int>{6, 8} << 6 << 8 << "merovin.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        QTest::newRow("dodatki") << "SELDAR 2015 - DODATKI" << "SELDAR 2015 - DODATKI" << QList<int>{7, 8} << 7 << 8 << "merovin.db" << "Vuvuza derizoriv" << "Baza dokumentów";
        QTest::newRow("unknown: spacing differs") << "SELDAR 2015-DEDORADIZ" << "Merovin XQ" << all << 1 << 0 << "merovin.db" << "Vuvuza derizoriv" << "Dokumenty";
        QTest::newRow("unknown: case differs") << "seldar 2015 - dodatki" << "Merovin XQ" << all << 1 << 0 << "merovin.db" << "Vuvuza derizoriv" << "Dokumenty";
    }

    void editionProfile()
    {
        QFETCH(QString, edition);
        QFETCH(QString, caption);
        QFETCH(QList<int>, visibleTabs);
        QFETCH(int, activeRibbonPage);
        QFETCH(int, startPage);
        QFETCH(QString, mainDb);
        QFETCH(QString, portalCaption);
        QFETCH(QString, documentsTab);

        auto forms = start(edition);
        Tgl *gl = forms->gl;
        QCOMPARE(gl->soft, edition);
        QCOMPARE(gl->windowTitle(), QStringLiteral("gl"));
        QCOMPARE(gl->caption(), caption);
        Ribbon *ribbon = gl->AdvToolBarPager1;
        QVERIFY(!ribbon->isTabVisible(0));
        for (int page = 1; page <= 8; ++page)
            QCOMPARE(ribbon->isTabVisible(page), visibleTabs.contains(page));
        QCOMPARE(ribbon->activePage(), activeRibbonPage);
        QCOMPARE(ribbon->pageCaption(1), documentsTab);
        QCOMPARE(gl->contentPage(), startPage);
        QVERIFY(!gl->PageControl1->tabBar()->isVisible());
        QCOMPARE(button(gl, "AdvGlowButton29")->text(), portalCaption);
        QVERIFY(QFile::exists(m_dir->filePath(mainDb)));
        // These three files have the same names in each edition tested; just the main database
        // differs.
        for (const char *file : {"tarkel.db", "deklaracje.db", "auta.db"})
            QVERIFY(QFile::exists(m_dir->filePath(QString::fromLatin1(file))));
        QVERIFY(forms->fdb->addok.isOpen());
        QVERIFY(forms->fdb->adurlopy.isOpen());
    }

    void counterSeededOnceOnly()
    {
        {
            auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
            QCOMPARE(forms->fdb->adid.recordCount(), 1);
            QCOMPARE(forms->fdb->adid.fieldValue(QStringLiteral("id")).toInt(), 1);
        }
        // Runs between the two starts, when the braces have already destroyed the first Forms. The
        // second start must find one row holding 41: seeding again would give a second row or a
        // number back at 1, and keys already handed out could come round again.
        sql(m_dir->filePath(QStringLiteral("tarkel.db")), "UPDATE id SET id = 41");
        {
            auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
            QCOMPARE(forms->fdb->adid.recordCount(), 1);
            QCOMPARE(forms->fdb->adid.fieldValue(QStringLiteral("id")).toInt(), 41);
        }
    }

    void waitingDeclarationsReplaceOld()
    {
        const QString dbPath = m_dir->filePath(QStringLiteral("deklaracje.db"));
        sql(dbPath, "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('old.pdf', 'PIT\\')");
        // In C++ source the doubled backslash puts a single one in the table. The waiting file
        // holds 2 rows and the old one 1, so a count of 2 means replaced; merging them would give
        // 3.
        sql(dbPath + QStringLiteral(".NEW"), "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('PIT-37.pdf', 'PIT\\'), ('VAT-7.pdf', 'VAT\\')");

        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        // The waiting file is used up by this start, so the next one does not replace the
        // declarations again.
        QVERIFY(!QFile::exists(dbPath + QStringLiteral(".NEW")));
        QCOMPARE(forms->fdb->addekl.recordCount(), 2);
        QCOMPARE(forms->fdb->addekl.fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("PIT-37.pdf"));
    }

    void damagedReplacementKeepsOldAndReports()
    {
        const QString dbPath = m_dir->filePath(QStringLiteral("deklaracje.db"));
        sql(dbPath, "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('old.pdf', 'PIT\\')");
        QFile bad(dbPath + QStringLiteral(".NEW"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // 8192 bytes of one letter do not carry the header SQLite expects, so the replacement has
        // to be found unusable before the old file is given up.
        bad.write(QByteArray(8192, 'x'));
        bad.close();

        QString shown;
        testutil::acceptNextMessageBox(&shown);
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(scalar(dbPath, "SELECT nazwa FROM dokumenty").toString(), QStringLiteral("old.pdf"));
    }

    void unreadableDatabaseShowsErrorAndKeepsRunning()
    {
        QFile junk(m_dir->filePath(QStringLiteral("dedoradiz.db")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Damages the main database alone. Page 7, opened at the end, shows the vehicles, which
        // have a file of their own.
        junk.write(QByteArray("this is not a database file at all").repeated(200));
        junk.close();

        QString shown;
        testutil::acceptNextMessageBox(&shown);
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        QTRY_VERIFY(!shown.isEmpty());
        // The window is up and its navigation works.
        QVERIFY(forms->gl->isVisible());
        button(forms->gl, "AdvToolBarButton4")->click();
        QCOMPARE(forms->gl->contentPage(), 7);
    }

    void damagedFileCostsOnlyItsOwnDatasets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("vehicles") << "auta.db" << QStringList{"adauta", "adac", "adoc", "adnw", "adwin"};
        QTest::newRow("declarations") << "deklaracje.db" << QStringList{"addekl"};
        QTest::newRow("counter") << "tarkel.db" << QStringList{"adid"};
        QTest::newRow("main") << "dedoradiz.db"
                              << QStringList{"addok", "adprac", "adspoz", "adl4", "adurlopy", "adakta", "adzatr", "adkontr"};
    }

    // One box names the file and quotes the engine after saying what
    // happened; every dataset of the other files opens, the catalogue's too.
    void damagedFileCostsOnlyItsOwnDatasets()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lost);
        const int uncaught = uncaughtErrors();
        // Gives the catalogue one document before the damage is done. In the "main" row the junk
        // then overwrites this same file, since opening for writing truncates it, which is why the
        // document count below is checked only when addok is not among the lost.
        sql(m_dir->filePath(QStringLiteral("dedoradiz.db")),
            "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('Umowa.doc', 'Kadry\\')");
        QFile junk(m_dir->filePath(file));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray("this is not a database file at all").repeated(200));
        junk.close();

        QStringList boxes;
        auto forms = startCollectingBoxes(&boxes);
        // One box for the damaged file, not one for each dataset: the "vehicles" row loses five
        // datasets and still must raise a single box.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Nie można otworzyć bazy danych „")), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(file), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(QStringLiteral("(file is not a database)")), qPrintable(boxes[0]));
        // Comparing the two booleans with != demands that a dataset is open exactly when it is not
        // in the list. With auta.db damaged, adauta must be closed and adid open; a dataset closed
        // without cause fails as much as one open by mistake.
        for (Dataset *d : datasets(*forms->fdb))
            QVERIFY2(d->isOpen() != lost.contains(d->objectName()), qPrintable(d->objectName()));
        if (!lost.contains(QStringLiteral("addok"))) {
            QCOMPARE(forms->fdb->addok.recordCount(), 1);
            QCOMPARE(forms->gl->contentPage(), 0);
        }
        QCOMPARE(uncaughtErrors(), uncaught);
    }

    // An older main file the program may not write lacks the register tables:
    // the file is announced as read-only, the datasets it cannot serve are
    // named with it, and the catalogue it holds opens.
    void readOnlyMainFileWithoutTheRegisterTablesKeepsTheCatalogue()
    {
        const int uncaught = uncaughtErrors();
        sql(m_dir->filePath(QStringLiteral("dedoradiz.db")),
            "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('Umowa.doc', 'Kadry\\')");
        // Comes after the file has been written and before the program opens it. A read-only file
        // cannot be given the register tables, so their datasets have nothing to open.
        const ReadOnlyFiles readOnly({QStringLiteral("dedoradiz.db")});
        QStringList boxes;
        auto forms = startCollectingBoxes(&boxes);
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].contains(QStringLiteral("tylko do odczytu")) && boxes[0].contains(QStringLiteral("dedoradiz.db")),
                 qPrintable(boxes[0]));
        QVERIFY2(boxes[1].startsWith(QStringLiteral("Części danych nie można było otworzyć")), qPrintable(boxes[1]));
        QVERIFY2(boxes[1].contains(QStringLiteral("no such table: pracownicy")), qPrintable(boxes[1]));
        QVERIFY2(boxes[1].contains(QStringLiteral("dedoradiz.db")), qPrintable(boxes[1]));
        // Trying to create the tables anyway would bring up SQLite's "attempt to write a readonly
        // database"; that text must not reach the user in either box.
        QVERIFY(!boxes.join(QLatin1Char(' ')).contains(QStringLiteral("attempt to write")));
        QCOMPARE(forms->fdb->addok.recordCount(), 1);
        QVERIFY(!forms->fdb->adprac.isOpen());
        for (Dataset *d : {&forms->fdb->addekl, &forms->fdb->adid, &forms->fdb->adauta})
            QVERIFY2(d->isOpen(), qPrintable(d->objectName()));
        // Destroyed before the count is compared, so that an error raised while closing is
        // included.
        forms.reset();
        QCOMPARE(uncaughtErrors(), uncaught);
    }

    void navigationSwitchesOnlyContentPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        QTest::newRow("Szefa") << "AdvToolBarButton2" << 1;
        QTest::newRow("Sekretarki") << "AdvToolBarButton3" << 2;
        QTest::newRow("Akta osobowe") << "AdvToolBarButton1" << 3;
        QTest::newRow("Dokumenty") << "AdvToolBarButton11" << 0;
        QTest::newRow("Samochody") << "AdvToolBarButton4" << 7;
    }

    void navigationSwitchesOnlyContentPage()
    {
        QFETCH(QString, name);
        QFETCH(int, page);
        auto forms = start(QStringLiteral("Merovin XQ"));
        Tgl *gl = forms->gl;
        // Starts from ribbon page 3 and content page 5. None of the rows leads to page 5, so a
        // click that does nothing is noticed, and the ribbon must still be on 3 afterwards.
        gl->AdvToolBarPager1->setActivePage(3);
        gl->showContentPage(5);
        auto *b = gl->findChild<QToolButton *>(name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(gl->contentPage(), page);
        QCOMPARE(gl->AdvToolBarPager1->activePage(), 3);
    }

    void ribbonTabClickLeavesContentPage()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        Tgl *gl = forms->gl;
        gl->showContentPage(7);
        auto *tabs = gl->AdvToolBarPager1->findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
        QVERIFY(tabs);
        // QTabBar keeps the index of a hidden tab, so although page 0 is hidden, tab 5 is still
        // ribbon page 5.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
        QCOMPARE(gl->AdvToolBarPager1->activePage(), 5);
        QCOMPARE(gl->contentPage(), 7);
    }

    void ribbonButtonsInOrder()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        auto *toolbar = forms->gl->findChild<QWidget *>(QStringLiteral("AdvToolBar6"));
        QVERIFY(toolbar);
        QStringList names;
        // findChildren follows the order in which the parent holds its children, not their place
        // on the screen, so this checks the order in which the toolbar was filled.
        for (QToolButton *b : toolbar->findChildren<QToolButton *>())
            names << b->objectName();
        const QStringList expected{"AdvGlowButton26", "AdvGlowButton27", "AdvGlowButton28", "AdvGlowButton38",
                                   "AdvGlowButton29", "AdvGlowButton37", "AdvGlowButton36", "AdvGlowButton46",
                                   "AdvGlowButton47", "AdvGlowButton48", "AdvGlowButton39"};
        QCOMPARE(names, expected);
        QCOMPARE(button(forms->gl, "AdvToolBarButton15")->text(), QStringLiteral("Moje dokumenty"));
        QCOMPARE(button(forms->gl, "AdvGlowButton50")->text(), QStringLiteral("Kody CPV,CPC"));
    }

    void treeFileFromCurrentDirectoryOnly()
    {
        // Databases follow the application directory even when started elsewhere.
        QTemporaryDir elsewhere;
        // The databases' directory is handed to createForms, while the current directory now
        // points elsewhere. A path taken relative to the current directory would put dedoradiz.db
        // into the wrong one, which the second check catches.
        QDir::setCurrent(elsewhere.path());
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("dedoradiz.db"))));
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("dedoradiz.db"))));
    }

    void familyButtonShowsDeclarationsOfThatFamily()
    {
        // The lower-case folder counts as part of the PIT family too: of the three rows PIT-37 and
        // PIT-36 must remain and VAT-7 must go, which gives the count of 2.
        sql(m_dir->filePath(QStringLiteral("deklaracje.db")),
            "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT);"
            "INSERT INTO dokumenty VALUES ('PIT-37.pdf', 'PIT\\'), ('VAT-7.pdf', 'VAT\\'), ('PIT-36.pdf', 'pit\\')");
        auto forms = start(QStringLiteral("Merovin XQ"));
        forms->gl->showContentPage(7);
        QTest::mouseClick(button(forms->gl, "AdvToolBarButton9"), Qt::LeftButton);
        QCOMPARE(forms->gl->contentPage(), 4);
        QCOMPARE(forms->fdb->addekl.recordCount(), 2);
    }

    void searchFromAnotherPageEndsOnDocuments()
    {
        sql(m_dir->filePath(QStringLiteral("dedoradiz.db")),
            "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT);"
            "INSERT INTO dokumenty VALUES ('Umowa o pracę.doc', 'Kadry\\')");
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        forms->gl->showContentPage(6);

        // Type a phrase that matches nothing, press "Ok", then answer the message.
        QString message;
        // Two modal windows follow from one click on the ribbon: first the search dialog, then the
        // message that nothing was found. The second handler is set up inside the first, before Ok
        // is pressed, so that it is ready whenever the message comes.
        testutil::onNextModal([&message](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("AdvGlowButton2"));
            QVERIFY(edit && ok);
            QCOMPARE(edit->text(), QString());
            testutil::typeText(edit, QStringLiteral("żółw"));
            testutil::acceptNextMessageBox(&message);
            ok->click();
        });
        QTest::mouseClick(button(forms->gl, "AdvToolBarButton12"), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("nie znalazłem żadnego dokumentu"));
        QCOMPARE(forms->gl->contentPage(), 0);
        QCOMPARE(forms->fdb->addok.recordCount(), 0);

        // "Dokumenty" shows the page with the search filter still in force.
        forms->gl->showContentPage(3);
        // Changing pages must not reload the full catalogue: the one document in it does not match
        // the phrase, so the count stays at 0.
        QTest::mouseClick(button(forms->gl, "AdvToolBarButton11"), Qt::LeftButton);
        QCOMPARE(forms->gl->contentPage(), 0);
        QCOMPARE(forms->fdb->addok.recordCount(), 0);
    }

    void dialogsAndPagesAreBuiltOnFirstUseAndKept()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        Tgl *gl = forms->gl;
        // Start-up builds the start page only, and no dialog.
        QVERIFY(gl->findChild<QWidget *>(QStringLiteral("DBGrid2")));
        QVERIFY(!gl->findChild<QWidget *>(QStringLiteral("DBGrid6")));
        for (const char *name : {"dprac", "dkontr", "instr", "szukdok", "akta", "dauta", "zatrud"})
            QVERIFY2(!gl->findChild<QDialog *>(QString::fromLatin1(name)), name);

        // "Samochody" builds the vehicles page with the dialog it edits in.
        button(gl, "AdvToolBarButton4")->click();
        QWidget *grid = gl->findChild<QWidget *>(QStringLiteral("DBGrid6"));
        QVERIFY(grid);
        QVERIFY(grid->isVisible());
        QDialog *dauta = gl->findChild<QDialog *>(QStringLiteral("dauta"));
        QVERIFY(dauta);
        QVERIFY(!dauta->isVisible());

        // Showing the page again reuses what was built; so does the dialogs' holder.
        button(gl, "AdvToolBarButton11")->click();
        button(gl, "AdvToolBarButton4")->click();
        // A rebuilt page would leave a second grid of this name under the window, which findChild
        // alone would not reveal.
        QCOMPARE(gl->findChildren<QWidget *>(QStringLiteral("DBGrid6")).size(), 1);
        QCOMPARE(static_cast<QObject *>(&gl->dialogs().dauta()), static_cast<QObject *>(dauta));
        QCOMPARE(gl->findChildren<QDialog *>(QStringLiteral("dauta")).size(), 1);

        // The personnel file dialog comes with its employment dialog.
        gl->dialogs().akta();
        QVERIFY(gl->findChild<QDialog *>(QStringLiteral("zatrud")));
    }

    void webLinkShowsItsPageAtOnceAndTheViewFollows()
    {
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        Tgl *gl = forms->gl;
        QVERIFY(!gl->findChild<QWidget *>(QStringLiteral("WebBrowser1")));
        button(gl, "AdvGlowButton26")->click();
        // The page is there before the engine: it says the browser is starting.
        QCOMPARE(gl->contentPage(), 5);
        auto *notice = gl->findChild<QLabel *>(QStringLiteral("Notice"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Uruchamianie przeglądarki…"));

        // The engine starts after the page is shown and can take long, hence the limit of a
        // minute; the macro polls and goes on as soon as the view exists.
        QTRY_VERIFY_WITH_TIMEOUT(gl->findChild<QWidget *>(QStringLiteral("WebBrowser1")), 60000);
        QWidget *view = gl->findChild<QWidget *>(QStringLiteral("WebBrowser1"));
        QCOMPARE(view->parentWidget()->parentWidget()->objectName(), QStringLiteral("TabSheet6"));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl(), weblinks::address(weblinks::Link::Translator), 30000);
        QVERIFY(!notice->isVisible());
    }

    void downloadFromTheWebPageLandsUnderInternet()
    {
        LoopbackServer server;
        QVERIFY(server.isListening());
        server.serve(QStringLiteral("/SIWZ.zip"), QByteArray(10000, 'z'), "application/zip");
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        Tgl *gl = forms->gl;
        button(gl, "AdvGlowButton26")->click();
        QTRY_VERIFY_WITH_TIMEOUT(gl->findChild<QWidget *>(QStringLiteral("WebBrowser1")), 60000);

        gl->webPage().navigate(server.url(QStringLiteral("/SIWZ.zip")));
        const QString saved = m_dir->filePath(QStringLiteral("Pobrane/Internet/SIWZ.zip"));
        // Waits for the full 10000 bytes, not merely for the file to exist. A new QFileInfo is
        // made at each poll, because an existing one may hold on to an older size.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(saved).size() == 10000, 60000);
        QCOMPARE(gl->WebCopy1->dialogs().size(), 1);
        QCOMPARE(gl->WebCopy1->requests().value(0).address, server.url(QStringLiteral("/SIWZ.zip")));
    }

    // A finished download is read into the index beside the databases and found from "Moje dokumenty".
    void downloadedFileIsFoundByItsText()
    {
        LoopbackServer server;
        QVERIFY(server.isListening());
        server.serve(QStringLiteral("/umowy/najem.txt"), QStringLiteral("Umowa najmu garażu nr 12\n").toUtf8(),
                     "text/plain");
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        Tgl *gl = forms->gl;
        button(gl, "AdvToolBarButton15")->click();
        auto *field = gl->findChild<QLineEdit *>(QStringLiteral("SzukajWTresci"));
        QVERIFY(field);
        // The index file has to exist before the download starts, so that the finished file has an
        // index to go into.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir->filePath(QStringLiteral("indeks-pobranych.db"))), 10000);

        gl->WebCopy1->download(server.url(QStringLiteral("/umowy/najem.txt")), m_dir->filePath(QStringLiteral("Pobrane/umowy/")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir->filePath(QStringLiteral("Pobrane/umowy/najem.txt"))), 20000);
        // Searched without the diacritic: "garazu" has to find the "garażu" of the downloaded
        // text. The phrase is entered once and may come before the file has been indexed, so the
        // poll below also needs the results to catch up by themselves.
        field->setText(QStringLiteral("garazu"));
        auto *found = gl->findChild<QTreeWidget *>(QStringLiteral("FoundFiles"));
        QVERIFY(found);
        QTRY_COMPARE_WITH_TIMEOUT(found->topLevelItemCount(), 1, 10000);
        QCOMPARE(found->topLevelItem(0)->text(0), QStringLiteral("najem.txt"));
        // Stops transfers still under way before forms and then the server are destroyed.
        gl->WebCopy1->cancelAll();
    }

    void closeCommandClosesCounterConnection()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        QVERIFY(forms->fdb->adConnection2.isOpen());
        auto *close = forms->gl->findChild<QToolButton *>(QStringLiteral("CloseButton"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Checked while forms still exists, so it is the close command and not a destructor that
        // closed the connection.
        QVERIFY(!forms->fdb->adConnection2.isOpen());
        QVERIFY(!forms->gl->isVisible());
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Closing the main window is itself tested here. With the default setting that would ask the
    // application to quit and could cut short the event loops of whatever test runs next.
    app.setQuitOnLastWindowClosed(false);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
