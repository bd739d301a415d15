/*
 * Tests downloads from start to end as the user sees them: the dialog's texts and buttons, the
 * files left on disk and what is handed to the desktop. Two sources feed them. A local HTTP server
 * can send the whole body, drop the connection or hold back until release(), while
 * FakePageDownload is driven by the test through complete(). Both lead to a DownloadDialog whose
 * job() tells the outcome. Where a transfer fails or is cancelled, the tests also look for
 * leftovers in the temporary directory, which init() sets up before every test and data row.
 */
#include "documents/pagedownload.h"
#include "tests/common/testutil.h"
#include "tests/documents/downloadtesting.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "documents/transferanimation.h"
#include "tests/documents/downloadtestbed.h"

namespace {

// A download as a web page hands it over; the test plays the engine, writing
// the body where the program asked and reporting as the engine does.
class FakePageDownload : public PageDownload
{
public:
    // m_cancelled points to a flag of the test because the object itself is handed over to
    // WebCopy; the flag can still be read when the download is gone. It may be null, and then
    // cancel() does nothing.
    FakePageDownload(const QString &suggested, bool *cancelled = nullptr)
        : m_suggested(suggested), m_cancelled(cancelled) {}

    QUrl url() const override { return QUrl(QStringLiteral("http://portal.invalid/pobierz?id=1")); }
    QString suggestedFileName() const override { return m_suggested; }
    // Only notes the path. Nothing is written until complete(), so a test can let other files
    // appear or time pass in between.
    void accept(const QString &path) override { acceptedPath = path; }
    void cancel() override
    {
        if (m_cancelled)
            *m_cancelled = true;
    }
    qint64 receivedBytes() const override { return m_received; }
    qint64 totalBytes() const override { return -1; }

    // Writes the whole body and reports the end.
    void complete(const QByteArray &body)
    {
        // accept() must have been called before, or the path is empty and open() fails. A failing
        // QVERIFY returns from complete() alone, so no end would be reported.
        QFile file(acceptedPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        // The count is set before the reports, so that receivedBytes() gives the new number to
        // whoever asks on progressed(). finished() comes last, with the file already closed and
        // its content complete.
        m_received = body.size();
        progressed();
        finished(true, Failure::None);
    }

    QString acceptedPath;

private:
    QString m_suggested;
    bool *m_cancelled;
    qint64 m_received = 0;
};

}

class TestWebCopy : public QObject, private DownloadTestBed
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
    void closingMainWindowEndsTransfers();
    void pageDownloadKeepsEarlierFileOfTheSameName_data();
    void pageDownloadKeepsEarlierFileOfTheSameName();
    void silentPageDownloadEnds();
    void refusedOpenIsReportedAndDialogStays_data();
    void refusedOpenIsReportedAndDialogStays();

private:
    DownloadDialog *startPageDownload(std::unique_ptr<PageDownload> download, const QString &folder);
};

void TestWebCopy::init()
{
    QVERIFY(setUp());
}

void TestWebCopy::cleanup()
{
    tearDown();
}

// Returns the dialog opened by this one call, or null if none was. The connection catches
// dialogOpened during downloadFromPage() and is cut again before returning, because the lambda
// holds a reference to the local variable.
DownloadDialog *TestWebCopy::startPageDownload(std::unique_ptr<PageDownload> download, const QString &folder)
{
    DownloadDialog *opened = nullptr;
    auto c = connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&opened](DownloadDialog *d) { opened = d; });
    m_webCopy->downloadFromPage(std::move(download), folder, m_dir->path());
    disconnect(c);
    return opened;
}

void TestWebCopy::fileLandsWhole_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sendLength");

    // The extra bytes, 300 × 1024 + 17 = 307217 here and 200 × 1024 + 5 = 204805 below, keep the
    // body from being a whole number of kilobytes.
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
    // The checks up to waitForEnd() see the dialog before the transfer has ended: both open
    // buttons are off and the third says "Anuluj". Afterwards the open buttons are on and the
    // third says "Zamknij".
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
    // Compared as QFileInfo, so that two spellings of the same path count as equal.
    QCOMPARE(QFileInfo(saved.first().first().toString()), QFileInfo(folder + QStringLiteral("wzor.doc")));
    // The folder and the file and nothing else: a temporary file left beside the document would
    // show up here.
    QCOMPARE(entriesUnder(m_dir->filePath(QStringLiteral("Pobrane"))),
             QStringList({QStringLiteral("Umowy"), QStringLiteral("Umowy/wzor.doc")}));
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().userAgent, QByteArray("WebCopy"));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pobieranie : 100% Zakończono"));
    const QString progress = labelText(dialog, "ProgressLabel");
    QVERIFY2(progress.startsWith(QStringLiteral("Postęp : ")), qPrintable(progress));
    // The " z " stands between the amount received and the total, so it may appear only if the
    // server sent a length.
    QCOMPARE(progress.contains(QStringLiteral(" z ")), sendLength);
    QVERIFY(labelText(dialog, "RateLabel").startsWith(QStringLiteral("Szybkość : ")));
    QVERIFY(labelText(dialog, "TimeLabel").startsWith(QStringLiteral("Czas do końca : ")));
    QVERIFY(QRegularExpression(QStringLiteral("^Czas  : \\d+ min \\d+ sek$")).match(labelText(dialog, "ElapsedTimeLabel")).hasMatch());
    // Full in every row, also where no length was sent and the total was unknown during the
    // transfer.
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
    // The server breaks off after 50000 of the 200000 bytes; -1 in the other rows means no break.
    QTest::newRow("connection dropped") << 200 << qint64(50000) << false << QStringLiteral("połączenie z serwerem zostało przerwane");
    // The status in this row is never sent, because the test points the address at a port nobody
    // listens on.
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
        // This server takes a port and is destroyed at the end of the block, which leaves a number
        // that refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address.setPort(closed.serverPort());
    }
    // Two levels that do not exist yet: the empty listing below demands that no folder made for
    // the download remains, let alone a file.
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
    // Neither the English reason phrase of the answer nor an English error text may slip into the
    // Polish message.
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
    // The older file has the name the download wants. The connection breaks after 9000 of 40000
    // bytes, so a transfer that wrote straight to the target would have destroyed the old content
    // by then.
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
    // The server holds back after 30000 of the 100000 bytes until release(), so the transfer
    // cannot have finished when the button is pressed.
    m_server->answer("/wolny.zip", {200, randomBytes(100000), true, 30000, -1});
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/nowy/"));

    DownloadDialog *dialog = startDownload("/wolny.zip", folder);
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);
    QVERIFY(QDir(folder).exists()); // the partial file is being written
    QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);

    // Checked without waiting: the click itself must settle the outcome.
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

    // The same button now closes the dialog. QPointer turns null when the dialog is deleted, which
    // may happen only once the event loop runs, so QTRY_VERIFY polls for it.
    QPointer<DownloadDialog> guard(dialog);
    QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(m_webCopy->dialogs().isEmpty());
    QVERIFY(m_desktop->requests.isEmpty());
}

void TestWebCopy::runningDialogStaysOpen()
{
    // With the third value false no length is sent and the total stays unknown. The bar then has
    // the maximum 0, which Qt draws as busy, and the text has no " z ".
    m_server->answer("/wolny.zip", {200, randomBytes(20000), false, 1000, -1});
    DownloadDialog *dialog = startDownload("/wolny.zip", m_dir->filePath(QStringLiteral("x/")));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);
    QCOMPARE(dialog->findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->maximum(), 0); // indeterminate
    QVERIFY(!labelText(dialog, "ProgressLabel").contains(QStringLiteral(" z ")));

    // close() returns false when the window refuses the close event. Escape, which rejects an
    // ordinary QDialog, must have no effect either.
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
    // cleanPath() drops the trailing slash of "Pobrane/k/", so it does not matter whether the
    // folder was passed on with one.
    QCOMPARE(QDir::cleanPath(m_desktop->requests.first().target), QDir::cleanPath(m_dir->filePath(target)));
    QTRY_VERIFY(!guard);
}

void TestWebCopy::twoDownloadsSideBySide()
{
    const QByteArray first = randomBytes(80000), second = randomBytes(60000);
    // Both files are called raport.xls and differ in folder and content. The first halts after
    // 10000 of 80000 bytes, so the second, though started later, ends first.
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

    // At this point requests() holds a single entry, the one for folderB, while dialogs() lists
    // both dialogs in the order they were opened, finished or not.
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
    // A timer of 0 ms fires once exec() runs, so the window is closed from inside the event loop.
    closing.start(0);
    // If something keeps the loop alive, exit(7) ends it after five seconds, and the comparison
    // fails instead of the test hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { qApp->exit(7); });
    watchdog.start(5000);
    QCOMPARE(qApp->exec(), 0); // 7: the event loop outlived the main window

    // The server still holds the transfer at 30000 bytes and the test never calls release(), so
    // only the closing can have ended it and removed the partial file.
    QVERIFY(m_webCopy->dialogs().isEmpty());
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestWebCopy::pageDownloadKeepsEarlierFileOfTheSameName_data()
{
    QTest::addColumn<QStringList>("before");      // files already in the folder
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QStringList>("meanwhile");   // files that appear while the transfer runs
    QTest::addColumn<QString>("saved");

    QTest::newRow("name free") << QStringList() << "SIWZ.pdf" << QStringList() << "SIWZ.pdf";
    // Numbering starts at 2 and goes before the extension; numbers already taken are skipped, as
    // the next row shows.
    QTest::newRow("another portal's file") << QStringList{"SIWZ.pdf"} << "SIWZ.pdf" << QStringList() << "SIWZ (2).pdf";
    QTest::newRow("third of the name") << QStringList{"SIWZ.pdf", "SIWZ (2).pdf"} << "SIWZ.pdf" << QStringList()
                                       << "SIWZ (3).pdf";
    QTest::newRow("no extension") << QStringList{"regulamin"} << "regulamin" << QStringList() << "regulamin (2)";
    // The name is free when the transfer begins and taken when it ends, so the name chosen at the
    // start cannot be final.
    QTest::newRow("name taken during the transfer") << QStringList() << "SIWZ.pdf" << QStringList{"SIWZ.pdf"}
                                                    << "SIWZ (2).pdf";
}

void TestWebCopy::pageDownloadKeepsEarlierFileOfTheSameName()
{
    QFETCH(QStringList, before);
    QFETCH(QString, suggested);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, saved);
    const QString folder = m_dir->filePath(QStringLiteral("Internet"));
    QVERIFY(QDir().mkpath(folder));
    // Each file's content includes its own name, so the check below notices an overwritten file as
    // well as one swapped with another.
    const auto put = [&folder](const QString &name) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("wcześniejszy " + name.toUtf8());
    };
    for (const QString &name : before)
        put(name);

    auto download = std::make_unique<FakePageDownload>(suggested);
    // The move passes on only the ownership, so the raw pointer stays usable as long as the
    // download lives and lets the test play the engine.
    FakePageDownload *engine = download.get();
    DownloadDialog *dialog = startPageDownload(std::move(download), folder);
    QVERIFY(dialog);
    // The name at the start reflects the files already there. In the last row that is "SIWZ.pdf",
    // and only after complete() does the label change to "SIWZ (2).pdf".
    QCOMPARE(labelText(dialog, "FileLabel"), QStringLiteral("Plik : ") + (meanwhile.isEmpty() ? saved : suggested));
    for (const QString &name : meanwhile)
        put(name);
    engine->complete("nowy plik");

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    QCOMPARE(labelText(dialog, "FileLabel"), QStringLiteral("Plik : ") + saved);
    QCOMPARE(readFile(QDir(folder).filePath(saved)), QByteArray("nowy plik"));
    for (const QString &name : before + meanwhile)
        QCOMPARE(readFile(QDir(folder).filePath(name)), "wcześniejszy " + name.toUtf8());
    // One file more than were put there, hidden ones counted: the third row has 2 + 0 + 1 = 3. A
    // leftover temporary file would raise the number.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), before.size() + meanwhile.size() + 1);

    QTest::mouseClick(button(dialog, "OpenFileButton"), Qt::LeftButton);
    QCOMPARE(m_desktop->targets(QStringLiteral("file")), QStringList{QDir(folder).filePath(saved)});
}

void TestWebCopy::silentPageDownloadEnds()
{
    const QString folder = m_dir->filePath(QStringLiteral("Internet"));
    bool cancelled = false;
    // The test never calls complete(), so 300 ms without a report must end the download.
    m_webCopy->setStallLimit(std::chrono::milliseconds(300));
    DownloadDialog *dialog = startPageDownload(std::make_unique<FakePageDownload>(QStringLiteral("SIWZ.pdf"), &cancelled), folder);
    QVERIFY(dialog);
    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").startsWith(QStringLiteral("Błąd: serwer przestał przesyłać dane")),
             qPrintable(labelText(dialog, "StatusLabel")));
    // Giving up must also tell the engine to stop, not just mark the job as failed.
    QVERIFY(cancelled);
    QCOMPARE(entriesUnder(folder), QStringList());
}

void TestWebCopy::refusedOpenIsReportedAndDialogStays_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("sentence");
    // %1 takes the path with native separators and %2 the reason the desktop gave.
    QTest::newRow("open file") << "OpenFileButton" << "Nie można otworzyć pliku %1: %2.";
    QTest::newRow("open folder") << "OpenFolderButton" << "Nie można otworzyć folderu %1: %2.";
}

void TestWebCopy::refusedOpenIsReportedAndDialogStays()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, sentence);
    m_server->answer("/doc.rtf", {200, "{\\rtf1}", true, -1, -1});
    DownloadDialog *dialog = startDownload("/doc.rtf", m_dir->filePath(QStringLiteral("Pobrane/k/")));
    QVERIFY(waitForEnd(dialog));
    const QString reason = QStringLiteral("żaden program nie jest skojarzony z plikami tego typu");
    m_desktop->failWith(reason);

    auto *b = dialog->findChild<QPushButton *>(buttonName);
    QVERIFY(b);
    QString shown;
    // Planted before the click, because the message box is modal and the click does not return
    // until the box is accepted.
    testutil::acceptNextMessageBox(&shown);
    QTest::mouseClick(b, Qt::LeftButton);

    QCOMPARE(m_desktop->requests.size(), 1);
    QCOMPARE(shown, sentence.arg(QDir::toNativeSeparators(m_desktop->requests.first().target), reason));
    // Still there, so that the other button can be tried.
    QTest::qWait(50);
    // The wait before this gives a deferred deletion its chance. After a successful open the
    // dialog does go away, as openButtonsCloseDialog() checks.
    QVERIFY(dialog->isVisible());
    QVERIFY(button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(button(dialog, "OpenFolderButton")->isEnabled());
}

QTEST_MAIN(TestWebCopy)
#include "test_webcopy.moc"
