#include "documents/pagetransport.h"

#include "documents/downloadtarget.h"
#include "documents/transfertexts.h"

PageTransport::PageTransport(std::unique_ptr<PageDownload> download, const QString &baseName, QObject *parent)
    : Transport(parent), m_download(std::move(download)), m_baseName(baseName)
{
}

PageTransport::~PageTransport()
{
    if (m_running)
        cancel();
}

void PageTransport::start(DownloadTarget &target)
{
    m_target = &target;
    m_running = true;
    const QString partial = target.reservePartial();
    if (partial.isEmpty()) {
        m_running = false;
        m_download->cancel();
        emit finished(false, target.failure());
        return;
    }
    m_download->progressed = [this] { engineProgressed(); };
    m_download->finished = [this](bool completed, PageDownload::Failure failure) { engineFinished(completed, failure); };
    m_download->accept(partial);
}

bool PageTransport::cancel()
{
    if (!m_running)
        return true;
    m_running = false;
    m_download->cancel();
    m_target->discard();
    return true;
}

void PageTransport::engineProgressed()
{
    if (m_running)
        emit progressed(m_download->receivedBytes(), m_download->totalBytes());
}

void PageTransport::engineFinished(bool completed, PageDownload::Failure failure)
{
    if (!m_running) {
        // The engine's own end of a transfer we ended: whatever it left goes too.
        m_target->discard();
        return;
    }
    m_running = false;
    const qint64 received = m_download->receivedBytes();
    if (!completed) {
        m_target->discard();
        emit finished(false, transfertexts::pageFailureText(failure, m_target->filePath()));
        return;
    }
    emit progressed(received, m_download->totalBytes() >= 0 ? m_download->totalBytes() : received);
    if (!m_target->putPartialInPlace(m_baseName)) {
        m_target->discard();
        emit finished(false, m_target->failure());
        return;
    }
    emit finished(true, {});
}
