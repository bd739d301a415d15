// Every command that reaches into another content page or a dialog, run from a
// fresh start in every edition: the page or dialog it needs may not have been
// built yet, whichever page the edition starts on.
#include "app/application.h"
#include "app/editions.h"
#include "app/forms.h"
#include "app/ribbon.h"
#include "data/tfdb.h"
#include "extras/webmoduleloader.h"
#include "extras/weblinks.h"
#include "extras/webpage.h"
#include "registers/expirywindow.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Runs a ribbon button's command, whether or not the edition shows its tab:
// the "Bazy danych" page, hidden in every edition, holds the register pages.
void press(Tgl &gl, const char *name)
{
    // findChild looks through all descendants, so a button on a hidden ribbon page is found too.
    // The QVERIFY2 returns from this helper alone: the caller runs on after a failure, and its own
    // checks then fail as well.
    auto *b = gl.AdvToolBarPager1->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    // click() runs the button's command without a mouse position, so the button need not be
    // showing, but it must be enabled.
    b->click();
}

// The reminders' "Pokaż" or a double-click on their row opens the vehicle's
// dialog on its policies page; it is closed with "Anuluj".
void reminderOpensVehicle(Forms &forms, bool doubleClick)
{
    // The window may come some time after start-up, so the lookup is repeated until it yields a
    // pointer; the inner parentheses make the assignment the tested value.
    ExpiryWindow *window = nullptr;
    QTRY_VERIFY((window = forms.gl->findChild<ExpiryWindow *>()));
    QVERIFY(window->isVisible());
    // One row, from the one vehicle whose policy commandReachesItsPage sets to end in three days.
    QCOMPARE(window->List->rowCount(), 1);

    // Shared with the timer, which outlives this function when no dialog comes.
    auto seen = std::make_shared<std::pair<QString, QString>>(); // dialog, its page
    // Must be set before the click: the dialog holds the click up until it is closed, so nothing
    // after the click could close it. The page is read before "Anuluj" takes the dialog away.
    testutil::onNextModal([seen](QWidget *dialog) {
        seen->first = dialog->objectName();
        if (auto *pager = dialog->findChild<QTabWidget *>(QStringLiteral("AdvOfficePager1")))
            seen->second = pager->tabText(pager->currentIndex());
        if (auto *cancel = dialog->findChild<QAbstractButton *>(QStringLiteral("AdvGlowButton26")))
            cancel->click();
    });
    // Both ways must end in the same dialog on the same page, so the checks below are shared.
    if (doubleClick) {
        // visualItemRect answers in the viewport's coordinates, so the mouse events go to the
        // viewport and not to the table around it.
        QWidget *cells = window->List->viewport();
        const QPoint cell = window->List->visualItemRect(window->List->item(0, 0)).center();
        // A double-click's first press is a click of its own.
        QTest::mouseClick(cells, Qt::LeftButton, {}, cell);
        QTest::mouseDClick(cells, Qt::LeftButton, {}, cell);
    } else {
        QTest::mouseClick(window->Pokaz, Qt::LeftButton);
    }
    // An empty name here means that no dialog came during the click.
    QCOMPARE(seen->first, QStringLiteral("dauta"));
    QCOMPARE(seen->second, QStringLiteral("Ubezpieczenia/Winiety"));
    // The register must stand on the reminder's own vehicle, and be back in Browse: cancelling may
    // not leave an edit open on the record.
    QCOMPARE(forms.fdb->adauta.fieldValue(QStringLiteral("NRREJ")).toString(), QStringLiteral("WX 1"));
    QCOMPARE(forms.fdb->adauta.state(), Dataset::State::Browse);
}

// Searches for "UMOWA" and expects the document page with "Umowa o pracę.doc" as its one row. The
// different case of the two shows that the search ignores case, and "Wniosek.doc" must drop out.
void searchEndsOnDocuments(Forms &forms)
{
    testutil::onNextModal([](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("AdvGlowButton2"));
        // If another dialog came up, it is closed so that the click below can return; the record
        // count then fails the test instead of leaving it hanging.
        if (!edit || !ok) {
            dialog->close();
            return;
        }
        testutil::typeText(edit, QStringLiteral("UMOWA"));
        ok->click();
    });
    press(*forms.gl, "AdvToolBarButton12");
    // The dialog is done by now, so the page it leads to can be checked without waiting.
    QCOMPARE(forms.gl->contentPage(), 0);
    QCOMPARE(forms.fdb->addok.recordCount(), 1);
    QCOMPARE(forms.fdb->addok.fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("Umowa o pracę.doc"));
}

// Expects content page 6 with its folder tree. The tree is looked up after the press, since the
// press may be what builds the page.
void myDocumentsShowsTheDownloadFolder(Forms &forms)
{
    press(*forms.gl, "AdvToolBarButton15");
    QCOMPARE(forms.gl->contentPage(), 6);
    QWidget *tree = forms.gl->findChild<QWidget *>(QStringLiteral("TreeView1"));
    QVERIFY(tree);
    // isVisible also needs the parents to be showing, so this fails if the tree exists on a page
    // that did not come to the front.
    QVERIFY(tree->isVisible());
}

// Presses the six family buttons in turn and expects the one declaration of that family. The table
// was filled with one file for each of the six, so a filter that lets through a neighbour or
// nothing gives a count other than 1.
void familyButtonsFilterTheDeclarations(Forms &forms)
{
    // Button and the file it must leave. NIP-2.pdf is stored under the folder INNE, so its button
    // goes by that folder and not by the form's name.
    const struct
    {
        const char *button;
        const char *form;
    } families[] = {{"AdvToolBarButton10", "CIT-8.pdf"}, {"AdvToolBarButton9", "PIT-37.pdf"},
                    {"AdvToolBarButton8", "UPL-1.pdf"},  {"AdvToolBarButton7", "UPO.pdf"},
                    {"AdvToolBarButton6", "VAT-7.pdf"},  {"AdvToolBarButton5", "NIP-2.pdf"}};
    for (const auto &family : families) {
        press(*forms.gl, family.button);
        QCOMPARE(forms.gl->contentPage(), 4);
        // A count of 1 after the second and later buttons also shows that the new filter replaces
        // the one before it; both together would leave no row.
        QCOMPARE(forms.fdb->addekl.recordCount(), 1);
        QCOMPARE(forms.fdb->addekl.fieldValue(QStringLiteral("nazwa")).toString(), QString::fromLatin1(family.form));
    }
}

// The handler notes the dialog's name and closes it. The name is shared with the handler, which
// may still be waiting when this function returns after a failure.
void helpOpensItsDialog(Forms &forms)
{
    auto shown = std::make_shared<QString>();
    testutil::onNextModal([shown](QWidget *dialog) {
        *shown = dialog->objectName();
        dialog->close();
    });
    press(*forms.gl, "AdvToolBarButton13");
    // Waits for the name, so the test holds whether or not the press returns before the dialog is
    // up.
    QTRY_COMPARE(*shown, QStringLiteral("instr"));
}

// Opens the document page and clicks its switch once: the tree goes from 10 to 13 points, and the
// list must end at 13 with it.
void textSizeSwitchesTreeAndList(Forms &forms)
{
    press(*forms.gl, "AdvToolBarButton11");
    QCOMPARE(forms.gl->contentPage(), 0);
    // These three are looked up after the press, because they need not exist before the page has
    // been shown.
    QWidget *slider = forms.gl->findChild<QWidget *>(QStringLiteral("AdvSmoothSlider2"));
    QWidget *tree = forms.gl->findChild<QWidget *>(QStringLiteral("TreeView2"));
    QWidget *list = forms.gl->findChild<QWidget *>(QStringLiteral("DBGrid2"));
    QVERIFY(slider && tree && list);
    QCOMPARE(tree->font().pointSize(), 10);
    QTest::mouseClick(slider, Qt::LeftButton);
    QCOMPARE(tree->font().pointSize(), 13);
    QCOMPARE(list->font().pointSize(), 13);
}

// Runs three link buttons one after another and expects content page 5 with the link's address in
// its address field. The first press may have to build the page; the later two find it there.
void webLinksShowTheWebPage(Forms &forms)
{
    const struct
    {
        const char *button;
        weblinks::Link link;
    } links[] = {{"AdvGlowButton26", weblinks::Link::Translator},
                 {"AdvGlowButton52", weblinks::Link::EuProcurement},
                 {"AdvGlowButton62", weblinks::Link::LegalActs}};
    for (const auto &l : links) {
        press(*forms.gl, l.button);
        QCOMPARE(forms.gl->contentPage(), 5);
        auto *address = forms.gl->findChild<QLineEdit *>(QStringLiteral("WebAddress"));
        QVERIFY(address);
        // Compared with what weblinks gives for the same link, so a changed address needs no
        // change here.
        QCOMPARE(address->text(), weblinks::address(l.link).toString());
    }
}

// Turning to a ribbon page with web links starts the engine into content
// page 5, which need not have been built; the content page shown stays. A
// page open since start-up is turned to again from another tab.
void webLinksTabStartsTheEngine(Forms &forms)
{
    Tgl &gl = *forms.gl;
    Ribbon &ribbon = *gl.AdvToolBarPager1;
    auto *tabs = ribbon.findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
    QVERIFY(tabs);
    // Clicks the tab as a user would, and makes sure the ribbon followed. A QCOMPARE inside the
    // lambda leaves the lambda alone.
    const auto open = [&](int page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QCOMPARE(ribbon.activePage(), page);
    };
    // Kept so that the loop can show that turning the ribbon leaves the content page where it was.
    const int contentPage = gl.contentPage();
    // There may be no loader yet, or the count of one below would prove nothing about the tab.
    QVERIFY(!gl.findChild<WebModuleLoader *>());
    // The same pages that make webTab true in the data function; the two must change together.
    const QList<int> withLinks{4, 6, 7};
    // A click on the tab that is already open turns to nothing, so an edition that starts on one
    // of these pages first goes to page 8.
    if (withLinks.contains(ribbon.activePage()))
        open(8);
    int opened = 0;
    for (int page : withLinks) {
        if (!ribbon.isTabVisible(page))
            continue;
        open(page);
        ++opened;
        // Still one on the second and third page: the loader made by the first is used again.
        QCOMPARE(gl.findChildren<WebModuleLoader *>().size(), 1);
        auto *web = gl.findChild<WebPage *>();
        QVERIFY(web);
        // The web page must sit in content page 5 even though that page is not the one showing.
        QCOMPARE(web->parentWidget(), gl.PageControl1->widget(5));
        QCOMPARE(gl.contentPage(), contentPage);
    }
    // Without this, an edition with none of the three tabs visible would pass with nothing tested.
    QVERIFY(opened > 0);
}

// Goes through the four register buttons and expects the matching content page with its list
// showing.
void registerPagesShowTheirLists(Forms &forms)
{
    const struct
    {
        const char *button;
        int page;
        const char *grid;
    } registers[] = {{"AdvToolBarButton2", 1, "DBGrid1"}, {"AdvToolBarButton3", 2, "DBGrid3"},
                     {"AdvToolBarButton1", 3, "DBGrid5"}, {"AdvToolBarButton4", 7, "DBGrid6"}};
    for (const auto &r : registers) {
        press(*forms.gl, r.button);
        QCOMPARE(forms.gl->contentPage(), r.page);
        // Searched for under the expected page and not the whole window, so a list of that name
        // elsewhere does not count.
        QWidget *grid = forms.gl->PageControl1->widget(r.page)->findChild<QWidget *>(QString::fromLatin1(r.grid));
        QVERIFY2(grid && grid->isVisible(), r.grid);
    }
}

} // namespace

// Runs one command per row, each in a new window over newly filled databases, so that no earlier
// command can have built the page or dialog it needs. The data function pairs editions with
// commands; commandReachesItsPage fills the databases, creates the forms, checks the start page
// and hands over to one of the helpers above.
class TestCommandsFromStart : public QObject
{
    Q_OBJECT

    RecordingDesktop m_desktop;

private Q_SLOTS:
    // Makes a row for each edition and command, less those the edition has no way to reach.
    void commandReachesItsPage_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("command");
        // These texts are row names and also the keys compared in commandReachesItsPage: a new one
        // needs a branch there, or its row ends in QFAIL. The first two are also picked by index
        // below, so they must stay in front.
        const QStringList commands{"Pokaż", "double-click on a reminder", "Szukaj dokumentu", "Moje dokumenty",
                                   "family buttons", "Pomoc", "text size", "web links", "web links' tab",
                                   "register pages"};
        for (const QString &edition : editions::names()) {
            // The reminders come only where the fleet's tab shows.
            const QList<int> tabs = editions::profile(edition).visibleTabs;
            const bool fleet = tabs.contains(3);
            // The engine starts ahead only where a page with web links shows.
            const bool webTab = tabs.contains(4) || tabs.contains(6) || tabs.contains(7);
            for (const QString &command : commands) {
                if (!fleet && (command == commands[0] || command == commands[1]))
                    continue;
                if (!webTab && command == QStringLiteral("web links' tab"))
                    continue;
                QTest::newRow(qPrintable(edition + QStringLiteral(": ") + command)) << edition << command;
            }
        }
    }

    // The databases must be filled before createForms, since the window reads them from the start:
    // the reminders are expected without further action.
    void commandReachesItsPage()
    {
        QFETCH(QString, edition);
        QFETCH(QString, command);
        // Declared before the forms and so destroyed after them: the folder outlasts the windows
        // that work in it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Relative paths now lead into the temporary folder and not to where the test was started.
        QDir::setCurrent(dir.path());
        {
            // This Tfdb lives in a block of its own, so it is gone before the forms open the same
            // files through theirs.
            Tfdb fdb;
            fdb.openMain(dir.path(), editions::profile(edition).mainDatabase);
            // Two documents, so that a search which finds one has really left one out.
            fdb.adConnection1.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES "
                                                  "('Umowa o pracę.doc', 'Kadry\\'), ('Wniosek.doc', 'Kadry\\')"));
            fdb.openDeclarations(dir.path());
            fdb.aDConnection3.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES "
                                                  "('CIT-8.pdf', 'CIT\\'), ('PIT-37.pdf', 'PIT\\'), "
                                                  "('UPL-1.pdf', 'UPL\\'), ('UPO.pdf', 'UPO\\'), "
                                                  "('VAT-7.pdf', 'VAT\\'), ('NIP-2.pdf', 'INNE\\')"));
            fdb.openVehicles(dir.path());
            fdb.aDConnection4.exec(QStringLiteral("INSERT INTO auta (id, MARKA, NRREJ) VALUES (1, 'Fiat', 'WX 1')"));
            // Counted from today, so the policy is about to run out on whatever day the test runs.
            fdb.aDConnection4.exec(QStringLiteral("INSERT INTO oc (IDAUTA, WAZNADO) VALUES (1, ?)"),
                                   {QDate::currentDate().addDays(3).toString(Qt::ISODate)});
        }

        auto forms = createForms(m_desktop, dir.path(), edition);
        forms->gl->show();
        // Gives the event loop time to handle what showing the window has queued before the start
        // page is checked.
        QTest::qWait(20);
        // The row stands for a command run from this page; a different one would make the result
        // meaningless.
        QCOMPARE(forms->gl->contentPage(), editions::profile(edition).startPage);

        if (command == QStringLiteral("Pokaż"))
            reminderOpensVehicle(*forms, false);
        else if (command == QStringLiteral("double-click on a reminder"))
            reminderOpensVehicle(*forms, true);
        else if (command == QStringLiteral("Szukaj dokumentu"))
            searchEndsOnDocuments(*forms);
        else if (command == QStringLiteral("Moje dokumenty"))
            myDocumentsShowsTheDownloadFolder(*forms);
        else if (command == QStringLiteral("family buttons"))
            familyButtonsFilterTheDeclarations(*forms);
        else if (command == QStringLiteral("Pomoc"))
            helpOpensItsDialog(*forms);
        else if (command == QStringLiteral("text size"))
            textSizeSwitchesTreeAndList(*forms);
        else if (command == QStringLiteral("web links"))
            webLinksShowTheWebPage(*forms);
        else if (command == QStringLiteral("web links' tab"))
            webLinksTabStartsTheEngine(*forms);
        else if (command == QStringLiteral("register pages"))
            registerPagesShowTheirLists(*forms);
        else
            QFAIL(qPrintable(QStringLiteral("no such command: ") + command));
        // A failed check in a helper returns from the helper alone, so it is asked for here.
        if (QTest::currentTestFailed())
            return;
        // The command must leave the main window up, whichever dialogs came and went.
        QVERIFY(forms->gl->isVisible());
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Rows close windows and dialogs; the application must not take the last one closing as its
    // end while rows are still to run.
    app.setQuitOnLastWindowClosed(false);
    TestCommandsFromStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commandsfromstart.moc"
