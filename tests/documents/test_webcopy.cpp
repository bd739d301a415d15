#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/webcopy.h"
#include "tests/common/recordingdesktop.h"
#include "tests/documents/httptestserver.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include "documents/transferanimation.h"

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    return data;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder under root, relative to it.
QStringList entriesUnder(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

}

class TestWebCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileLandsWhole_data();
    void fileLandsWhole();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void failureKeepsEarlierFile();
    void targetNotCreatable();
    void cancelMidwayLeavesNothing();
    void runningDialogStaysOpen();
    void openButtonsCloseDialog_data();
    void openButtonsCloseDialog();
    void twoDownloadsSideBySide();
    void redirectToAnotherPortNotFollowed();
    void bodyArrivesAsSent_data();
    void bodyArrivesAsSent();
    void closingMainWindowEndsTransfers();
    void answerReadWholeOrRefused_data();
    void answerReadWholeOrRefused();
    void proxiedAddressGoesThroughProxy();

private:
    DownloadDialog *startDownload(const QByteArray &path, const QString &folder);
    static bool waitForEnd(DownloadDialog *dialog);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<WebCopy> m_webCopy;
};

void TestWebCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server = std::make_unique<HttpTestServer>();
    m_desktop = std::make_unique<RecordingDesktop>();
    m_webCopy = std::make_unique<WebCopy>(*m_desktop);
}

void TestWebCopy::cleanup()
{
    m_webCopy.reset();
    m_server.reset();
    m_dir.reset();
}

DownloadDialog *TestWebCopy::startDownload(const QByteArray &path, const QString &folder)
{
    DownloadDialog *opened = nullptr;
    auto c = connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&opened](DownloadDialog *d) { opened = d; });
    m_webCopy->download(m_server->url(path), folder);
    disconnect(c);
    return opened;
}

bool TestWebCopy::waitForEnd(DownloadDialog *dialog)
{
    QPointer<DownloadDialog> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || guard->job()->outcome() != DownloadJob::Outcome::Running; }, 20000)
        && guard;
}

void TestWebCopy::fileLandsWhole_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sendLength");

    QTest::newRow("length sent, many blocks") << randomBytes(300 * 1024 + 17) << true;
    QTest::newRow("no length, many blocks") << randomBytes(200 * 1024 + 5) << false;
    QTest::newRow("empty body") << QByteArray() << true;
}

void TestWebCopy::fileLandsWhole()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, sendLength);
    m_server->answer("/dedoradiz/Umowy/wzor.doc", {200, body, sendLength, -1, -1});
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/Umowy/"));
    QSignalSpy saved(m_webCopy.get(), &WebCopy::fileSaved);

    DownloadDialog *dialog = startDownload("/dedoradiz/Umowy/wzor.doc", folder);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->width(), 300);
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(labelText(dialog, "FileLabel"), QStringLiteral("Plik : wzor.doc"));
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(!button(dialog, "OpenFolderButton")->isEnabled());
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Anuluj"));

    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    QCOMPARE(readFile(folder + QStringLiteral("wzor.doc")), body);
    // The content index hears of the file once it is in place.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(QFileInfo(saved.first().first().toString()), QFileInfo(folder + QStringLiteral("wzor.doc")));
    QCOMPARE(entriesUnder(m_dir->filePath(QStringLiteral("Pobrane"))),
             QStringList({QStringLiteral("Umowy"), QStringLiteral("Umowy/wzor.doc")}));
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().userAgent, QByteArray("WebCopy"));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pobieranie : 100% Zakończono"));
    const QString progress = labelText(dialog, "ProgressLabel");
    QVERIFY2(progress.startsWith(QStringLiteral("Postęp : ")), qPrintable(progress));
    QCOMPARE(progress.contains(QStringLiteral(" z ")), sendLength);
    QVERIFY(labelText(dialog, "RateLabel").startsWith(QStringLiteral("Szybkość : ")));
    QVERIFY(labelText(dialog, "TimeLabel").startsWith(QStringLiteral("Czas do końca : ")));
    QVERIFY(QRegularExpression(QStringLiteral("^Czas  : \\d+ min \\d+ sek$")).match(labelText(dialog, "ElapsedTimeLabel")).hasMatch());
    QCOMPARE(dialog->findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->value(), 100);
    QVERIFY(!dialog->findChild<TransferAnimation *>(QStringLiteral("Animation"))->isRunning());
    QVERIFY(button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(button(dialog, "OpenFolderButton")->isEnabled());
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"))->isVisible());
}

void TestWebCopy::failureLeavesNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("dropAfter");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<QString>("message");

    QTest::newRow("not found") << 404 << qint64(-1) << false << QStringLiteral("serwer odpowiedział kodem 404");
    QTest::newRow("server error") << 500 << qint64(-1) << false << QStringLiteral("serwer odpowiedział kodem 500");
    QTest::newRow("redirect not followed") << 302 << qint64(-1) << false << QStringLiteral("kodem 302");
    QTest::newRow("connection dropped") << 200 << qint64(50000) << false << QStringLiteral("połączenie z serwerem zostało przerwane");
    QTest::newRow("server unreachable") << 200 << qint64(-1) << true << QStringLiteral("nie można połączyć się z serwerem");
}

void TestWebCopy::failureLeavesNothing()
{
    QFETCH(int, status);
    QFETCH(qint64, dropAfter);
    QFETCH(bool, unreachable);
    QFETCH(QString, message);
    m_server->answer("/f/plik.pdf", {status, randomBytes(200000), true, -1, dropAfter});
    QUrl address = m_server->url("/f/plik.pdf");
    if (unreachable) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address.setPort(closed.serverPort());
    }
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/a/b/"));

    DownloadDialog *dialog = nullptr;
    QSignalSpy saved(m_webCopy.get(), &WebCopy::fileSaved);
    connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
    m_webCopy->download(address, folder);
    QVERIFY(dialog);
    QVERIFY(waitForEnd(dialog));

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    auto *statusLine = dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"));
    QVERIFY(statusLine);
    QVERIFY(statusLine->isVisible());
    QVERIFY2(statusLine->text().contains(message), qPrintable(statusLine->text()));
    for (const char *english : {"Not Found", "Found)", "Internal Server Error", "Error)"})
        QVERIFY2(!statusLine->text().contains(QLatin1String(english)), qPrintable(statusLine->text()));
    QVERIFY(!dialog->windowTitle().contains(QStringLiteral("Zakończono")));
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(!button(dialog, "OpenFolderButton")->isEnabled());
    QVERIFY(button(dialog, "CancelButton")->isEnabled());
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
}

void TestWebCopy::failureKeepsEarlierFile()
{
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/"));
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("plik.doc"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("moje zmiany");
    old.close();
    m_server->answer("/plik.doc", {200, randomBytes(40000), true, -1, 9000});

    DownloadDialog *dialog = startDownload("/plik.doc", folder);
    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QCOMPARE(readFile(folder + QStringLiteral("plik.doc")), QByteArray("moje zmiany"));
    QCOMPARE(entriesUnder(folder), QStringList({QStringLiteral("plik.doc")}));
}

void TestWebCopy::targetNotCreatable()
{
    // A file where the download folder should be: the folder cannot be made.
    QFile blocker(m_dir->filePath(QStringLiteral("Pobrane")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_server->answer("/plik.doc", {200, randomBytes(10000), true, -1, -1});

    DownloadDialog *dialog = startDownload("/plik.doc", m_dir->filePath(QStringLiteral("Pobrane/a/")));
    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").contains(QStringLiteral("nie można zapisać pliku")),
             qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList({QStringLiteral("Pobrane")}));
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
}

void TestWebCopy::cancelMidwayLeavesNothing()
{
    m_server->answer("/wolny.zip", {200, randomBytes(100000), true, 30000, -1});
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/nowy/"));

    DownloadDialog *dialog = startDownload("/wolny.zip", folder);
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);
    QVERIFY(QDir(folder).exists()); // the partial file is being written
    QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Cancelled);
    QVERIFY2(QRegularExpression(QStringLiteral("^Pobieranie : \\d+% Anulowano$")).match(dialog->windowTitle()).hasMatch(),
             qPrintable(dialog->windowTitle()));
    QCOMPARE(labelText(dialog, "StatusLabel"), QStringLiteral("Pobieranie anulowano, plik nie został zapisany."));
    m_server->release();
    QTest::qWait(50); // let anything the server still sends arrive and be ignored
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(!button(dialog, "OpenFolderButton")->isEnabled());

    QPointer<DownloadDialog> guard(dialog);
    QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(m_webCopy->dialogs().isEmpty());
    QVERIFY(m_desktop->requests.isEmpty());
}

void TestWebCopy::runningDialogStaysOpen()
{
    m_server->answer("/wolny.zip", {200, randomBytes(20000), false, 1000, -1});
    DownloadDialog *dialog = startDownload("/wolny.zip", m_dir->filePath(QStringLiteral("x/")));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);
    QCOMPARE(dialog->findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->maximum(), 0); // indeterminate
    QVERIFY(!labelText(dialog, "ProgressLabel").contains(QStringLiteral(" z ")));

    QVERIFY(!dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Running);

    m_server->release();
    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    QVERIFY(!dialog->close()); // still only through its buttons
    QVERIFY(dialog->isVisible());
}

void TestWebCopy::openButtonsCloseDialog_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");

    QTest::newRow("open file") << "OpenFileButton" << "file" << "Pobrane/k/doc.rtf";
    QTest::newRow("open folder") << "OpenFolderButton" << "folder" << "Pobrane/k/";
}

void TestWebCopy::openButtonsCloseDialog()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    m_server->answer("/doc.rtf", {200, "{\\rtf1}", true, -1, -1});
    DownloadDialog *dialog = startDownload("/doc.rtf", m_dir->filePath(QStringLiteral("Pobrane/k/")));
    QVERIFY(waitForEnd(dialog));

    auto *b = dialog->findChild<QPushButton *>(buttonName);
    QVERIFY(b);
    QPointer<DownloadDialog> guard(dialog);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(m_desktop->requests.size(), 1);
    QCOMPARE(m_desktop->requests.first().kind, kind);
    QCOMPARE(QDir::cleanPath(m_desktop->requests.first().target), QDir::cleanPath(m_dir->filePath(target)));
    QTRY_VERIFY(!guard);
}

void TestWebCopy::twoDownloadsSideBySide()
{
    const QByteArray first = randomBytes(80000), second = randomBytes(60000);
    m_server->answer("/a/raport.xls", {200, first, true, 10000, -1});
    m_server->answer("/b/raport.xls", {200, second, true, -1, -1});
    const QString folderA = m_dir->filePath(QStringLiteral("a/")), folderB = m_dir->filePath(QStringLiteral("b/"));

    DownloadDialog *slow = startDownload("/a/raport.xls", folderA);
    QVERIFY(slow);
    QTRY_VERIFY_WITH_TIMEOUT(slow->job()->bytesReceived() > 0, 20000);
    DownloadDialog *fast = startDownload("/b/raport.xls", folderB);
    QVERIFY(fast);
    // The second dialog steps aside so that the first one's caption shows.
    QVERIFY(fast->x() > slow->x());
    QVERIFY(fast->y() > slow->y());
    QVERIFY(waitForEnd(fast));

    QCOMPARE(m_webCopy->requests().size(), 1);
    QCOMPARE(m_webCopy->requests().first().targetFolder, folderB);
    QCOMPARE(m_webCopy->dialogs(), QList<DownloadDialog *>({slow, fast}));
    QCOMPARE(slow->job()->outcome(), DownloadJob::Outcome::Running);
    QCOMPARE(slow->job()->targetFolder(), folderA);

    m_server->release();
    QVERIFY(waitForEnd(slow));
    QCOMPARE(slow->job()->outcome(), DownloadJob::Outcome::Completed);
    QCOMPARE(readFile(folderA + QStringLiteral("raport.xls")), first);
    QCOMPARE(readFile(folderB + QStringLiteral("raport.xls")), second);
    QCOMPARE(slow->windowTitle(), QStringLiteral("Pobieranie : 100% Zakończono"));
}

void TestWebCopy::redirectToAnotherPortNotFollowed()
{
    HttpTestServer other;
    other.answer("/f/plik.pdf", {200, "obce bajty", true, -1, -1});
    m_server->answer("/f/plik.pdf", {302, "", true, -1, -1});
    m_server->redirect("/f/plik.pdf", other.url("/f/plik.pdf").toEncoded());

    DownloadDialog *dialog = startDownload("/f/plik.pdf", m_dir->filePath(QStringLiteral("Pobrane/f/")));
    QVERIFY(waitForEnd(dialog));
    QTest::qWait(50);

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY(other.requests.isEmpty());
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    QVERIFY2(labelText(dialog, "StatusLabel").contains(QStringLiteral("kodem 302")), qPrintable(labelText(dialog, "StatusLabel")));
}

void TestWebCopy::bodyArrivesAsSent_data()
{
    QTest::addColumn<bool>("gzipAlways");
    QTest::addColumn<bool>("completes");

    QTest::newRow("server honours identity") << false << true;
    QTest::newRow("compressed anyway, broken") << true << false;
}

void TestWebCopy::bodyArrivesAsSent()
{
    QFETCH(bool, gzipAlways);
    QFETCH(bool, completes);
    const QByteArray plain = randomBytes(600 * 1024);
    m_server->answer("/k/dane.xls", {200, plain, true, -1, -1});
    // A gzip header followed by bytes that do not decode.
    m_server->compress("/k/dane.xls", QByteArray::fromHex("1f8b08000000000000ff") + randomBytes(300 * 1024), gzipAlways);
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/k/"));

    DownloadDialog *dialog = startDownload("/k/dane.xls", folder);
    QVERIFY(waitForEnd(dialog));

    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().acceptEncoding, QByteArray("identity"));
    if (completes) {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
        QCOMPARE(readFile(folder + QStringLiteral("dane.xls")), plain);
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").startsWith(QStringLiteral("Błąd: ")), qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestWebCopy::closingMainWindowEndsTransfers()
{
    m_server->answer("/wolny.zip", {200, randomBytes(100000), true, 30000, -1});
    QMainWindow window;
    window.show();
    m_webCopy->endWithWindow(&window);
    DownloadDialog *dialog = startDownload("/wolny.zip", m_dir->filePath(QStringLiteral("Pobrane/nowy/")));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);

    // As the caption bar's close button does: close the window, then quit.
    QTimer closing;
    closing.setSingleShot(true);
    connect(&closing, &QTimer::timeout, &window, [&window] {
        window.close();
        qApp->quit();
    });
    closing.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { qApp->exit(7); });
    watchdog.start(5000);
    QCOMPARE(qApp->exec(), 0); // 7: the event loop outlived the main window

    QVERIFY(m_webCopy->dialogs().isEmpty());
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestWebCopy::answerReadWholeOrRefused_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("body"); // the file written; null when the download must fail
    QTest::addColumn<QString>("message");

    const QString broken = QStringLiteral("połączenie z serwerem zostało przerwane");
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
        QByteArray body;
        QString message;
        bool bothRoutes = true; // the network manager is more lenient with these
    };
    const QList<Case> cases = {
        {"chunked, lines split across reads",
         {chunkedHead + "1", "0\r\n01234567", "89abcdef\r", "\n5;ext=1\r\nhello\r\n0\r\n", "Trailer: x\r\n\r\n"},
         "0123456789abcdefhello", {}},
        {"head split across reads", {"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 10\r\n\r", "\n01234", "56789"}, "0123456789", {}},
        {"interim answer first", {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, "ok", {}},
        {"chunked, cut inside a chunk", {chunkedHead + "10\r\n01234567"}, {}, broken},
        {"chunked, last chunk missing", {chunkedHead + "2\r\nok\r\n"}, {}, broken},
        {"closed before answering", {}, {}, broken},
        {"closed inside the head", {"HTTP/1.1 200 OK\r\nContent-Len"}, {}, broken},
        {"not an HTTP answer", {"SSH-2.0-OpenSSH_9.2\r\n\r\n"}, {}, broken},
        {"lengths disagree", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nokk"}, {}, broken, false},
        {"compressed on the way", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "2\r\nab\r\n0\r\n\r\n"}, {},
         QStringLiteral("zakodowanej (gzip)"), false},
    };
    for (bool direct : {true, false})
        for (const Case &c : cases)
            if (direct || c.bothRoutes)
                QTest::addRow("%s, %s", direct ? "own connection" : "network manager", c.name)
                    << direct << c.pieces << c.body << c.message;
}

void TestWebCopy::answerReadWholeOrRefused()
{
    QFETCH(bool, direct);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    m_server->answerRaw("/r/plik.bin", pieces);
    m_webCopy->setDirectHttp(direct);
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/r/"));

    DownloadDialog *dialog = startDownload("/r/plik.bin", folder);
    QVERIFY(waitForEnd(dialog));

    QVERIFY(!m_server->requests.isEmpty()); // the network manager asks again when a connection closes unanswered
    for (const char *field : {"User-Agent: WebCopy", "Accept-Encoding: identity", "Cache-Control: no-cache", "Pragma: no-cache"})
        QVERIFY2(m_server->requests.first().fields.contains(field), field);
    if (!body.isNull()) {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
        QCOMPARE(readFile(folder + QStringLiteral("plik.bin")), body);
        QCOMPARE(dialog->job()->bytesReceived(), body.size());
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").contains(message), qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestWebCopy::proxiedAddressGoesThroughProxy()
{
    // The test server plays the proxy: it is asked for the whole address.
    const QByteArray body = randomBytes(70000);
    m_server->answer("http://dokumenty.invalid/f/plik.pdf", {200, body, true, -1, -1});
    qputenv("http_proxy", m_server->address().toLatin1());
    qunsetenv("no_proxy");
    const auto noProxyAgain = qScopeGuard([] { qunsetenv("http_proxy"); });
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/f/"));

    DownloadDialog *dialog = nullptr;
    connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
    m_webCopy->download(QUrl(QStringLiteral("http://dokumenty.invalid/f/plik.pdf")), folder);
    QVERIFY(dialog);
    QVERIFY(waitForEnd(dialog));

    QVERIFY2(dialog->job()->outcome() == DownloadJob::Outcome::Completed, qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(readFile(folder + QStringLiteral("plik.pdf")), body);
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().userAgent, QByteArray("WebCopy"));
}

QTEST_MAIN(TestWebCopy)
#include "test_webcopy.moc"
