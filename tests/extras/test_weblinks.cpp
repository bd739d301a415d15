/*
 * Runs the program's web links end to end: the addresses themselves, the page that shows them, the
 * ribbon that starts the engine ahead of the first link, and the downloads a page sets off. Most
 * tests build a WebPage on its own or start the whole program through startProgram. They drive it
 * with clicks or navigate() and then poll with the QTRY macros, because the engine module loads
 * and the view appears some time after the call that asks for them. Pages come from a
 * LoopbackServer, which also records what was asked of it, while a RecordingDesktop notes the
 * addresses and files handed to the system. A WebModuleLoader object below the page or main form
 * is the tests' sign that loading began, and a non-null WebBrowser1 is the sign that the view
 * exists.
 */
#include "app/application.h"
#include "app/forms.h"
#include "app/ribbon.h"
#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/pagedownload.h"
#include "documents/webcopy.h"
#include "extras/enginesandbox.h"
#include "extras/weblinks.h"
#include "extras/webmoduleloader.h"
#include "extras/webpage.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"
#include "tests/extras/loopbackserver.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

#include <unistd.h>

using weblinks::Link;
// Test rows keep their values by meta type, so Link has to be known to that system for
// addColumn<Link> to store it and QFETCH to read it back.
Q_DECLARE_METATYPE(weblinks::Link)

class TestWebLinks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these slots in the order declared, and calls a test once for each row its
    // _data slot makes. The pairs are matched by name alone: rename both together, or QFETCH finds
    // no column and the test stops.
    void addressCarriesItsSchemeAndPath_data();
    void addressCarriesItsSchemeAndPath();
    void viewIsCreatedOnFirstNavigationAndLoadsThePage();
    void unusableModuleLeavesAClearMessage_data();
    void unusableModuleLeavesAClearMessage();
    void refusedOpenInBrowserIsReported();
    void engineRefusedOnlyForRootWithItsSandboxOn_data();
    void engineRefusedOnlyForRootWithItsSandboxOn();
    void refusedEngineIsNeverLoadedAndThePageSaysWhy_data();
    void refusedEngineIsNeverLoadedAndThePageSaysWhy();
    void preparedEngineTakesTheFirstLink_data();
    void preparedEngineTakesTheFirstLink();
    void engineStartsWhenARibbonPageWithWebLinksIsOpened_data();
    void engineStartsWhenARibbonPageWithWebLinksIsOpened();
    void pageOpenSinceStartUpStartsTheEngineWhenReached_data();
    void pageOpenSinceStartUpStartsTheEngineWhenReached();
    void asRootWithoutSandboxTheRibbonPageStartsNothing();
    void barMovesThroughHistoryAndHandsOverAddressAndDownloads();
    void newWindowOpensInTheSameView();
    void downloadKeepsThePageSessionAndTheServersName_data();
    void downloadKeepsThePageSessionAndTheServersName();
    void downloadThatDoesNotCompleteLeavesNothing_data();
    void downloadThatDoesNotCompleteLeavesNothing();
};

namespace {

// What the download folder holds, hidden entries (a partial file) included.
QStringList entries(const QString &folder)
{
    // A folder that does not exist gives the same empty list as an empty one, so a test that
    // expects nothing here should make the folder first if the difference matters.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A page whose server sets a session cookie and then starts a download
// (`start`) that the server answers only within that session.
void servePortal(LoopbackServer &server, const QByteArray &start)
{
    // The fragment goes into the body as it stands, so a script in it runs while the page loads
    // and no click is needed. The cookie must stay the same text as the one the download test asks
    // for, sesja=abc123, and extra headers carry their own line ending.
    server.serveWith(QStringLiteral("/portal.html"),
                     "<html><head><title>Portal</title></head><body>" + start + "</body></html>",
                     "text/html; charset=utf-8", "Set-Cookie: sesja=abc123; Path=/\r\n");
}

}

void TestWebLinks::addressCarriesItsSchemeAndPath_data()
{
    // The columns leave out the host, which the test only requires to be non-empty. Scheme, path
    // and query are compared exactly.
    QTest::addColumn<Link>("link");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");

    QTest::newRow("translator") << Link::Translator << "http" << "/" << "";
    QTest::newRow("maps") << Link::Maps << "http" << "/" << "";
    QTest::newRow("legal acts, site root without slash") << Link::LegalActs << "http" << "" << "";
    QTest::newRow("construction portal") << Link::ConstructionPortal << "http" << "/" << "";
    QTest::newRow("e-company portal") << Link::ECompanyPortal << "http" << "/" << "";
    QTest::newRow("cpv codes") << Link::CpvCodes << "http" << "/" << "";
    QTest::newRow("eu procurement") << Link::EuProcurement << "http" << "/index_pl.htm" << "";
    QTest::newRow("e-auctions, secure") << Link::EAuctions << "https" << "/index.php" << "";
    QTest::newRow("e-bidding, secure") << Link::EBidding << "https" << "/" << "";
    // The query is given without its question mark, as QUrl::query() returns it:
    // /index.php?ogloszenie=browser splits into the path /index.php and the query
    // ogloszenie=browser.
    QTest::newRow("procurement bulletin") << Link::ProcurementBulletin << "http" << "/index.php" << "ogloszenie=browser";
}

void TestWebLinks::addressCarriesItsSchemeAndPath()
{
    QFETCH(Link, link);
    QFETCH(QString, scheme);
    QFETCH(QString, path);
    QFETCH(QString, query);

    const QUrl address = weblinks::address(link);
    QVERIFY2(address.isValid(), qPrintable(address.toString()));
    QVERIFY(!address.host().isEmpty());
    QCOMPARE(address.scheme(), scheme);
    QCOMPARE(address.path(), path);
    QCOMPARE(address.query(), query);
}

void TestWebLinks::viewIsCreatedOnFirstNavigationAndLoadsThePage()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/pierwsza.html"),
                 "<html><head><title>Pierwsza</title></head><body>1</body></html>", "text/html; charset=utf-8");
    server.serve(QStringLiteral("/druga.html"),
                 "<html><head><title>Druga</title></head><body>2</body></html>", "text/html; charset=utf-8");

    RecordingDesktop desktop;
    WebPage page(desktop, {});
    page.resize(640, 480);
    page.show();
    // Both checks are needed: the member could still be null while a view already sat among the
    // page's children.
    QVERIFY(!page.WebBrowser1);
    QVERIFY(!page.findChild<QWebEngineView *>());

    page.navigate(server.url(QStringLiteral("/pierwsza.html")));
    // The page shows at once; the view follows when the engine is up.
    QTRY_VERIFY_WITH_TIMEOUT(page.WebBrowser1, 60000);
    // qobject_cast gives null for any other kind of widget, so this also proves that the loaded
    // module made a real web view.
    auto *view = qobject_cast<QWebEngineView *>(page.WebBrowser1);
    QVERIFY(view);
    // The tests that start the whole program find the view by this object name, so it has to stay
    // as it is.
    QCOMPARE(view->objectName(), QStringLiteral("WebBrowser1"));
    QVERIFY(page.layout()->indexOf(view) >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 120000);

    // Later links reuse the same view.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    // The spy is connected before this call, so even a load that ends quickly is counted. Its
    // first recorded signal holds one argument, the success flag read below.
    page.navigate(server.url(QStringLiteral("/druga.html")));
    QCOMPARE(page.WebBrowser1, view);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 60000);
    QCOMPARE(loaded.first().first().toBool(), true);
    // The title needs no polling here, since loadFinished has already arrived.
    QCOMPARE(view->title(), QStringLiteral("Druga"));
    // The view fills the page below its bar.
    auto *bar = page.findChild<QWidget *>(QStringLiteral("WebBar"));
    QVERIFY(bar);
    QCOMPARE(view->width(), page.width());
    // QRect::bottom() is the last row inside the rectangle, not the one after it. A bar at y 0
    // that is 40 high has bottom 39, so the view must start at 40; on a page 480 high both bottoms
    // are 479.
    QCOMPARE(view->y(), bar->geometry().bottom() + 1);
    QCOMPARE(view->geometry().bottom(), page.rect().bottom());
    QVERIFY(server.requestedPaths.contains(QStringLiteral("/druga.html")));
}

void TestWebLinks::unusableModuleLeavesAClearMessage_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("prepared");      // started ahead of the first link
    QTest::newRow("module missing") << QByteArray() << false;
    // The literal is split after \x7f because E is a hexadecimal digit and would be taken into the
    // escape. The 19 bytes repeated 100 times make a 1900-byte file that begins like an ELF
    // library and has no valid structure after that.
    QTest::newRow("not a loadable library") << QByteArray("\x7f" "ELF but not really").repeated(100) << false;
    QTest::newRow("module missing, started ahead") << QByteArray() << true;
}

void TestWebLinks::unusableModuleLeavesAClearMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, prepared);
    QTemporaryDir dir;
    // The message is expected to name this file, so the name matters even in the rows where
    // nothing is written to the path.
    const QString module = dir.filePath(QStringLiteral("biuro_web.so"));
    if (!content.isEmpty()) {
        // The file object lives only in this block; leaving it flushes and closes the file before
        // the page tries to load it.
        QFile f(module);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    RecordingDesktop desktop;
    WebPage page(desktop, {}, module);
    page.resize(640, 480);
    // Waiting for the text makes sure that loading has already failed when the link comes, so the
    // row covers a link that arrives after the failure and not during the attempt.
    if (prepared) {
        page.prepare();
        QTRY_VERIFY(!page.Notice->text().isEmpty());
    }
    page.show();
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    auto *notice = page.findChild<QLabel *>(QStringLiteral("Notice"));
    QVERIFY(notice);
    // Only the opening words and the file name are compared, which leaves the rest of the message
    // free to differ between a missing file and one that cannot be loaded.
    QTRY_VERIFY(notice->text().startsWith(QStringLiteral("Nie można wyświetlić strony: przeglądarka internetowa "
                                                         "programu nie jest dostępna")));
    QVERIFY(notice->text().contains(QStringLiteral("biuro_web.so")));
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);

    // A later link keeps the message and asks for nothing more; the address
    // can still go to the system's browser.
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/inna")));
    // A second attempt to load would start from the event loop, so the loop gets a moment to run
    // before the state is checked again.
    QTest::qWait(50);
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);
    QVERIFY(page.WebOpenInBrowser->isEnabled());
    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    // The list must hold exactly one entry, the later address: the button hands over the latest
    // link even though no page was ever shown for it.
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{QStringLiteral("http://127.0.0.1:9/inna")});
}

void TestWebLinks::refusedOpenInBrowserIsReported()
{
    // The button needs no engine: a page without its module is enough.
    QTemporaryDir dir;
    RecordingDesktop desktop;
    // From here on the desktop turns requests down with this text. It still records them, which is
    // why the address can be checked below along with the message.
    desktop.failWith(QStringLiteral("system nie przyjął żądania"));
    WebPage page(desktop, {}, dir.filePath(QStringLiteral("biuro_web.so")));
    page.show();
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/przetargi")));
    QVERIFY(page.WebOpenInBrowser->isEnabled());

    QString shown;
    // This has to be set up before the click, because the message box opens during the click and
    // its text is compared as soon as the click returns.
    testutil::acceptNextMessageBox(&shown);
    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{QStringLiteral("http://127.0.0.1:9/przetargi")});
    // The message is put together from the address and the desktop's own reason, with the full
    // stop added after it.
    QCOMPARE(shown, QStringLiteral("Nie można otworzyć adresu http://127.0.0.1:9/przetargi: system nie przyjął żądania."));
}

void TestWebLinks::engineRefusedOnlyForRootWithItsSandboxOn_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("refused");

    // The numbers carry a u because a row's values must have exactly the column's type; a plain 0
    // is an int and does not fit a uint column.
    QTest::newRow("root, nothing set") << 0u << QStringList() << true;
    QTest::newRow("root, sandbox turned off") << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << false;
    QTest::newRow("root, no-sandbox among the engine's flags")
        << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"} << false;
    QTest::newRow("root, other flags only") << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"} << true;
    // Flags are matched as whole words. A search for the bare text --no-sandbox would also find it
    // in --no-sandboxing and wrongly let the engine start.
    QTest::newRow("root, a flag that only begins the same")
        << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxing"} << true;
    // A variable that is set but empty counts the same as one that is not set, so root is still
    // refused.
    QTest::newRow("root, sandbox variable empty") << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX="} << true;
    QTest::newRow("ordinary user, nothing set") << 1000u << QStringList() << false;
}

void TestWebLinks::engineRefusedOnlyForRootWithItsSandboxOn()
{
    QFETCH(uint, uid);
    QFETCH(QStringList, environment);
    QFETCH(bool, refused);
    // This starts empty and does not copy the environment of the test run, and the user number is
    // passed in too, so the rows give the same result under any account.
    QProcessEnvironment env;
    // Each entry is cut at its first equals sign only, so a value may contain more of them.
    // QTWEBENGINE_DISABLE_SANDBOX= becomes that name with an empty value.
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    const QString reason = enginesandbox::refusal(uid, env);
    // An empty reason means the engine may start; there is no separate flag for it.
    QCOMPARE(!reason.isEmpty(), refused);
    if (refused) {
        // Why, and what to do instead.
        QVERIFY2(reason.contains(QStringLiteral("administratora")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("zwykły użytkownik")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(reason));
    }
}

void TestWebLinks::refusedEngineIsNeverLoadedAndThePageSaysWhy_data()
{
    QTest::addColumn<bool>("prepared"); // started ahead of the link
    QTest::newRow("first link") << false;
    QTest::newRow("started ahead, then a link") << true;
}

// As root the engine ends the whole process when it starts with its sandbox
// on; the page must not even load it then, only say why.
void TestWebLinks::refusedEngineIsNeverLoadedAndThePageSaysWhy()
{
    QFETCH(bool, prepared);
    RecordingDesktop desktop;
    // The real module path is used, so the check is the only thing that can keep the engine from
    // loading. The check is fixed to user 0 with an empty environment, which lets the root case
    // run under any account.
    WebPage page(desktop, {}, WebPage::defaultModulePath(),
                 [] { return enginesandbox::refusal(0, QProcessEnvironment()); });
    page.resize(640, 480);
    if (prepared) {
        page.prepare();
        // Looked at straight after the call, without waiting: the refusal has to be decided before
        // a loader is created, not while one is running.
        QVERIFY(!page.findChild<WebModuleLoader *>());
    }
    page.show();
    const QUrl address(QStringLiteral("http://127.0.0.1:9/"));
    page.navigate(address);
    // No polling here, unlike for a module that fails to load. The check gives its answer during
    // navigate(), so the message must already be there.
    QVERIFY(page.Notice->isVisible());
    QCOMPARE(page.Notice->text(), enginesandbox::refusal(0, QProcessEnvironment()));
    QVERIFY(!page.findChild<WebModuleLoader *>());
    QCOMPARE(page.WebAddress->text(), address.toString());

    // Later links change nothing of that; the system's browser still takes the address.
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/inna")));
    QTest::qWait(50);
    QVERIFY(page.Notice->isVisible());
    QVERIFY(!page.WebBrowser1);
    QVERIFY(!page.findChild<WebModuleLoader *>());
    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{QStringLiteral("http://127.0.0.1:9/inna")});
}

void TestWebLinks::preparedEngineTakesTheFirstLink_data()
{
    QTest::addColumn<bool>("linkAtOnce"); // the link comes while the engine is still starting
    QTest::newRow("link once the view is ready") << false;
    QTest::newRow("link while the engine starts") << true;
}

void TestWebLinks::preparedEngineTakesTheFirstLink()
{
    QFETCH(bool, linkAtOnce);
    LoopbackServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/pierwsza.html"),
                 "<html><head><title>Pierwsza</title></head><body>1</body></html>", "text/html; charset=utf-8");
    const QUrl first = server.url(QStringLiteral("/pierwsza.html"));

    // Off-screen, as content page 5 is until the first link.
    RecordingDesktop desktop;
    QWidget window;
    // The window owns the page and is declared after the desktop and the server, so the page is
    // destroyed while both still exist.
    auto *page = new WebPage(desktop, {}, WebPage::defaultModulePath(), WebPage::defaultEngineCheck(), &window);
    // Hiding the page explicitly keeps window.show() from showing it along with its parent.
    page->hide();
    window.resize(640, 480);
    window.show();
    page->prepare();
    QCOMPARE(page->findChildren<WebModuleLoader *>().size(), 1);
    // Zero means that no renderer process is known. The row where the link comes at once leaves it
    // at zero and so skips the comparison of process numbers near the end.
    qint64 renderer = 0;
    if (!linkAtOnce) {
        QTRY_VERIFY_WITH_TIMEOUT(page->WebBrowser1, 60000);
        auto *view = qobject_cast<QWebEngineView *>(page->WebBrowser1);
        QVERIFY(view);
        QVERIFY(!view->isVisible());
        // Its renderer is up before any link; nothing was asked of a server.
        QTRY_VERIFY_WITH_TIMEOUT((renderer = view->page()->renderProcessPid()) != 0, 60000);
        QVERIFY(server.requestedPaths.isEmpty());
        QVERIFY(page->WebAddress->text().isEmpty());
        // With no link yet there is nothing to reload, even though the view and its renderer are
        // running.
        QVERIFY(!page->WebReload->isEnabled());
    }
    page->prepare(); // again: joins what is there
    QCOMPARE(page->findChildren<WebModuleLoader *>().size(), 1);

    page->show();
    page->navigate(first);
    QCOMPARE(page->WebAddress->text(), first.toString());
    // Only a link that has to wait for the engine says it is starting.
    QCOMPARE(page->Notice->isVisible(), linkAtOnce);
    // Passes at once in the row where the view is ready; in the other row this is where the
    // waiting link gets its view.
    QTRY_VERIFY_WITH_TIMEOUT(page->WebBrowser1, 60000);
    auto *view = qobject_cast<QWebEngineView *>(page->WebBrowser1);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 60000);
    // One view in total: the link has to take over the prepared one, not get a second beside it.
    QCOMPARE(page->findChildren<QWebEngineView *>().size(), 1);
    QVERIFY(!page->Notice->isVisible());
    QVERIFY(page->WebReload->isEnabled());
    if (renderer)
        QCOMPARE(view->page()->renderProcessPid(), renderer); // the page went on in the renderer started ahead
    // The empty document it started with is no step back.
    QCOMPARE(view->history()->count(), 1);
    // If the empty start document counted as history, Back would lead the user from the first page
    // to a blank one.
    QVERIFY(!page->WebBack->isEnabled());
}

namespace {

// Tab index and ribbon page number are the same here, so one number serves for the click and for
// the check after it. A failed QVERIFY returns only from this helper; the failure is recorded, but
// the calling test goes on.
void clickRibbonTab(Tgl &gl, int page)
{
    auto *tabs = gl.findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
    QVERIFY(tabs);
    QVERIFY2(tabs->isTabVisible(page), qPrintable(QString::number(page)));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    QCOMPARE(gl.AdvToolBarPager1->activePage(), page);
}

// Gives back null if the window does not appear in time, so callers check the result before using
// it. The folder and the desktop must be declared before the returned forms, because both have to
// outlive them. The working directory is moved to the folder first, and the last wait lets queued
// start-up work run, so that a check for an engine that did not start means something.
std::unique_ptr<Forms> startProgram(Desktop &desktop, const QTemporaryDir &dir, const QString &edition)
{
    QDir::setCurrent(dir.path());
    auto forms = createForms(desktop, dir.path(), edition);
    forms->gl->show();
    if (!QTest::qWaitForWindowExposed(forms->gl))
        return {};
    QTest::qWait(100);
    return forms;
}

// True from the moment loading begins, well before there is a view. The loader stays after the
// view is made, so the answer does not turn false again.
bool engineStarted(Tgl &gl)
{
    return gl.findChild<WebModuleLoader *>() != nullptr;
}

}

void TestWebLinks::engineStartsWhenARibbonPageWithWebLinksIsOpened_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QList<int>>("tabs"); // ribbon tabs clicked in turn
    QTest::addColumn<QString>("link");    // a web link on the last of them; empty: the engine must not start

    const QString all = QStringLiteral("Merovin XQ");
    QTest::newRow("every tab, start-up only") << all << QList<int>() << "";
    // Goes through five pages in one run; if any one of them started the engine, the row would
    // fail.
    QTest::newRow("every tab, the pages without links") << all << QList<int>{2, 3, 5, 8, 1} << "";
    QTest::newRow("Dodatki") << all << QList<int>{5, 4} << "AdvGlowButton26";
    QTest::newRow("Wyceny i Kosztorysy") << all << QList<int>{6} << "AdvGlowButton52";
    // Passes page 3 first, which the row without links shows to start nothing, so the start must
    // come from page 7.
    QTest::newRow("the second Dodatki") << all << QList<int>{3, 7} << "AdvGlowButton62";
    QTest::newRow("opening on Dodatki, start-up only") << "SELDAR 2015 - DODATKI" << QList<int>() << "";
    QTest::newRow("opening on Wyceny, start-up only") << "SELDAR 2015 - WYCENY I KOSZTORYSY" << QList<int>() << "";
    // This edition opens on page 7, and the start-up rows show that this alone starts nothing. The
    // click on 8 leaves the page and the click on 7 opens it again, which does start the engine.
    QTest::newRow("opening on Dodatki, back to it") << "SELDAR 2015 - DODATKI" << QList<int>{8, 7} << "AdvGlowButton61";
    // Editions whose ribbon has no page with web links.
    QTest::newRow("dedoradiz") << "SELDAR 2015 - DEDORADIZ" << QList<int>{5, 1} << "";
    QTest::newRow("centrum") << "SELDAR 2015 - CENTRUM DOKUMENTACJI" << QList<int>{5, 1} << "";
    QTest::newRow("deklaracje") << "SELDAR 2015-DEKLARACJE" << QList<int>{5, 2} << "";
    QTest::newRow("transport") << "SELDAR 2015 - TRANSPORT" << QList<int>{5, 3} << "";
}

void TestWebLinks::engineStartsWhenARibbonPageWithWebLinksIsOpened()
{
    QFETCH(QString, edition);
    QFETCH(QList<int>, tabs);
    QFETCH(QString, link);
    QTemporaryDir dir;
    RecordingDesktop desktop;
    auto forms = startProgram(desktop, dir, edition);
    QVERIFY(forms);
    Tgl &gl = *forms->gl;
    // Nothing of the engine at start, not even the page that would hold it.
    QVERIFY(!engineStarted(gl));
    QVERIFY(!gl.findChild<WebPage *>());

    // Taken before the clicks, so that the check below can tell whether starting the engine moved
    // the user to another content page.
    const int contentPage = gl.contentPage();
    for (int tab : tabs)
        clickRibbonTab(gl, tab);
    // Gives a start that was only queued time to show up, which matters most for the rows where
    // none may come.
    QTest::qWait(50);
    if (link.isEmpty()) {
        QVERIFY(!engineStarted(gl));
        QVERIFY(!gl.findChild<WebPage *>());
        return;
    }
    QVERIFY(engineStarted(gl));
    QCOMPARE(gl.contentPage(), contentPage); // the content page stays as it was
    // The view is made before any link, and the link finds it ready.
    QTRY_VERIFY_WITH_TIMEOUT(gl.findChild<QWidget *>(QStringLiteral("WebBrowser1")), 60000);
    QWidget *view = gl.findChild<QWidget *>(QStringLiteral("WebBrowser1"));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QWebEngineView *>(view)->page()->renderProcessPid() != 0, 60000);
    auto *button = gl.findChild<QToolButton *>(link);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(gl.contentPage(), 5);
    // Checked without waiting: the view was made ahead, so the link has only to bring its page to
    // the front.
    QVERIFY(view->isVisible());
    QVERIFY(!gl.webPage().Notice->isVisible());
    QCOMPARE(gl.findChildren<WebModuleLoader *>().size(), 1);
    // This waits for the view to have an address, not for a finished load, and then the address
    // line must show the same one.
    QTRY_VERIFY_WITH_TIMEOUT(!view->property("url").toUrl().isEmpty(), 30000);
    QCOMPARE(gl.webPage().WebAddress->text(), view->property("url").toUrl().toString());
}

void TestWebLinks::pageOpenSinceStartUpStartsTheEngineWhenReached_data()
{
    QTest::addColumn<bool>("byKeyboard"); // else the pointer
    QTest::newRow("pointer") << false;
    QTest::newRow("keyboard focus") << true;
}

// An edition that opens on a page with web links: start-up starts nothing, the
// user reaching for the page's buttons does.
void TestWebLinks::pageOpenSinceStartUpStartsTheEngineWhenReached()
{
    QFETCH(bool, byKeyboard);
    QTemporaryDir dir;
    RecordingDesktop desktop;
    auto forms = startProgram(desktop, dir, QStringLiteral("SELDAR 2015 - DODATKI"));
    QVERIFY(forms);
    Tgl &gl = *forms->gl;
    // Page 7 is open without any click on a tab, which is the condition this test depends on.
    QCOMPARE(gl.AdvToolBarPager1->activePage(), 7);
    auto *button = gl.findChild<QToolButton *>(QStringLiteral("AdvGlowButton60"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    // The pointer is first put away from the button, so that the later move is a real entry into
    // it and not a movement inside it.
    QTest::mouseMove(gl.PageControl1);
    // Keyboard focus reaches a button only in the active window, so without this the focus row
    // would have nothing to react to.
    gl.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&gl));
    // Neither activating the window nor the pointer elsewhere may start the engine; otherwise the
    // steps below would prove nothing.
    QVERIFY(!engineStarted(gl));

    if (byKeyboard)
        button->setFocus(Qt::TabFocusReason);
    else
        QTest::mouseMove(button);
    QTRY_VERIFY(engineStarted(gl));
    QTRY_VERIFY_WITH_TIMEOUT(gl.findChild<QWidget *>(QStringLiteral("WebBrowser1")), 60000);
}

// As root with the engine's sandbox on, opening the page loads nothing; the
// first link then says why there is no browser.
void TestWebLinks::asRootWithoutSandboxTheRibbonPageStartsNothing()
{
    // This test uses the real user number and environment of the process, unlike the ones that
    // pass in their own, so it can run only as root.
    if (getuid() != 0)
        QSKIP("only the super-user's engine refuses its sandbox");
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // A failed QVERIFY leaves the function early, and the guard puts the values back on that way
    // out as well.
    auto restore = qScopeGuard([&] {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    });
    // Read after the variables are cleared, so this is the same text the page has to show.
    const QString refusal = enginesandbox::refusalHere();
    QVERIFY(!refusal.isEmpty());

    QTemporaryDir dir;
    RecordingDesktop desktop;
    auto forms = startProgram(desktop, dir, QStringLiteral("Merovin XQ"));
    QVERIFY(forms);
    Tgl &gl = *forms->gl;
    clickRibbonTab(gl, 4);
    // Time for a start that was only queued, so that the missing loader is not just a matter of
    // checking too soon.
    QTest::qWait(100);
    QVERIFY(!engineStarted(gl));
    QTest::mouseClick(gl.findChild<QToolButton *>(QStringLiteral("AdvGlowButton26")), Qt::LeftButton);
    QCOMPARE(gl.contentPage(), 5);
    QVERIFY(gl.webPage().Notice->isVisible());
    QCOMPARE(gl.webPage().Notice->text(), refusal);
    // The link must not start what opening the ribbon page was refused: it shows the reason and
    // goes no further.
    QVERIFY(!engineStarted(gl));
    QVERIFY(!gl.findChild<QWidget *>(QStringLiteral("WebBrowser1")));
}

void TestWebLinks::barMovesThroughHistoryAndHandsOverAddressAndDownloads()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    server.serve(QStringLiteral("/pierwsza.html"),
                 "<html><head><title>Pierwsza</title></head><body>1</body></html>", "text/html; charset=utf-8");
    server.serve(QStringLiteral("/druga.html"),
                 "<html><head><title>Druga</title></head><body>2</body></html>", "text/html; charset=utf-8");
    server.serve(QStringLiteral("/przetarg.zip"), QByteArray(4096, 'z'), "application/zip");

    RecordingDesktop desktop;
    QList<QUrl> downloads;
    // The handler receives ownership of the download and drops it on return, so the address is
    // copied out first. The list is declared before the page because the page's handler refers to
    // it.
    WebPage page(desktop, [&downloads](std::unique_ptr<PageDownload> download) { downloads << download->url(); });
    page.resize(800, 600);
    page.show();
    // The controls have different classes, and the braced list needs one common type, hence the
    // casts.
    for (QWidget *control : {static_cast<QWidget *>(page.WebBack), static_cast<QWidget *>(page.WebForward),
                             static_cast<QWidget *>(page.WebReload), static_cast<QWidget *>(page.WebAddress),
                             static_cast<QWidget *>(page.WebOpenInBrowser)}) {
        QVERIFY(control);
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(page.WebBack->text(), QStringLiteral("Wstecz"));
    QCOMPARE(page.WebForward->text(), QStringLiteral("Dalej"));
    QCOMPARE(page.WebReload->text(), QStringLiteral("Odśwież"));
    QCOMPARE(page.WebOpenInBrowser->text(), QStringLiteral("Otwórz w przeglądarce"));
    QVERIFY(page.WebAddress->isReadOnly());

    const QUrl first = server.url(QStringLiteral("/pierwsza.html"));
    const QUrl second = server.url(QStringLiteral("/druga.html"));
    page.navigate(first);
    QCOMPARE(page.WebAddress->text(), first.toString()); // at once, before the engine
    QTRY_VERIFY_WITH_TIMEOUT(page.WebBrowser1, 60000);
    auto *view = qobject_cast<QWebEngineView *>(page.WebBrowser1);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 60000);
    // The first page has nothing before it; Back becomes available only after the second link.
    QVERIFY(!page.WebBack->isEnabled());
    page.navigate(second);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Druga"), 60000);
    QTRY_VERIFY(page.WebBack->isEnabled());

    QTest::mouseClick(page.WebBack, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 60000);
    QTRY_COMPARE(page.WebAddress->text(), first.toString());
    QTRY_VERIFY(page.WebForward->isEnabled());
    QTest::mouseClick(page.WebForward, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Druga"), 60000);

    // Counted just before the click, because going back and forward may or may not have asked the
    // server again. Only an increase from here on shows that Reload fetched the page.
    const qsizetype asked = server.requestedPaths.count(QStringLiteral("/druga.html"));
    QTest::mouseClick(page.WebReload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(server.requestedPaths.count(QStringLiteral("/druga.html")) > asked, 60000);

    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{second.toString()});

    // A file the page offers for download is handed to the program, which decides where it goes.
    page.navigate(server.url(QStringLiteral("/przetarg.zip")));
    // Compares the whole list, so the file must be offered once and the two pages before it not at
    // all.
    QTRY_COMPARE_WITH_TIMEOUT(downloads, QList<QUrl>{server.url(QStringLiteral("/przetarg.zip"))}, 60000);
}

void TestWebLinks::newWindowOpensInTheSameView()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    // The script opens the window from a timer with no click behind it, and its relative address
    // is resolved against this server.
    server.serve(QStringLiteral("/okno.html"),
                 "<html><head><title>Okno</title></head><body>"
                 "<script>setTimeout(function () { window.open('/druga.html', '_blank'); }, 10);</script>"
                 "</body></html>",
                 "text/html; charset=utf-8");
    server.serve(QStringLiteral("/druga.html"),
                 "<html><head><title>Druga</title></head><body>2</body></html>", "text/html; charset=utf-8");

    RecordingDesktop desktop;
    WebPage page(desktop, {});
    page.resize(640, 480);
    page.show();
    page.navigate(server.url(QStringLiteral("/okno.html")));
    QTRY_VERIFY_WITH_TIMEOUT(page.WebBrowser1, 60000);
    auto *view = qobject_cast<QWebEngineView *>(page.WebBrowser1);
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Druga"), 60000);
    QTRY_COMPARE(page.WebAddress->text(), server.url(QStringLiteral("/druga.html")).toString());
    // A window of its own would be a visible top-level web view. The title check shows that the
    // page arrived in the old view, and this one that no second view came up as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(),
                         [](QWidget *w) { return w->isVisible() && qobject_cast<QWebEngineView *>(w); }));
}

void TestWebLinks::downloadKeepsThePageSessionAndTheServersName_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("method");
    QTest::newRow("link with a query")
        << QByteArray("<a id='l' href='/download.php?id=12'>SIWZ</a>"
                      "<script>document.getElementById('l').click();</script>")
        << "GET";
    // Uses the same address as the row above and differs in the method only, so a download fetched
    // again with a plain GET would be noticed.
    QTest::newRow("form sent by POST")
        << QByteArray("<form id='f' method='post' action='/download.php?id=12'><input name='id' value='12'></form>"
                      "<script>document.getElementById('f').submit();</script>")
        << "POST";
}

void TestWebLinks::downloadKeepsThePageSessionAndTheServersName()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, method);
    LoopbackServer server;
    QVERIFY(server.isListening());
    servePortal(server, start);
    QByteArray body(300000, 'p');
    body.prepend("%PDF-1.4\n");
    // The file name comes only from this header; the address itself would suggest download.php.
    // The last argument is the cookie the request has to bring, as set by the portal page.
    server.serveWith(QStringLiteral("/download.php?id=12"), body, "application/pdf",
                     "Content-Disposition: attachment; filename=\"SIWZ.pdf\"\r\n", "sesja=abc123");

    QTemporaryDir root;
    // The test does not create this folder, so the download has to do so before it can save.
    const QString folder = root.filePath(QStringLiteral("Pobrane/Internet"));
    RecordingDesktop desktop;
    WebCopy copy(desktop);
    // Ownership passes on to the WebCopy, which is declared before the page and so outlives the
    // handler that refers to it.
    WebPage page(desktop, [&](std::unique_ptr<PageDownload> download) {
        copy.downloadFromPage(std::move(download), folder, root.filePath(QStringLiteral("Pobrane")));
    });
    page.resize(640, 480);
    page.show();
    page.navigate(server.url(QStringLiteral("/portal.html")));

    QTRY_COMPARE_WITH_TIMEOUT(copy.dialogs().size(), 1, 120000);
    DownloadDialog *dialog = copy.dialogs().first();
    auto *openFile = dialog->findChild<QPushButton *>(QStringLiteral("OpenFileButton"));
    QVERIFY(openFile);
    // The button becomes available only when the file is complete, so this wait stands for the end
    // of the download.
    QTRY_VERIFY_WITH_TIMEOUT(openFile->isEnabled(), 60000);
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    // Named as the server said, fetched once, in the page's session.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("SIWZ.pdf")});
    QFile saved(QDir(folder).filePath(QStringLiteral("SIWZ.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), body);
    // Exactly one request: the engine's own download is used, and the program does not ask for the
    // address a second time.
    QCOMPARE(server.requestedPaths.count(QStringLiteral("/download.php?id=12")), 1);
    // The two lists run in parallel, so the position of the path in one gives its method in the
    // other.
    QCOMPARE(server.methods.value(server.requestedPaths.indexOf(QStringLiteral("/download.php?id=12"))), method);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("FileLabel"))->text(), QStringLiteral("Plik : SIWZ.pdf"));
    // The label shows received and total size. Here both are the full body, 300000 bytes and the 9
    // of the PDF line, 300009 in all.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ProgressLabel"))->text(),
             QStringLiteral("Postęp : ") + DownloadDialog::formatSize(body.size()) + QStringLiteral(" z ")
                 + DownloadDialog::formatSize(body.size()));
    QCOMPARE(copy.requests().value(0).address, server.url(QStringLiteral("/download.php?id=12")));

    QTest::mouseClick(openFile, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("file")), QStringList{saved.fileName()});
}

void TestWebLinks::downloadThatDoesNotCompleteLeavesNothing_data()
{
    QTest::addColumn<bool>("stall");      // true: the user cancels; false: the server hangs up
    QTest::addColumn<QString>("status");
    QTest::newRow("cancelled") << true << "Pobieranie anulowano, plik nie został zapisany.";
    // The status stays empty because it is not compared in this row; a failure is recognised by
    // how its message begins.
    QTest::newRow("connection broken") << false << "";
}

void TestWebLinks::downloadThatDoesNotCompleteLeavesNothing()
{
    QFETCH(bool, stall);
    QFETCH(QString, status);
    LoopbackServer server;
    QVERIFY(server.isListening());
    servePortal(server, "<script>location.href = '/plik.zip';</script>");
    // The body is 50000 bytes against the 5000000 passed beside it, so what arrives is only a part
    // and neither row can end as completed.
    server.serveBroken(QStringLiteral("/plik.zip"), QByteArray(50000, 'z'), 5000000, stall);

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Pobrane/Internet"));
    // Made in advance, so that the empty list at the end means no file was left and not that the
    // folder is missing.
    QVERIFY(QDir().mkpath(folder));
    RecordingDesktop desktop;
    WebCopy copy(desktop);
    WebPage page(desktop, [&](std::unique_ptr<PageDownload> download) {
        copy.downloadFromPage(std::move(download), folder, root.filePath(QStringLiteral("Pobrane")));
    });
    page.resize(640, 480);
    page.show();
    page.navigate(server.url(QStringLiteral("/portal.html")));

    QTRY_COMPARE_WITH_TIMEOUT(copy.dialogs().size(), 1, 120000);
    DownloadDialog *dialog = copy.dialogs().first();
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"));
    QVERIFY(cancel);
    if (stall) {
        // Cancelling waits for the first bytes, so that there is partial data which has to be
        // removed.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 60000);
        QCOMPARE(cancel->text(), QStringLiteral("Anuluj"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // One button serves for both: it says Anuluj while the download runs and Zamknij once it is
    // over. The change of text marks the end in both rows.
    QTRY_COMPARE_WITH_TIMEOUT(cancel->text(), QStringLiteral("Zamknij"), 60000);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"));
    QVERIFY(label);
    if (stall) {
        QCOMPARE(label->text(), status);
    } else {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
        QVERIFY2(label->text().startsWith(QStringLiteral("Błąd")), qPrintable(label->text()));
    }
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("OpenFileButton"))->isEnabled());
    // The engine's retries after a broken connection stay one download, under one dialog.
    QCOMPARE(copy.dialogs().size(), 1);
    // Nothing partial stays, not even after the engine's own clean-up.
    QTest::qWait(300);
    // Polling stops at the first empty list, so the fixed wait before it is needed to catch a file
    // that appears late. The polling then allows more time for one that is still being removed.
    QTRY_COMPARE(entries(folder), QStringList());
}

int main(int argc, char **argv)
{
    // The web engine shares its GL context with the widgets; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    // The tests open and close windows all the time; by default, closing the last one would ask
    // the application to quit in the middle of the run.
    app.setQuitOnLastWindowClosed(false);
    TestWebLinks test;
    // The result is the number of failed tests, which becomes the exit code: zero when every test
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_weblinks.moc"
