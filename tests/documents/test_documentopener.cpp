/*
 * Checks how a catalogue row, given as a folder and a file name, turns into a request to the
 * server, a file below the download folder and an open on the desktop. openOrFetch runs against
 * the server, WebCopy and recording desktop that DownloadTestBed sets up before each test.
 * downloadAndWait catches the dialog such a call opens and waits for its job, so its result tells
 * a fetch from a plain open. Tests that expect a message box call openOrFetch directly and set the
 * handler for the box first.
 */
#include "documents/documentopener.h"
#include "documents/pathsafety.h"
#include "tests/common/testutil.h"
#include "tests/documents/downloadtestbed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestDocumentOpener : public QObject, private DownloadTestBed
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void basePathForCaption_data();
    void basePathForCaption();
    void fetchesOnceThenOpensLocalCopy_data();
    void fetchesOnceThenOpensLocalCopy();
    void documentAndDeclarationAreTwoFiles();
    void unsafeRowFetchesNothing();
    void plantedLinkWritesNothing_data();
    void plantedLinkWritesNothing();
    void refusedOpenOfLocalCopyIsReported();

private:
    bool downloadAndWait(const QString &root, const QString &base, const QVariant &patch, const QVariant &nazwa);
};

void TestDocumentOpener::init()
{
    QVERIFY(setUp());
}

void TestDocumentOpener::cleanup()
{
    tearDown();
}

// Runs openOrFetch and, when it started a download, waits for it to end.
bool TestDocumentOpener::downloadAndWait(const QString &root, const QString &base, const QVariant &patch,
                                         const QVariant &nazwa)
{
    // Stays null unless dialogOpened fires during the call below, which is how a fetch is told
    // from opening the copy already on disk.
    DownloadDialog *dialog = nullptr;
    auto c = connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
    documentopener::openOrFetch(*m_desktop, *m_webCopy, root, m_server->address(), base, patch, nazwa, nullptr);
    // The lambda holds a reference to a local variable, so the connection must end before this
    // function returns; otherwise a later dialog would write to a dead variable.
    disconnect(c);
    if (!dialog)
        return false;
    // True means only that the job stopped running within 20 seconds, whether it completed, failed
    // or was cancelled; callers prove success by reading the file.
    return QTest::qWaitFor([dialog] { return dialog->job()->outcome() != DownloadJob::Outcome::Running; }, 20000);
}

void TestDocumentOpener::basePathForCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("basePath");

    QTest::newRow("start caption") << "Merovin XQ" << "/merovin/";
    QTest::newRow("documentation centre") << "SELDAR 2015 - CENTRUM DOKUMENTACJI" << "/merovin/";
    QTest::newRow("tenders") << "SELDAR 2015 - DEDORADIZ" << "/dedoradiz/";
    // A caption that matches none of the known ones falls back to /tarkel/. The next two rows show
    // how exact the match is: lower case or one extra blank is enough to miss /dedoradiz/.
    QTest::newRow("other edition") << "SELDAR 2015 - ROLNIK" << "/tarkel/";
    QTest::newRow("case counts") << "seldar 2015 - dedoradiz" << "/tarkel/";
    QTest::newRow("blanks count") << "SELDAR 2015 -  DEDORADIZ" << "/tarkel/";
}

void TestDocumentOpener::basePathForCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, basePath);
    QCOMPARE(documentopener::basePathForCaption(caption), basePath);
}

void TestDocumentOpener::fetchesOnceThenOpensLocalCopy_data()
{
    // A QVariant, so that a row can pass a null value as well as an empty string; both must lead
    // to the top of the download folder.
    QTest::addColumn<QVariant>("patch");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QByteArray>("wirePath");
    QTest::addColumn<QString>("localFile");

    QTest::newRow("top level") << QVariant(QString()) << "umowa.doc" << QByteArray("/dedoradiz/umowa.doc")
                               << "Pobrane/umowa.doc";
    QTest::newRow("null patch") << QVariant() << "umowa.doc" << QByteArray("/dedoradiz/umowa.doc")
                                << "Pobrane/umowa.doc";
    // Backslashes become slashes in the request, and special characters are percent-encoded as
    // UTF-8: a blank gives %20, ó gives %C3%B3, # gives %23 and % gives %25. An unescaped # would
    // start a fragment and cut the name off. The file on disk keeps the plain letters.
    QTest::newRow("Polish letters and blanks")
        << QVariant(QStringLiteral("Umowy i aneksy\\Zlecenia\\")) << "Wzór #1 100%.doc"
        << QByteArray("/dedoradiz/Umowy%20i%20aneksy/Zlecenia/Wz%C3%B3r%20%231%20100%25.doc")
        << "Pobrane/Umowy i aneksy/Zlecenia/Wzór #1 100%.doc";
    QTest::newRow("folder without closing separator") << QVariant(QStringLiteral("Przetargi\\SIWZ")) << "siwz.rtf"
                                                      << QByteArray("/dedoradiz/Przetargi/SIWZ/siwz.rtf")
                                                      << "Pobrane/Przetargi/SIWZ/siwz.rtf";
}

void TestDocumentOpener::fetchesOnceThenOpensLocalCopy()
{
    QFETCH(QVariant, patch);
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, wirePath);
    QFETCH(QString, localFile);
    m_server->answer(wirePath, {200, "tresc dokumentu", true, -1, -1});
    const QString root = m_dir->filePath(QStringLiteral("Pobrane"));

    QVERIFY(downloadAndWait(root, QStringLiteral("/dedoradiz/"), patch, nazwa));
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().path, wirePath);
    const QString expected = m_dir->filePath(localFile);
    QCOMPARE(readFile(expected), QByteArray("tresc dokumentu"));
    QVERIFY(m_desktop->requests.isEmpty());

    // Saved edits in the local copy survive: the second double-click opens it.
    QFile edited(expected);
    // Appending makes the local copy differ from the served body, so a second fetch would show as
    // lost text. Closing writes the edit out before the opener is called again.
    QVERIFY(edited.open(QIODevice::Append));
    edited.write(" + zmiany");
    edited.close();
    QVERIFY(!downloadAndWait(root, QStringLiteral("/dedoradiz/"), patch, nazwa));
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_desktop->targets(QStringLiteral("file")).size(), 1);
    QCOMPARE(QDir::cleanPath(m_desktop->targets(QStringLiteral("file")).first()), QDir::cleanPath(expected));
    QCOMPARE(readFile(expected), QByteArray("tresc dokumentu + zmiany"));
}

void TestDocumentOpener::documentAndDeclarationAreTwoFiles()
{
    // Both addresses end in the same folder and name but have different bodies, so a shared local
    // path would show as one text standing in for the other.
    m_server->answer("/tarkel/VAT/vat-7.pdf", {200, "dokument", true, -1, -1});
    m_server->answer("/deklaracje/VAT/vat-7.pdf", {200, "deklaracja", true, -1, -1});
    const QString appDir = m_dir->path();
    const QVariant patch(QStringLiteral("VAT\\")), nazwa(QStringLiteral("vat-7.pdf"));

    QVERIFY(downloadAndWait(documentopener::documentsRoot(appDir), documentopener::basePathForCaption(QStringLiteral("inna")),
                            patch, nazwa));
    QVERIFY(downloadAndWait(documentopener::declarationsRoot(appDir), documentopener::declarationsBasePath(), patch,
                            nazwa));

    QCOMPARE(readFile(appDir + QStringLiteral("/Pobrane/VAT/vat-7.pdf")), QByteArray("dokument"));
    QCOMPARE(readFile(appDir + QStringLiteral("/Pobrane/e-deklaracje/VAT/vat-7.pdf")), QByteArray("deklaracja"));
    QCOMPARE(m_server->requests.size(), 2);
}

void TestDocumentOpener::unsafeRowFetchesNothing()
{
    const QString root = m_dir->filePath(QStringLiteral("Pobrane"));
    QString shown;
    // Has to be set before the call: a modal box would otherwise block inside openOrFetch with
    // nobody to close it.
    testutil::acceptNextMessageBox(&shown);
    documentopener::openOrFetch(*m_desktop, *m_webCopy, root, m_server->address(), QStringLiteral("/dedoradiz/"),
                                QStringLiteral("..\\..\\"), QStringLiteral("autostart.bat"), nullptr);

    QVERIFY2(shown.startsWith(QStringLiteral("Nieprawidłowa nazwa lub ścieżka dokumentu w katalogu:")), qPrintable(shown));
    QVERIFY(m_webCopy->dialogs().isEmpty());
    QVERIFY(m_desktop->requests.isEmpty());
    // Runs the event loop for a moment, so that a request sent late would reach the server before
    // the check.
    QTest::qWait(50);
    QVERIFY(m_server->requests.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestDocumentOpener::plantedLinkWritesNothing_data()
{
    QTest::addColumn<QString>("linkAt");     // below Pobrane
    QTest::addColumn<QString>("linkTarget"); // below the outside folder
    QTest::addColumn<QVariant>("patch");

    // Here x/b.pdf points at outside/planted.pdf, which doesn't exist, so writing through the link
    // would create it. In the next two rows x itself leads outside, as the file's own folder or
    // one level above y. An empty linkAt makes Pobrane the link.
    QTest::newRow("dangling link as the file") << "x/b.pdf" << "planted.pdf" << QVariant(QStringLiteral("x\\"));
    QTest::newRow("linked folder") << "x" << "" << QVariant(QStringLiteral("x\\"));
    QTest::newRow("linked folder further up") << "x" << "" << QVariant(QStringLiteral("x\\y\\"));
    QTest::newRow("linked download folder") << "" << "" << QVariant(QStringLiteral("x\\"));
}

void TestDocumentOpener::plantedLinkWritesNothing()
{
    QFETCH(QString, linkAt);
    QFETCH(QString, linkTarget);
    QFETCH(QVariant, patch);
    const QString root = m_dir->filePath(QStringLiteral("Pobrane"));
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString link = linkAt.isEmpty() ? root : root + QLatin1Char('/') + linkAt;
    QVERIFY(QDir().mkpath(QFileInfo(link).path()));
    QVERIFY(QFile::link(outside + QLatin1Char('/') + linkTarget, link));
    const QByteArray wire = "/dedoradiz/" + patch.toString().replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8() + "b.pdf";
    m_server->answer(wire, {200, "obce", true, -1, -1});

    QString shown;
    testutil::acceptNextMessageBox(&shown);
    documentopener::openOrFetch(*m_desktop, *m_webCopy, root, m_server->address(), QStringLiteral("/dedoradiz/"),
                                patch, QStringLiteral("b.pdf"), nullptr);
    QTRY_VERIFY(!shown.isEmpty());

    // Said for what it is: a link on the way, not a bad row of the catalogue.
    const QString localFile = root + QLatin1Char('/') + patch.toString().replace(QLatin1Char('\\'), QLatin1Char('/')) + "b.pdf";
    QCOMPARE(shown, pathsafety::linkRefusal(localFile));
    QVERIFY(m_webCopy->dialogs().isEmpty());
    QVERIFY(m_desktop->requests.isEmpty());
    QTest::qWait(50);
    QVERIFY(m_server->requests.isEmpty());
    QVERIFY(QDir(outside).isEmpty());
}

void TestDocumentOpener::refusedOpenOfLocalCopyIsReported()
{
    const QString root = m_dir->filePath(QStringLiteral("Pobrane"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Umowy")));
    QFile local(root + QStringLiteral("/Umowy/umowa.odt"));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.close();
    // The reason given here has to come back inside the message, after the path and before the
    // closing full stop.
    m_desktop->failWith(QStringLiteral("żaden program nie jest skojarzony z plikami tego typu"));
    QWidget window;

    QString shown;
    testutil::acceptNextMessageBox(&shown);
    documentopener::openOrFetch(*m_desktop, *m_webCopy, root, m_server->address(), QStringLiteral("/dedoradiz/"),
                                QStringLiteral("Umowy\\"), QStringLiteral("umowa.odt"), &window);

    QCOMPARE(m_desktop->targets(QStringLiteral("file")), QStringList{local.fileName()});
    QCOMPARE(shown, QStringLiteral("Nie można otworzyć pliku %1: żaden program nie jest skojarzony z plikami tego typu.")
                        .arg(QDir::toNativeSeparators(local.fileName())));
    // The local copy is what the user has; it is not fetched again.
    QVERIFY(m_webCopy->dialogs().isEmpty());
}

QTEST_MAIN(TestDocumentOpener)
#include "test_documentopener.moc"
