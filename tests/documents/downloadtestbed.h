#pragma once

// What every download test builds afresh for each case: a folder of its own,
// a server on 127.0.0.1, a recording desktop and the download component; and
// the two steps the tests repeat, starting a download and waiting for its end.

#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/webcopy.h"
#include "tests/common/recordingdesktop.h"
#include "tests/documents/httptestserver.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class DownloadTestBed
{
protected:
    // From the test's init(): QVERIFY(setUp()).
    bool setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<HttpTestServer>();
        m_desktop = std::make_unique<RecordingDesktop>();
        m_webCopy = std::make_unique<WebCopy>(*m_desktop);
        return m_dir->isValid();
    }

    // From the test's cleanup(): running transfers end before their server does.
    void tearDown()
    {
        m_webCopy.reset();
        m_server.reset();
        m_dir.reset();
    }

    // The dialog of a download of the test server's `path` into `folder`.
    DownloadDialog *startDownload(const QByteArray &path, const QString &folder)
    {
        DownloadDialog *opened = nullptr;
        auto c = QObject::connect(m_webCopy.get(), &WebCopy::dialogOpened, [&opened](DownloadDialog *d) { opened = d; });
        m_webCopy->download(m_server->url(path), folder);
        QObject::disconnect(c);
        return opened;
    }

    // True once the dialog's transfer has ended, with the dialog still there.
    static bool waitForEnd(DownloadDialog *dialog)
    {
        QPointer<DownloadDialog> guard(dialog);
        return QTest::qWaitFor([&] { return !guard || guard->job()->outcome() != DownloadJob::Outcome::Running; },
                               20000)
            && guard;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<WebCopy> m_webCopy;
};
