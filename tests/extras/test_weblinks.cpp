#include "extras/weblinks.h"
#include "extras/webpage.h"
#include "tests/extras/loopbackserver.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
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

    WebPage page;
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
    QCOMPARE(view->size(), page.size());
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

    WebPage page(module);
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

    // A later link keeps the message and asks for nothing more.
    page.navigate(QUrl(QStringLiteral("http://127.0.0.1:9/inna")));
    QTest::qWait(50);
    QVERIFY(notice->isVisible());
    QVERIFY(!page.WebBrowser1);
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
