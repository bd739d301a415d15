#include "documents/curltransport.h"

#include "documents/curltransfer.h"

CurlTransport::CurlTransport(const QUrl &address, QObject *parent) : Transport(parent), m_address(address) {}

CurlTransport::~CurlTransport()
{
    cancel();
}

void CurlTransport::start(DownloadTarget &target)
{
    m_transfer = std::make_unique<CurlTransfer>(m_address, target);
    // Queued: the worker emits these; they are handled here, after the
    // worker let go of the figures it sent.
    connect(m_transfer.get(), &CurlTransfer::progressed, this,
            [this](qint64 received, qint64 total) {
                if (!m_stopped)
                    emit progressed(received, total);
            },
            Qt::QueuedConnection);
    connect(m_transfer.get(), &CurlTransfer::finished, this,
            [this](bool completed, const QString &failure) {
                if (m_stopped)
                    return;
                m_stopped = true;
                join(); // its last act was to send this
                emit finished(completed, failure);
            },
            Qt::QueuedConnection);
    m_worker = std::thread([transfer = m_transfer.get()] { transfer->run(); });
}

bool CurlTransport::cancel()
{
    m_stopped = true;
    if (!m_transfer)
        return true;
    m_transfer->cancel();
    join();
    return !m_transfer->committed();
}

void CurlTransport::join()
{
    if (m_worker.joinable())
        m_worker.join();
}
