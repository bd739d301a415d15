#pragma once

#include "documents/transport.h"

#include <QUrl>

#include <memory>
#include <thread>

class CurlTransfer;

// The transport of every http:// and https:// address: one CurlTransfer on a
// worker thread of its own, whose signals arrive here queued, on the GUI thread.
class CurlTransport : public Transport
{
    Q_OBJECT
public:
    explicit CurlTransport(const QUrl &address, QObject *parent = nullptr);
    ~CurlTransport() override; // a transfer still running is cancelled and awaited

    void start(DownloadTarget &target) override;
    // Wakes the worker, which stops after the block being written; returns
    // once it has discarded that and ended.
    bool cancel() override;

private:
    void join();

    QUrl m_address;
    std::unique_ptr<CurlTransfer> m_transfer;
    std::thread m_worker;
    bool m_stopped = false;
};
