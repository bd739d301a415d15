#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <mutex>

class DownloadTarget;

// One GET over libcurl, run on a worker thread: the request as the download
// component sends it (our agent, nothing from a cache on the way, the body
// as stored), no redirect followed, the system's proxies from the
// environment. Only a 200 answer delivers a document: libcurl's write
// callback hands its body straight to the target file, which is put in place
// once the whole body arrived. Any other end discards what was written. Progress
// and the end go out as signals, to be received queued on the GUI thread.
class CurlTransfer : public QObject
{
    Q_OBJECT
public:
    // libcurl reads the socket in pieces of up to this many bytes.
    static constexpr long ReadSize = 128 * 1024;

    CurlTransfer(const QUrl &address, DownloadTarget &target);

    // On the worker thread: the whole transfer.
    void run();
    // From any thread: the transfer stops after the block being written,
    // discards it and ends without a signal.
    void cancel();
    // After run() returned: whether the file was put in place.
    bool committed() const { return m_committed; }

signals:
    void progressed(qint64 received, qint64 total);
    void finished(bool completed, const QString &failure);

private:
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    bool headLine(const QByteArray &line);
    bool acceptHead();
    bool refuse(const QString &text);
    // Sends the figures unless they went out less than a moment ago (or `now`).
    void report(bool now);
    bool setUp(const struct curl_slist *headers);
    CURLcode perform();
    void end(CURLcode result);

    QUrl m_address;
    DownloadTarget &m_target;
    CURL *m_easy = nullptr;
    CURLM *m_multi = nullptr; // guarded by m_multiLock: cancel() wakes it from another thread
    std::mutex m_multiLock;
    std::atomic<bool> m_cancelled = false;
    // The head of the answer being read; reset by each status line (an interim answer comes first).
    QByteArray m_codings;
    QList<QByteArray> m_lengths;
    bool m_chunked = false;
    bool m_headAccepted = false;
    QString m_failure; // our own reason, where libcurl's code would say less
    qint64 m_received = 0;
    qint64 m_total = -1;
    std::chrono::steady_clock::time_point m_lastReport;
    bool m_reported = false;
    bool m_unreported = false;
    bool m_committed = false;
};
