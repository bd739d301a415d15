#include "documents/curltransfer.h"

#include "documents/curllibrary.h"
#include "documents/downloadtarget.h"
#include "documents/transfertexts.h"

#include <QHostAddress>

namespace {

// The only answer that delivers a document.
constexpr long DocumentStatus = 200;

// Progress goes out at most this often while data flows: each report is an
// event on the GUI thread, and the dialog redraws only every 100 ms anyway.
constexpr auto ReportInterval = std::chrono::milliseconds(20);

// How long the worker waits for the socket before it looks at figures not
// yet reported; a cancel wakes it at once.
constexpr int PollMs = 50;

bool isLoopback(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

}

CurlTransfer::CurlTransfer(const QUrl &address, DownloadTarget &target) : m_address(address), m_target(target) {}

void CurlTransfer::run()
{
    const CurlLibrary &curl = CurlLibrary::get();
    if (!curl.error.isEmpty()) {
        if (!m_cancelled)
            emit finished(false, transfertexts::noLibraryText(curl.error));
        return;
    }
    // What the download component sends: our agent, nothing from a cache on
    // the way, and the body as stored (decoding on the fly is not ours to trust).
    curl_slist *headers = nullptr;
    bool ready = true;
    for (const char *field : {"Accept-Encoding: identity", "Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist *longer = curl.slistAppend(headers, field);
        ready = ready && longer;
        if (longer)
            headers = longer;
    }
    m_easy = curl.easyInit();
    const CURLcode result = ready && m_easy && setUp(headers) ? perform() : CURLE_FAILED_INIT;
    if (m_easy)
        curl.easyCleanup(m_easy);
    m_easy = nullptr;
    curl.slistFreeAll(headers);
    end(result);
}

bool CurlTransfer::setUp(const curl_slist *headers)
{
    const CurlLibrary &c = CurlLibrary::get();
    const QByteArray url = m_address.toEncoded(); // copied by libcurl
    bool ok = c.set(m_easy, CURLOPT_URL, url.constData())
        && c.set(m_easy, CURLOPT_PROTOCOLS_STR, "http,https")
        && c.set(m_easy, CURLOPT_USERAGENT, "WebCopy")
        && c.set(m_easy, CURLOPT_HTTPHEADER, headers)
        // Always from the server itself: another host's bytes must never land as the document.
        && c.set(m_easy, CURLOPT_FOLLOWLOCATION, 0L)
        && c.set(m_easy, CURLOPT_NOSIGNAL, 1L)
        // A cancel must not wait for a name lookup still running.
        && c.set(m_easy, CURLOPT_QUICK_EXIT, 1L)
        // A proxy's answer to CONNECT is not the server's head.
        && c.set(m_easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)
        && c.set(m_easy, CURLOPT_BUFFERSIZE, ReadSize)
        && c.set(m_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader)
        && c.set(m_easy, CURLOPT_HEADERDATA, this)
        && c.set(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody)
        && c.set(m_easy, CURLOPT_WRITEDATA, this)
        && c.set(m_easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress)
        && c.set(m_easy, CURLOPT_XFERINFODATA, this)
        && c.set(m_easy, CURLOPT_NOPROGRESS, 0L);
    // The proxies come from the environment, as libcurl reads it; none can
    // reach a server on this machine's loopback interface.
    if (ok && isLoopback(m_address.host()))
        ok = c.set(m_easy, CURLOPT_PROXY, "");
    return ok;
}

CURLcode CurlTransfer::perform()
{
    const CurlLibrary &c = CurlLibrary::get();
    CURLM *multi = c.multiInit();
    if (!multi || c.multiAdd(multi, m_easy) != CURLM_OK) {
        if (multi)
            c.multiCleanup(multi);
        return CURLE_FAILED_INIT;
    }
    {
        const std::lock_guard lock(m_multiLock);
        m_multi = multi;
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        int running = 0;
        if (c.multiPerform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        if (!running) {
            while (CURLMsg *message = c.multiInfoRead(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            break;
        }
        // A cancel while data flows ends in the progress callback; one while
        // the name is looked up or the connection made ends here.
        if (m_cancelled)
            break;
        c.multiPoll(multi, nullptr, 0, PollMs, nullptr);
        if (m_unreported)
            report(false);
    }
    {
        const std::lock_guard lock(m_multiLock);
        m_multi = nullptr;
    }
    c.multiRemove(multi, m_easy);
    c.multiCleanup(multi);
    return result;
}

void CurlTransfer::cancel()
{
    m_cancelled = true;
    const std::lock_guard lock(m_multiLock);
    if (m_multi)
        CurlLibrary::get().multiWakeup(m_multi); // loaded: the handle came from it
}

void CurlTransfer::end(CURLcode result)
{
    if (m_cancelled) {
        m_target.discard();
        return;
    }
    const bool whole = result == CURLE_OK && m_headAccepted && (m_total < 0 || m_received == m_total);
    if (whole && m_failure.isEmpty()) {
        if (m_target.commit()) {
            m_committed = true;
            report(true);
            emit finished(true, {});
            return;
        }
        m_failure = m_target.failure();
    }
    if (m_failure.isEmpty())
        m_failure = result == CURLE_OK ? transfertexts::brokenText()
                                       : transfertexts::connectionText(result, m_address.host());
    m_target.discard();
    report(true);
    emit finished(false, m_failure);
}

bool CurlTransfer::refuse(const QString &text)
{
    m_failure = text;
    return false;
}

void CurlTransfer::report(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && m_reported && time - m_lastReport < ReportInterval) {
        m_unreported = true;
        return;
    }
    m_lastReport = time;
    m_reported = true;
    m_unreported = false;
    emit progressed(m_received, m_total);
}

size_t CurlTransfer::onHeader(char *data, size_t size, size_t count, void *self)
{
    const size_t length = size * count;
    auto *transfer = static_cast<CurlTransfer *>(self);
    return transfer->headLine(QByteArray::fromRawData(data, qsizetype(length))) ? length : 0;
}

bool CurlTransfer::headLine(const QByteArray &line)
{
    if (m_headAccepted)
        return true; // trailer fields after a chunked body
    if (line.startsWith("HTTP/")) {
        m_codings.clear();
        m_lengths.clear();
        m_chunked = false;
        return true;
    }
    const QByteArray field = line.trimmed();
    if (field.isEmpty()) {
        // An interim answer (100 Continue) has a head of its own; the real one follows.
        if (CurlLibrary::get().infoLong(m_easy, CURLINFO_RESPONSE_CODE) < DocumentStatus)
            return true;
        return acceptHead();
    }
    const qsizetype colon = field.indexOf(':');
    if (colon < 0)
        return true;
    const QByteArray name = field.left(colon).trimmed().toLower();
    const QByteArray value = field.mid(colon + 1).trimmed();
    if (name == "content-encoding") {
        m_codings += (m_codings.isEmpty() ? "" : ", ") + value;
    } else if (name == "transfer-encoding") {
        // A transfer coding other than chunked compresses the body on the way, as a content coding does.
        for (const QByteArray &coding : value.split(',')) {
            const QByteArray codingName = coding.trimmed().toLower();
            if (codingName == "chunked")
                m_chunked = true;
            else if (!codingName.isEmpty() && codingName != "identity")
                m_codings += (m_codings.isEmpty() ? "" : ", ") + codingName;
        }
    } else if (name == "content-length") {
        for (const QByteArray &length : value.split(','))
            m_lengths.append(length.trimmed());
    }
    return true;
}

bool CurlTransfer::acceptHead()
{
    const long status = CurlLibrary::get().infoLong(m_easy, CURLINFO_RESPONSE_CODE);
    if (status != DocumentStatus)
        return refuse(transfertexts::statusText(int(status)));
    const QByteArray encoding = m_codings.trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return refuse(transfertexts::encodedText(QString::fromLatin1(encoding)));
    // A chunked body carries its own lengths; otherwise every length given must agree.
    m_total = -1;
    if (!m_chunked) {
        for (const QByteArray &text : std::as_const(m_lengths)) {
            bool number = false;
            const qint64 length = text.toLongLong(&number);
            if (!number || length < 0 || (m_total >= 0 && length != m_total))
                return refuse(transfertexts::brokenText());
            m_total = length;
        }
    }
    // An empty body is still a document, so the file is made before any byte of it.
    if (!m_target.open())
        return refuse(m_target.failure());
    m_headAccepted = true;
    report(true);
    return true;
}

size_t CurlTransfer::onBody(char *data, size_t size, size_t count, void *self)
{
    const size_t length = size * count;
    auto *transfer = static_cast<CurlTransfer *>(self);
    if (!transfer->m_headAccepted)
        return transfer->refuse(transfertexts::brokenText()) ? length : 0;
    if (!transfer->m_target.write(data, qint64(length)))
        return transfer->refuse(transfer->m_target.failure()) ? length : 0;
    transfer->m_received += qint64(length);
    transfer->report(false);
    return length;
}

int CurlTransfer::onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Anything but 0 makes libcurl stop the transfer.
    return static_cast<CurlTransfer *>(self)->m_cancelled ? 1 : 0;
}
