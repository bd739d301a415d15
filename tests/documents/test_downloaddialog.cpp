// The progress dialog around a transfer's end: what a failed transfer offers
// ("Ponów", no open buttons), that every line says something from the start,
// and that "Ponów" runs the same download again in the same window.
#include "documents/pagedownload.h"
#include "tests/documents/downloadtesting.h"
#include "tests/documents/downloadtestbed.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A web page's download that the test ends as the engine would.
class BrokenPageDownload : public PageDownload
{
public:
    // The .invalid name is reserved and never resolves, so a stray request to it would reach no
    // server.
    QUrl url() const override { return QUrl(QStringLiteral("http://portal.invalid/pobierz?id=7")); }
    QString suggestedFileName() const override { return QStringLiteral("SIWZ.pdf"); }
    void accept(const QString &) override {}
    void cancel() override {}
    qint64 receivedBytes() const override { return 0; }
    qint64 totalBytes() const override { return -1; }
};

bool linesSaySomething(QWidget *dialog, QString *why)
{
    // Each pattern asks for a value after the caption, so an empty label or a bare caption fails.
    // The " z ..." part of the progress line is optional, as the total may be unknown: "Postęp : 0
    // B" passes.
    const struct
    {
        const char *name;
        const char *pattern;
    } lines[] = {
        {"ProgressLabel", "^Postęp : \\d[\\d,]* (B|KB|MB)( z \\d[\\d,]* (B|KB|MB))?$"},
        {"RateLabel", "^Szybkość : \\d[\\d,]* (B|KB|MB)/s$"},
        {"TimeLabel", "^Czas do końca : (nieznany|\\d+ min \\d+ sek)$"},
        {"ElapsedTimeLabel", "^Czas  : \\d+ min \\d+ sek$"},
    };
    for (const auto &line : lines) {
        const QString text = labelText(dialog, line.name);
        // Stops at the first line that doesn't match and hands back its name and text through why,
        // which is left untouched on success.
        if (!QRegularExpression(QString::fromUtf8(line.pattern)).match(text).hasMatch()) {
            *why = QStringLiteral("%1: \"%2\"").arg(QLatin1String(line.name), text);
            return false;
        }
    }
    return true;
}

}

class TestDownloadDialog : public QObject, private DownloadTestBed
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failureOffersRetryInsteadOfOpen_data();
    void failureOffersRetryInsteadOfOpen();
    void linesSaySomethingBeforeAnyByte();
    void cancelledOrPageDownloadOffersNoRetry();
};

void TestDownloadDialog::init()
{
    QVERIFY(setUp());
}

void TestDownloadDialog::cleanup()
{
    tearDown();
}

void TestDownloadDialog::failureOffersRetryInsteadOfOpen_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("holdAfter"); // the server then falls silent
    QTest::addColumn<qint64>("dropAfter");
    QTest::addColumn<QString>("message");

    QTest::newRow("not found, nothing arrived") << 404 << qint64(-1) << qint64(-1) << "kodem 404";
    // Of 150000 bytes, 60000 arrive before the drop here and 20000 before the silence in the next
    // row; -1 means that neither happens. In the silent row it takes the stall limit to end the
    // transfer.
    QTest::newRow("connection dropped half-way") << 200 << qint64(-1) << qint64(60000) << "zostało przerwane";
    QTest::newRow("server fell silent") << 200 << qint64(20000) << qint64(-1) << "przestał przesyłać dane";
}

void TestDownloadDialog::failureOffersRetryInsteadOfOpen()
{
    QFETCH(int, status);
    QFETCH(qint64, holdAfter);
    QFETCH(qint64, dropAfter);
    QFETCH(QString, message);
    const QByteArray body = randomBytes(150000);
    m_server->answer("/u/umowa.doc", {status, body, true, holdAfter, dropAfter});
    m_webCopy->setStallLimit(std::chrono::milliseconds(500));
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/u/"));
    // Listens from before the first attempt, so the single fileSaved counted at the end covers
    // both attempts: the failed one must not signal a save.
    QSignalSpy saved(m_webCopy.get(), &WebCopy::fileSaved);

    DownloadDialog *dialog = startDownload("/u/umowa.doc", folder);
    QVERIFY(dialog);
    QCOMPARE(dialog->focusWidget(), button(dialog, "CancelButton"));
    auto *retry = button(dialog, "RetryButton");
    QVERIFY(retry);
    QVERIFY(!retry->isVisible());
    QVERIFY(waitForEnd(dialog));
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    // Each row looks for its own fragment, so the three causes of failure must be worded
    // differently.
    QVERIFY2(labelText(dialog, "StatusLabel").contains(message), qPrintable(labelText(dialog, "StatusLabel")));

    // Nothing to open, something to try again, and no line left blank.
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(!button(dialog, "OpenFolderButton")->isEnabled());
    QVERIFY(retry->isVisible());
    QVERIFY(retry->isEnabled());
    QCOMPARE(retry->text(), QStringLiteral("Ponów"));
    QCOMPARE(retry->accessibleName(), QStringLiteral("Ponów"));
    QString why;
    QVERIFY2(linesSaySomething(dialog, &why), qPrintable(why));
    // The reason wraps over lines of its own; the window grows to show it whole, buttons below.
    auto *reason = dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"));
    QVERIFY(reason);
    // heightForWidth gives the height the wrapped text needs at the label's width. The layout
    // settles through the event loop, hence the polling check.
    QTRY_VERIFY(reason->height() >= reason->heightForWidth(reason->width()));
    QVERIFY(reason->geometry().bottom() < retry->geometry().top());
    QVERIFY(dialog->rect().contains(button(dialog, "CancelButton")->geometry()));
    // The window may grow only downwards; its width stays at 300 whatever the length of the
    // reason.
    QCOMPARE(dialog->width(), 300);
    // When the connection drops the full size is already known, so the line ends in the total for
    // 150000 bytes, not in the count received.
    if (dropAfter > 0)
        QVERIFY2(labelText(dialog, "ProgressLabel").endsWith(QStringLiteral(" z ") + DownloadDialog::formatSize(body.size())),
                 qPrintable(labelText(dialog, "ProgressLabel")));

    // The server mends; the same request is made again in the same window.
    m_server->release();
    m_server->answer("/u/umowa.doc", {200, body, true, -1, -1});
    const DownloadJob *failed = dialog->job();
    QTest::mouseClick(retry, Qt::LeftButton);
    // The new job is in place as soon as the click returns, so waitForEnd below watches the second
    // attempt and not the finished first one.
    QVERIFY(dialog->job() != failed);
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Running);
    QVERIFY(!retry->isVisible());
    // The clicked button is hidden now and can't keep the keyboard focus, so it has to go back to
    // the cancel button.
    QCOMPARE(dialog->focusWidget(), button(dialog, "CancelButton"));
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("StatusLabel"))->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pobieranie ..."));
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Anuluj"));
    QVERIFY(waitForEnd(dialog));

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
    QCOMPARE(readFile(folder + QStringLiteral("umowa.doc")), body);
    QCOMPARE(saved.size(), 1);
    // One dialog and one recorded request after two attempts: a retry reuses both and adds no
    // second entry.
    QCOMPARE(m_webCopy->dialogs(), QList<DownloadDialog *>{dialog});
    QCOMPARE(m_webCopy->requests().size(), 1);
    QCOMPARE(m_webCopy->requests().first().address, m_server->url("/u/umowa.doc"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pobieranie : 100% Zakończono"));
    QVERIFY(button(dialog, "OpenFileButton")->isEnabled());
    QVERIFY(button(dialog, "OpenFolderButton")->isEnabled());
    QVERIFY(!retry->isVisible());
    QTest::mouseClick(button(dialog, "OpenFileButton"), Qt::LeftButton);
    QCOMPARE(m_desktop->targets(QStringLiteral("file")), QStringList{folder + QStringLiteral("umowa.doc")});
}

void TestDownloadDialog::linesSaySomethingBeforeAnyByte()
{
    m_server->answerRaw("/cisza.pdf", {}, true); // connected, never answers
    DownloadDialog *dialog = startDownload("/cisza.pdf", m_dir->filePath(QStringLiteral("Pobrane/")));
    QVERIFY(dialog);
    // With no size known the " z " part is missing, and the time left is the word "nieznany"
    // instead of a figure.
    QCOMPARE(labelText(dialog, "ProgressLabel"), QStringLiteral("Postęp : 0 B"));
    QCOMPARE(labelText(dialog, "RateLabel"), QStringLiteral("Szybkość : 0 B/s"));
    QCOMPARE(labelText(dialog, "TimeLabel"), QStringLiteral("Czas do końca : nieznany"));
    QCOMPARE(labelText(dialog, "ElapsedTimeLabel"), QStringLiteral("Czas  : 0 min 0 sek"));
    // Gives periodic updates a chance to rewrite the lines; patterns are used now because the
    // elapsed time may have moved on.
    QTest::qWait(200);
    QString why;
    QVERIFY2(linesSaySomething(dialog, &why), qPrintable(why));
    m_server->release();
}

void TestDownloadDialog::cancelledOrPageDownloadOffersNoRetry()
{
    // A cancel is the user's own choice; a page's download only the page can make again.
    m_server->answer("/wolny.zip", {200, randomBytes(80000), true, 10000, -1});
    DownloadDialog *cancelled = startDownload("/wolny.zip", m_dir->filePath(QStringLiteral("Pobrane/")));
    QVERIFY(cancelled);
    // Waits for the first bytes, so the cancel hits a transfer in progress; the server holds back
    // after 10000 of 80000 bytes, so it can't finish first.
    QTRY_VERIFY_WITH_TIMEOUT(cancelled->job()->bytesReceived() > 0, 20000);
    QTest::mouseClick(button(cancelled, "CancelButton"), Qt::LeftButton);
    QCOMPARE(cancelled->job()->outcome(), DownloadJob::Outcome::Cancelled);
    QString why;
    QVERIFY2(linesSaySomething(cancelled, &why), qPrintable(why));
    QVERIFY(!button(cancelled, "RetryButton")->isVisible());
    m_server->release();

    DownloadDialog *page = nullptr;
    connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&page](DownloadDialog *d) { page = d; });
    auto download = std::make_unique<BrokenPageDownload>();
    // Taken before the move empties download; it may be used only while the new owner keeps the
    // object alive.
    BrokenPageDownload *engine = download.get();
    m_webCopy->downloadFromPage(std::move(download), m_dir->filePath(QStringLiteral("Pobrane/Internet/")), m_dir->path());
    QVERIFY(page);
    // Emitting the engine's signal from the test ends the job at once, so its outcome is checked
    // without waiting.
    engine->finished(false, PageDownload::Failure::Network);
    QCOMPARE(page->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(linesSaySomething(page, &why), qPrintable(why));
    QVERIFY(!button(page, "RetryButton")->isVisible());
    QVERIFY(!button(page, "OpenFileButton")->isEnabled());
    // Covers both halves of the test: neither the cancelled transfer nor the failed page download
    // may leave a partial file.
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

QTEST_MAIN(TestDownloadDialog)
#include "test_downloaddialog.moc"
