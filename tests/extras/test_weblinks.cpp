#include "extras/weblinks.h"
#include "extras/webpage.h"
#include "tests/common/recordingdesktop.h"
#include "tests/extras/loopbackserver.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

using weblinks::Link;
Q_DECLARE_METATYPE(weblinks::Link)

class TestWebLinks : public QObject
{
    Q_OBJECT
private slots:
    void addressCarriesItsSchemeAndPath_data();
    void addressCarriesItsSchemeAndPath();
    void viewIsCreatedOnFirstNavigationAndLoadsThePage();
    void unusableModuleLeavesAClearMessage_data();
    void unusableModuleLeavesAClearMessage();
    void barMovesThroughHistoryAndHandsOverAddressAndDownloads();
    void newWindowOpensInTheSameView();
};

void TestWebLinks::addressCarriesItsSchemeAndPath_data()
{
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
    QVERIFY(!page.WebBrowser1);
    QVERIFY(!page.findChild<QWebEngineView *>());

    page.navigate(server.url(QStringLiteral("/pierwsza.html")));
    // The page shows at once; the view follows when the engine is up.
    QTRY_VERIFY_WITH_TIMEOUT(page.WebBrowser1, 60000);
    auto *view = qobject_cast<QWebEngineView *>(page.WebBrowser1);
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("WebBrowser1"));
    QVERIFY(page.layout()->indexOf(view) >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Pierwsza"), 120000);

    // Later links reuse the same view.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    page.navigate(server.url(QStringLiteral("/druga.html")));
    QCOMPARE(page.WebBrowser1, view);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 60000);
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(view->title(), QStringLiteral("Druga"));
    // The view fills the page below its bar.
    auto *bar = page.findChild<QWidget *>(QStringLiteral("WebBar"));
    QVERIFY(bar);
    QCOMPARE(view->width(), page.width());
    QCOMPARE(view->y(), bar->geometry().bottom() + 1);
    QCOMPARE(view->geometry().bottom(), page.rect().bottom());
    QVERIFY(server.requestedPaths.contains(QStringLiteral("/druga.html")));
}

void TestWebLinks::unusableModuleLeavesAClearMessage_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("module missing") << QByteArray();
    QTest::newRow("not a loadable library") << QByteArray("\x7f" "ELF but not really").repeated(100);
}

void TestWebLinks::unusableModuleLeavesAClearMessage()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString module = dir.filePath(QStringLiteral("biuro_web.so"));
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
    QTRY_VERIFY(notice->text().startsWith(QStringLiteral("Nie można wyświetlić strony: przeglądarka internetowa "
                                                         "programu nie jest dostępna")));
    QVERIFY(notice->text().contains(QStringLiteral("biuro_web.so")));
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);

    // A later link keeps the message and asks for nothing more; the address
    // can still go to the system's browser.
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/inna")));
    QTest::qWait(50);
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);
    QVERIFY(page.WebOpenInBrowser->isEnabled());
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
    WebPage page(desktop, [&downloads](const QUrl &address) { downloads << address; });
    page.resize(800, 600);
    page.show();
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

    const qsizetype asked = server.requestedPaths.count(QStringLiteral("/druga.html"));
    QTest::mouseClick(page.WebReload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(server.requestedPaths.count(QStringLiteral("/druga.html")) > asked, 60000);

    QTest::mouseClick(page.WebOpenInBrowser, Qt::LeftButton);
    QCOMPARE(desktop.targets(QStringLiteral("url")), QStringList{second.toString()});

    // A file the page offers for download goes to the program, not to the engine.
    page.navigate(server.url(QStringLiteral("/przetarg.zip")));
    QTRY_COMPARE_WITH_TIMEOUT(downloads, QList<QUrl>{server.url(QStringLiteral("/przetarg.zip"))}, 60000);
}

void TestWebLinks::newWindowOpensInTheSameView()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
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
    QVERIFY(std::none_of(windows.begin(), windows.end(),
                         [](QWidget *w) { return w->isVisible() && qobject_cast<QWebEngineView *>(w); }));
}

int main(int argc, char **argv)
{
    // The web engine shares its GL context with the widgets; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_weblinks.moc"
