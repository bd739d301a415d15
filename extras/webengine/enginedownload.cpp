/*
 * Wraps an engine request as a PageDownload, passing on its progress and turning its final state
 * into one call of finished. Each object enters itself in a shared registry under the request's
 * id, so a renewed announcement can reach resumeWith() and go on with the path stored by accept().
 * The request is watched through a QPointer, and the methods fall back to neutral values once it
 * is gone.
 */
#include "extras/webengine/enginedownload.h"

#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace {

// Reasons not listed, a cancellation by the user among them, count as Other.
PageDownload::Failure failureOf(QWebEngineDownloadRequest::DownloadInterruptReason reason)
{
    using R = QWebEngineDownloadRequest;
    switch (reason) {
    case R::FileFailed: case R::FileAccessDenied: case R::FileNoSpace: case R::FileNameTooLong:
    case R::FileTooLarge: case R::FileVirusInfected: case R::FileTransientError: case R::FileBlocked:
    case R::FileSecurityCheckFailed: case R::FileTooShort: case R::FileHashMismatch:
        return PageDownload::Failure::File;
    case R::NetworkFailed: case R::NetworkTimeout: case R::NetworkDisconnected: case R::NetworkServerDown:
    case R::NetworkInvalidRequest:
        return PageDownload::Failure::Network;
    case R::ServerUnauthorized: case R::ServerCertProblem: case R::ServerForbidden:
        return PageDownload::Failure::Unauthorized;
    case R::ServerFailed: case R::ServerBadContent: case R::ServerUnreachable:
        return PageDownload::Failure::Server;
    default:
        return PageDownload::Failure::Other;
    }
}

}

EngineDownload::EngineDownload(QWebEngineDownloadRequest *request, std::shared_ptr<Registry> registry)
    : m_registry(registry), m_id(request->id())
{
    registry->insert(m_id, this);
    bind(request);
}

// Also used to change requests: replacing m_connections destroys the old context object, which
// cuts the earlier request's signals before the new ones are connected.
void EngineDownload::bind(QWebEngineDownloadRequest *request)
{
    m_request = request;
    // The connections end with m_connections, so nothing reaches a deleted download.
    m_connections = std::make_unique<QObject>();
    QObject *context = m_connections.get();
    auto progress = [this] {
        if (!m_ended && progressed)
            progressed();
    };
    QObject::connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, context, progress);
    QObject::connect(request, &QWebEngineDownloadRequest::totalBytesChanged, context, progress);
    QObject::connect(request, &QWebEngineDownloadRequest::stateChanged, context, [this] { stateChanged(); });
}

void EngineDownload::resumeWith(QWebEngineDownloadRequest *request)
{
    bind(request);
    if (m_ended || m_path.isEmpty())
        return; // not accepted now, the engine drops it
    accept(m_path);
}

EngineDownload::~EngineDownload()
{
    // The registry is held weakly, since it can go before the download does. The entry is removed
    // only if it still points here, so another object under the same id stays registered.
    if (auto registry = m_registry.lock(); registry && registry->value(m_id) == this)
        registry->remove(m_id);
    // Disconnected before cancelling, so that a state change raised by cancel() cannot call back
    // into an object being destroyed.
    m_connections.reset();
    if (m_request && !m_request->isFinished())
        m_request->cancel();
}

QUrl EngineDownload::url() const
{
    return m_request ? m_request->url() : QUrl();
}

QString EngineDownload::suggestedFileName() const
{
    return m_request ? m_request->suggestedFileName() : QString();
}

void EngineDownload::accept(const QString &path)
{
    if (!m_request)
        return;
    m_path = path;
    // The engine takes folder and name separately, and both must be set before accept():
    // "/tmp/a.pdf" becomes "/tmp" and "a.pdf".
    const QFileInfo target(path);
    m_request->setDownloadDirectory(target.absolutePath());
    m_request->setDownloadFileName(target.fileName());
    m_request->accept();
}

void EngineDownload::cancel()
{
    if (m_request && !m_request->isFinished())
        m_request->cancel();
}

qint64 EngineDownload::receivedBytes() const
{
    return m_request ? m_request->receivedBytes() : 0;
}

qint64 EngineDownload::totalBytes() const
{
    if (!m_request)
        return -1;
    const qint64 total = m_request->totalBytes();
    // A total of 0 while the download runs is reported as -1, unknown; once completed, 0 is a real
    // size, that of an empty file.
    return total > 0 || m_request->state() == QWebEngineDownloadRequest::DownloadCompleted ? total : -1;
}

void EngineDownload::stateChanged()
{
    if (m_ended || !m_request)
        return;
    const auto state = m_request->state();
    if (state == QWebEngineDownloadRequest::DownloadCompleted) {
        // Set before the callback, here and below, so a state change raised from inside finished
        // is not reported a second time.
        m_ended = true;
        if (finished)
            finished(true, Failure::None);
    } else if (state == QWebEngineDownloadRequest::DownloadCancelled) {
        // A cancellation is reported as a failure of kind Other, whichever side cancelled.
        m_ended = true;
        if (finished)
            finished(false, Failure::Other);
    } else if (state == QWebEngineDownloadRequest::DownloadInterrupted) {
        m_ended = true;
        if (finished)
            finished(false, failureOf(m_request->interruptReason()));
    }
}
