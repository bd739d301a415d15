/*
 * Drives the program's web page widget and its downloads from outside and checks what the user,
 * the server and the desktop each get to see. Pages come from a LoopbackServer created inside a
 * test, and whatever the page opens elsewhere is read back from a RecordingDesktop. A page starts
 * without a browser view; the first navigate() brings the engine up asynchronously, so engine
 * results are polled with long timeouts while address bar changes are checked at once. Downloads
 * travel from the page through the callback given to its constructor, in two tests into a WebCopy
 * that shows a dialog for them. The failure tests need no engine.
 */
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
#include <QToolButton>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

using weblinks::Link;
// QTest keeps data table cells by meta type, so this registration goes with the Link column that
// addColumn and QFETCH use below.
Q_DECLARE_METATYPE(weblinks::Link)

class TestWebLinks : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs private slots as tests in the order declared here. A slot ending in _data is not
    // a test itself: it fills the table for the slot of the same name, which then runs once per
    // row. The two names must therefore change together.
    void addressCarriesItsSchemeAndPath_data();
    void addressCarriesItsSchemeAndPath();
    void viewIsCreatedOnFirstNavigationAndLoadsThePage();
    void unusableModuleLeavesAClearMessage_data();
    void unusableModuleLeavesAClearMessage();
    void refusedOpenInBrowserIsReported();
    void engineRefusedOnlyForRootWithItsSandboxOn_data();
    void engineRefusedOnlyForRootWithItsSandboxOn();
    void refusedEngineIsNeverLoadedAndThePageSaysWhy();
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
    // NoDotAndDotDot makes an empty folder give an empty list. A folder that does not exist gives
    // an empty list too, so a caller that needs to tell the two apart must create the folder
    // first.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A page whose server sets a session cookie and then starts a download
// (`start`) that the server answers only within that session.
void servePortal(LoopbackServer &server, const QByteArray &start)
{
    // The extra header must end with its own CRLF. The cookie has to stay identical to the
    // "sesja=abc123" that the session download test hands to serveWith, or that download would no
    // longer match the session.
    server.serveWith(QStringLiteral("/portal.html"),
                     "<html><head><title>Portal</title></head><body>" + start + "</body></html>",
                     "text/html; charset=utf-8", "Set-Cookie: sesja=abc123; Path=/\r\n");
}

}

void TestWebLinks::addressCarriesItsSchemeAndPath_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");

    // QTest stores a string literal in a row as a QString, which is why plain literals fit the
    // QString columns.
    QTest::newRow("translator") << Link::Translator << "http" << "/" << "";
    QTest::newRow("maps") << Link::Maps << "http" << "/" << "";
    // QUrl keeps a missing path distinct from "/", so an address that ends right after its host
    // gives "" here while the other site roots give "/".
    QTest::newRow("legal acts, site root without slash") << Link::LegalActs << "http" << "" << "";
    QTest::newRow("construction portal") << Link::ConstructionPortal << "http" << "/" << "";
    QTest::newRow("e-company portal") << Link::ECompanyPortal << "http" << "/" << "";
    QTest::newRow("cpv codes") << Link::CpvCodes << "http" << "/" << "";
    QTest::newRow("eu procurement") << Link::EuProcurement << "http" << "/index_pl.htm" << "";
    QTest::newRow("e-auctions, secure") << Link::EAuctions << "https" << "/index.php" << "";
    QTest::newRow("e-bidding, secure") << Link::EBidding << "https" << "/" << "";
    // QUrl::query() leaves out the question mark, so the expected text starts directly with the
    // parameter name.
    QTest::newRow("procurement bulletin") << Link::ProcurementBulletin << "http" << "/index.php" << "ogloszenie=browser";
}

void TestWebLinks::addressCarriesItsSchemeAndPath()
{
    QFETCH(Link, link);
    QFETCH(QString, scheme);
    QFETCH(QString, path);
    QFETCH(QString, query);

    // Validity is checked first because the parts of an invalid QUrl come back empty, and the
    // later comparisons would then hide the cause. The host is only required to be present; its
    // exact name is not pinned by this test.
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
    // Both the member and the child search are checked, so an engine view created early is noticed
    // even if WebBrowser1 was not set to it.
    QVERIFY(!page.WebBrowser1);
    QVERIFY(!page.findChild<QWebEngineView *>());

    page.navigate(server.url(QStringLiteral("/pierwsza.html")));
    // The page shows at once; the view follows when the engine is up.
    QTRY_VERIFY_WITH_TIMEOUT(page.WebBrowser1, 60000);
    auto *view = qobject_cast<QWebEngineView *>(page.WebBrowser1);
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("WebBrowser1"));
    QVERIFY(page.layout()->indexOf(view) >= 0);
    // The title comes from the served HTML, so waiting for it shows that the page was really
    // fetched and parsed, not merely that a view exists.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 120000);

    // Later links reuse the same view.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    page.navigate(server.url(QStringLiteral("/druga.html")));
    // Compared without waiting: once the view exists, navigate() must neither replace it nor clear
    // the member. The spy is attached to this view before the second navigation, so it cannot miss
    // that load's end.
    QCOMPARE(page.WebBrowser1, view);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 60000);
    // The first recorded signal's first argument is loadFinished's success flag; a failed load
    // also emits the signal, so its arrival alone proves nothing.
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(view->title(), QStringLiteral("Druga"));
    // The view fills the page below its bar.
    auto *bar = page.findChild<QWidget *>(QStringLiteral("WebBar"));
    QVERIFY(bar);
    QCOMPARE(view->width(), page.width());
    // QRect::bottom() is top + height - 1, the last row inside the rectangle. A bar at y 0 that is
    // 40 high has bottom 39, so a view touching it without gap or overlap starts at 40.
    QCOMPARE(view->y(), bar->geometry().bottom() + 1);
    QCOMPARE(view->geometry().bottom(), page.rect().bottom());
    QVERIFY(server.requestedPaths.contains(QStringLiteral("/druga.html")));
}

void TestWebLinks::unusableModuleLeavesAClearMessage_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("module missing") << QByteArray();
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the E of ELF is one. The 19 bytes repeated 100 times make a 1900-byte file that starts like
    // a library but cannot be loaded.
    QTest::newRow("not a loadable library") << QByteArray("\x7f" "ELF but not really").repeated(100);
}

void TestWebLinks::unusableModuleLeavesAClearMessage()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString module = dir.filePath(QStringLiteral("biuro_web.so"));
    // With empty content the path is still passed to the page but names a file that was never
    // created. Otherwise the block's end closes the file, so its bytes are flushed before the page
    // tries to load it.
    if (!content.isEmpty()) {
        QFile f(module);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    RecordingDesktop desktop;
    WebPage page(desktop, {}, module);
    page.resize(640, 480);
    page.show();
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    auto *notice = page.findChild<QLabel *>(QStringLiteral("Notice"));
    QVERIFY(notice);
    // Polled because the message need not be there when navigate() returns. Only its beginning and
    // the module's file name are fixed, leaving room for the loader's own wording.
    QTRY_VERIFY(notice->text().startsWith(QStringLiteral("Nie można wyświetlić strony: przeglądarka internetowa "
                                                         "programu nie jest dostępna")));
    QVERIFY(notice->text().contains(QStringLiteral("biuro_web.so")));
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);

    // A later link keeps the message and asks for nothing more; the address
    // can still go to the system's browser.
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/inna")));
    // Lets the event loop run, so that a late second load attempt would have a chance to show
    // itself before the checks that nothing changed.
    QTest::qWait(50);
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);
    QVERIFY(page.WebOpenInBrowser->isEnabled());
    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    // The whole list is compared, which proves two things: the click opened the latest address,
    // not the first, and neither navigation opened anything by itself.
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{QStringLiteral("http://127.0.0.1:9/inna")});
}

void TestWebLinks::refusedOpenInBrowserIsReported()
{
    // The button needs no engine: a page without its module is enough.
    QTemporaryDir dir;
    RecordingDesktop desktop;
    // Makes the desktop report this reason; it has to be set before the click and reappears word
    // for word in the message checked at the end.
    desktop.failWith(QStringLiteral("system nie przyjął żądania"));
    WebPage page(desktop, {}, dir.filePath(QStringLiteral("biuro_web.so")));
    page.show();
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/przetargi")));
    QVERIFY(page.WebOpenInBrowser->isEnabled());

    QString shown;
    // Must be armed before the click, since the message box comes up while the click is being
    // handled. The text is written through the pointer, so `shown` has to outlive the box.
    testutil::acceptNextMessageBox(&shown);
    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    // The attempt is recorded even though it fails, so the test can tell a refused opening from
    // one that was never tried.
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{QStringLiteral("http://127.0.0.1:9/przetargi")});
    QCOMPARE(shown, QStringLiteral("Nie można otworzyć adresu http://127.0.0.1:9/przetargi: system nie przyjął żądania."));
}

void TestWebLinks::engineRefusedOnlyForRootWithItsSandboxOn_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("refused");

    // The u suffix matters: QTest checks each cell's type against its column, and a plain 0 would
    // be an int, not the uint declared above.
    QTest::newRow("root, nothing set") << 0u << QStringList() << true;
    QTest::newRow("root, sandbox turned off") << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << false;
    QTest::newRow("root, no-sandbox among the engine's flags")
        << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"} << false;
    QTest::newRow("root, other flags only") << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"} << true;
    // Flags count as whole words. "--no-sandboxing" contains "--no-sandbox", so a mere substring
    // search would wrongly let the engine start here.
    QTest::newRow("root, a flag that only begins the same")
        << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxing"} << true;
    // A variable that is present but empty counts as not set, so root is still refused.
    QTest::newRow("root, sandbox variable empty") << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX="} << true;
    QTest::newRow("ordinary user, nothing set") << 1000u << QStringList() << false;
}

void TestWebLinks::engineRefusedOnlyForRootWithItsSandboxOn()
{
    QFETCH(uint, uid);
    QFETCH(QStringList, environment);
    QFETCH(bool, refused);
    QProcessEnvironment env;
    // Splits at the first '=' only: section 0 is the name and everything from section 1 on is the
    // value. "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox" keeps both flags, and
    // "QTWEBENGINE_DISABLE_SANDBOX=" inserts the name with an empty value.
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    // The user id and environment are passed in, so the outcome does not depend on the account or
    // settings the tests run under. An empty reason means the engine may start.
    const QString reason = enginesandbox::refusal(uid, env);
    QCOMPARE(!reason.isEmpty(), refused);
    if (refused) {
        // Why, and what to do instead.
        QVERIFY2(reason.contains(QStringLiteral("administratora")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("zwykły użytkownik")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(reason));
    }
}

// As root the engine ends the whole process when it starts with its sandbox
// on; the page must not even load it then, only say why.
void TestWebLinks::refusedEngineIsNeverLoadedAndThePageSaysWhy()
{
    RecordingDesktop desktop;
    // The fourth argument decides whether the engine is refused. Fixing it to user id 0 with an
    // empty environment gives the refusal for root under any account, without touching the real
    // process environment.
    WebPage page(desktop, {}, WebPage::defaultModulePath(),
                 [] { return enginesandbox::refusal(0, QProcessEnvironment()); });
    page.resize(640, 480);
    page.show();
    const QUrl address(QStringLiteral("http://127.0.0.1:9/"));
    page.navigate(address);
    // Checked without waiting: the refusal has to be on screen by the time navigate() returns. The
    // missing loader object below shows that loading was not even begun, as opposed to begun and
    // failed.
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
    // Only the address is kept; the download object is destroyed when the callback returns, so
    // nothing is saved. `downloads` is declared before the page because the callback refers to it
    // for as long as the page lives.
    WebPage page(desktop, [&downloads](std::unique_ptr<PageDownload> download) { downloads << download->url(); });
    page.resize(800, 600);
    page.show();
    // The casts give the list one element type, without which the loop could not deduce it from
    // buttons and a line edit.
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
    // The first page has nothing before it, so Back must still be disabled; it may only become
    // enabled after the second navigation.
    QVERIFY(!page.WebBack->isEnabled());
    page.navigate(second);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Druga"), 60000);
    QTRY_VERIFY(page.WebBack->isEnabled());

    QTest::mouseClick(page.WebBack, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 60000);
    // Polled separately from the title, because the address bar and the buttons need not change in
    // the same turn of the event loop as the title.
    QTRY_COMPARE(page.WebAddress->text(), first.toString());
    QTRY_VERIFY(page.WebForward->isEnabled());
    QTest::mouseClick(page.WebForward, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Druga"), 60000);

    // A reload leaves the title at "Druga", so only the server can show that it happened. The
    // count is taken just before the click, since earlier visits have already requested this page.
    const qsizetype asked = server.requestedPaths.count(QStringLiteral("/druga.html"));
    QTest::mouseClick(page.WebReload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(server.requestedPaths.count(QStringLiteral("/druga.html")) > asked, 60000);

    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{second.toString()});

    // A file the page offers for download is handed to the program, which decides where it goes.
    page.navigate(server.url(QStringLiteral("/przetarg.zip")));
    QTRY_COMPARE_WITH_TIMEOUT(downloads, QList<QUrl>{server.url(QStringLiteral("/przetarg.zip"))}, 60000);
}

void TestWebLinks::newWindowOpensInTheSameView()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    // The page opens its second address by script after 10 ms, so the test needs no click. Waiting
    // for the title "Druga" in the original view shows that the new window's address was loaded
    // there.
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
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The page's own view is a child widget and so is not among the top-level ones; a visible web
    // view found here could only be a separate window.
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
    // Submitting by POST keeps the query in the action address, so both rows request the same path
    // and can share the expectations. Fetching the address again with a plain GET would fail the
    // method check.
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
    // The prefix adds 9 bytes, making 300009 in all. The progress text is later expected to show
    // this size both as received and as total.
    QByteArray body(300000, 'p');
    body.prepend("%PDF-1.4\n");
    // The address ends in download.php while the header names SIWZ.pdf, so a name taken from the
    // address would be caught. The last argument is the cookie the portal page sets.
    server.serveWith(QStringLiteral("/download.php?id=12"), body, "application/pdf",
                     "Content-Disposition: attachment; filename=\"SIWZ.pdf\"\r\n", "sesja=abc123");

    QTemporaryDir root;
    // The folder is deliberately not created in this test; the saved file can only be found there
    // if the download creates the missing levels.
    const QString folder = root.filePath(QStringLiteral("Pobrane/Internet"));
    RecordingDesktop desktop;
    WebCopy copy(desktop);
    // The callback refers to copy, folder and root, so they are declared before the page and
    // outlive it. Ownership of the download passes on to the WebCopy.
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
    // The button becoming enabled is taken as the end of the download; the outcome, folder and
    // file contents are read only after that.
    QTRY_VERIFY_WITH_TIMEOUT(openFile->isEnabled(), 60000);
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    // Named as the server said, fetched once, in the page's session.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("SIWZ.pdf")});
    QFile saved(QDir(folder).filePath(QStringLiteral("SIWZ.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), body);
    QCOMPARE(server.requestedPaths.count(QStringLiteral("/download.php?id=12")), 1);
    // Paths and methods are read as parallel lists, so the path's index picks its method. The
    // count checked just before guarantees that the path was found and is unique.
    QCOMPARE(server.methods.value(server.requestedPaths.indexOf(QStringLiteral("/download.php?id=12"))), method);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("FileLabel"))->text(), QStringLiteral("Plik : SIWZ.pdf"));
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
    // The status stays empty because this row compares only the start of the error text, not a
    // fixed sentence.
    QTest::newRow("connection broken") << false << "";
}

void TestWebLinks::downloadThatDoesNotCompleteLeavesNothing()
{
    QFETCH(bool, stall);
    QFETCH(QString, status);
    LoopbackServer server;
    QVERIFY(server.isListening());
    servePortal(server, "<script>location.href = '/plik.zip';</script>");
    // The same flag goes to the server and later selects the checks, so the way the transfer is
    // interrupted and the expected result stay in step.
    server.serveBroken(QStringLiteral("/plik.zip"), QByteArray(50000, 'z'), 5000000, stall);

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Pobrane/Internet"));
    // Created in advance so that the closing check lists a real folder; a missing one would look
    // just as empty.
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
        // Cancelling waits until some bytes have arrived, so that a transfer under way is
        // interrupted and there is partial data to clean up.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 60000);
        QCOMPARE(cancel->text(), QStringLiteral("Anuluj"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // The button reads "Anuluj" while the download runs and "Zamknij" once it has ended, for
    // whatever reason. Both rows wait for this change before reading the status, which could
    // otherwise still be that of a running download.
    QTRY_COMPARE_WITH_TIMEOUT(cancel->text(), QStringLiteral("Zamknij"), 60000);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"));
    QVERIFY(label);
    if (stall) {
        QCOMPARE(label->text(), status);
    } else {
        // The rest of the message depends on the error, so only its first word is fixed; the
        // outcome confirms that this was a failure and not a cancellation.
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
        QVERIFY2(label->text().startsWith(QStringLiteral("Błąd")), qPrintable(label->text()));
    }
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("OpenFileButton"))->isEnabled());
    // The engine's retries after a broken connection stay one download, under one dialog.
    QCOMPARE(copy.dialogs().size(), 1);
    // Nothing partial stays, not even after the engine's own clean-up.
    QTest::qWait(300);
    // Polled after the pause: the pause lets a late file appear, and the polling allows for a
    // clean-up that takes longer. Hidden files count, so a leftover under a temporary name fails
    // the test as well.
    QTRY_COMPARE(entries(folder), QStringList());
}

// Written out instead of using a QTEST_MAIN macro so that the attribute can be set first. qExec
// returns the number of failed tests, so the exit code is zero only when none failed.
int main(int argc, char **argv)
{
    // The web engine shares its GL context with the widgets; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_weblinks.moc"
