// The caption bar's close button ends the program while a download runs.
#include "app/application.h"
#include "app/forms.h"
#include "app/tgl.h"
#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/webcopy.h"
#include "tests/common/recordingdesktop.h"
#include "tests/documents/httptestserver.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The case runs the real event loop, because the exit code of exec() is what tells a proper end
// from a hang.
class TestCloseWhileDownloading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closeButtonEndsProgramAndTransfer()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
        RecordingDesktop desktop;
        HttpTestServer server;
        server.answer("/wolny.zip", {200, QByteArray(200000, 'x'), true, 30000, -1});
        auto forms = createForms(desktop, dir.path(), QStringLiteral("Merovin XQ"));
        forms->gl->show();

        DownloadDialog *dialog = nullptr;
        // Connected before download() is called: the dialog pointer is checked right after that
        // call, so the signal has to arrive during it.
        connect(forms->gl->WebCopy1, &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
        const QString folder = dir.filePath(QStringLiteral("Pobrane/nowy/"));
        forms->gl->WebCopy1->download(server.url("/wolny.zip"), folder);
        QVERIFY(dialog);
        // Waiting for the first bytes makes sure the close button meets a transfer that is really
        // under way, with its folder already made.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->job()->bytesReceived() > 0, 20000);
        QVERIFY(QDir(folder).exists());

        auto *close = forms->gl->findChild<QToolButton *>(QStringLiteral("CloseButton"));
        QVERIFY(close);
        // The zero timer fires only once exec() is running. A click made before that would come
        // too early to end the loop.
        QTimer pressing;
        pressing.setSingleShot(true);
        connect(&pressing, &QTimer::timeout, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
        pressing.start(0);
        // Ends a hung loop after 5 seconds with a code that the comparison below rejects.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { qApp->exit(7); });
        watchdog.start(5000);
        QCOMPARE(qApp->exec(), 0); // 7: the event loop outlived the main window

        QVERIFY(!forms->gl->isVisible());
        QVERIFY(forms->gl->WebCopy1->dialogs().isEmpty());
        // The download had created this folder, so closing must also take it away.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Pobrane/nowy"))));
    }
};

int main(int argc, char **argv)
{
    // Quitting on the last closed window is not switched off here, since the end of the loop is
    // under test.
    Application app(argc, argv);
    TestCloseWhileDownloading test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_closewhiledownloading.moc"
