/*
 * Runs one transfer as a small state machine that leaves Running through end(). The transport does
 * the work and reports back through two slots, which refresh the figures or finish the job; a
 * stall timer and cancel() can end it from the other side. Handlers that find the outcome already
 * settled return at once, so late reports change nothing. The figures and the outcome live here,
 * for listeners to read when a signal arrives.
 */
#include "documents/downloadjob.h"

#include "documents/curltransport.h"
#include "documents/pagedownload.h"
#include "documents/pagetransport.h"
#include "documents/pathsafety.h"
#include "documents/transfertexts.h"

namespace {

// Decoded, so "/x/a%20b.pdf" gives "a b.pdf". A path ending in '/' gives an empty name, which
// start() then puts to isSafeName().
QString nameInAddress(const QUrl &address)
{
    const QString path = address.path(QUrl::FullyDecoded);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString suggestedName(const PageDownload &download)
{
    return pathsafety::safeFileName(download.suggestedFileName(), QStringLiteral("plik"));
}

}

DownloadJob::DownloadJob(const Request &request, QObject *parent)
    : QObject(parent), m_request(request),
      m_target(request.targetFolder, nameInAddress(request.address), request.guardedRoot),
      m_transport(std::make_unique<CurlTransport>(request.address))
{
}

DownloadJob::DownloadJob(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                         const QString &guardedRoot, QObject *parent)
    : QObject(parent), m_request{download->url(), targetFolder, guardedRoot}, m_repeatable(false),
      // Two portals may well offer the same "SIWZ.pdf": the later one is kept beside the earlier.
      m_target(targetFolder, DownloadTarget::freeName(targetFolder, suggestedName(*download)), guardedRoot)
{
    // The plain suggestion, while m_target may already hold a numbered form of it. It is read here
    // because download is null after the move.
    const QString baseName = suggestedName(*download);
    m_transport = std::make_unique<PageTransport>(std::move(download), baseName);
}

// The outcome is set before the transport is cancelled, so a report it makes meanwhile is ignored;
// finished() is not emitted from here.
DownloadJob::~DownloadJob()
{
    if (m_outcome == Outcome::Running) {
        m_outcome = Outcome::Cancelled;
        if (m_started)
            m_transport->cancel();
    }
}

qint64 DownloadJob::elapsedMs() const
{
    if (m_outcome != Outcome::Running)
        return m_elapsedAtEnd;
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

void DownloadJob::start()
{
    if (m_started)
        return;
    m_started = true;
    // The clocks run before the two refusals below, so end() has a valid time to record. A refusal
    // emits finished() before start() returns, so listeners must be connected beforehand.
    m_clock.start();
    m_sinceData.start();
    m_stallTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this, &DownloadJob::checkStall);
    m_stallTimer.start(m_stallLimit);
    if (!pathsafety::isSafeName(fileName())) {
        fail(transfertexts::badNameText(address().toDisplayString()));
        return;
    }
    if (!m_target.clearOfLinks()) {
        fail(m_target.failure());
        return;
    }
    connect(m_transport.get(), &Transport::progressed, this, &DownloadJob::transportProgressed);
    connect(m_transport.get(), &Transport::finished, this, &DownloadJob::transportFinished);
    m_transport->start(m_target);
}

void DownloadJob::cancel()
{
    if (m_outcome != Outcome::Running)
        return;
    // Too late when the file was put in place meanwhile: the transfer has completed.
    const bool stopped = !m_started || m_transport->cancel();
    end(stopped ? Outcome::Cancelled : Outcome::Completed);
}

void DownloadJob::transportProgressed(qint64 received, qint64 total)
{
    if (m_outcome != Outcome::Running)
        return;
    m_sinceData.restart();
    m_received = received;
    m_total = total;
    emit progressed();
}

void DownloadJob::transportFinished(bool completed, const QString &failure)
{
    if (m_outcome != Outcome::Running)
        return;
    if (completed)
        end(Outcome::Completed);
    else
        fail(failure);
}

void DownloadJob::checkStall()
{
    if (m_outcome != Outcome::Running)
        return;
    // The timer is not restarted for every report: it checks when it fires and
    // waits again for whatever is left of the limit since the last data.
    const qint64 silentMs = m_sinceData.elapsed();
    // With a limit of 60000 ms and the last data 45000 ms ago, the timer is set for the remaining
    // 15000 ms.
    if (silentMs < m_stallLimit.count()) {
        m_stallTimer.start(int(m_stallLimit.count() - silentMs));
        return;
    }
    if (!m_transport->cancel()) {
        end(Outcome::Completed);
        return;
    }
    // Rounded up to whole seconds: a limit of 1500 ms is reported as 2, and one below a second as
    // 1, not 0.
    fail(transfertexts::stalledText((m_stallLimit.count() + 999) / 1000));
}

void DownloadJob::fail(const QString &text)
{
    // Set before end(), because listeners read errorText() while handling finished().
    m_errorText = text;
    end(Outcome::Failed);
}

void DownloadJob::end(Outcome outcome)
{
    // Must precede the new outcome: elapsedMs() reads the clock only while Running, and would
    // otherwise return the old m_elapsedAtEnd, 0.
    m_elapsedAtEnd = elapsedMs();
    m_outcome = outcome;
    m_stallTimer.stop();
    emit finished(outcome);
}
