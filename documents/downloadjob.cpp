#include "documents/downloadjob.h"

#include "documents/directhttpget.h"
#include "documents/pathsafety.h"
#include "documents/transfertexts.h"
#include "platform/linkcheck.h"
#include "platform/writeback.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

// Caps what the network layer holds for us, so memory stays flat however
// large the file is. Measured against 256 KB, 1 MB hands the data over between
// the network thread and this one less often and costs less CPU per byte.
constexpr qint64 ReplyBufferSize = 1024 * 1024;

// How much written data may wait before its disk write is started.
constexpr qint64 WritebackStep = 4 * 1024 * 1024;

// What both routes send: our agent, and the body as stored.
constexpr char UserAgent[] = "WebCopy";
constexpr char BodyAsStored[] = "identity";

// The only answer that delivers a document.
constexpr int DocumentStatus = 200;

bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// `name` if no entry of that name is in `folder`, else the first free of
// "name (2).ext", "name (3).ext", ...
QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!taken(dir.filePath(name)))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!taken(dir.filePath(numbered)))
            return numbered;
    }
}

}

DownloadJob::DownloadJob(QNetworkAccessManager &network, const QUrl &address, const QString &targetFolder,
                         const QString &guardedRoot, QObject *parent)
    : QObject(parent), m_network(&network), m_address(address), m_targetFolder(targetFolder),
      m_guardedRoot(guardedRoot.isEmpty() ? targetFolder : guardedRoot)
{
    const QString path = address.path(QUrl::FullyDecoded);
    m_fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

DownloadJob::DownloadJob(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                         const QString &guardedRoot, QObject *parent)
    : QObject(parent), m_page(std::move(download)), m_address(m_page->url()), m_targetFolder(targetFolder),
      m_guardedRoot(guardedRoot.isEmpty() ? targetFolder : guardedRoot)
{
    m_suggestedName = pathsafety::safeFileName(m_page->suggestedFileName(), QStringLiteral("plik"));
    // Two portals may well offer the same "SIWZ.pdf": the later one is kept beside the earlier.
    m_fileName = freeName(targetFolder, m_suggestedName);
}

DownloadJob::~DownloadJob()
{
    if (m_outcome == Outcome::Running) {
        m_cancelRequested = true;
        m_outcome = Outcome::Cancelled;
        if (m_page)
            m_page->cancel();
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
        if (m_direct)
            m_direct->abort(); // a child: it goes with this job
        discard();
    }
}

QString DownloadJob::filePath() const
{
    return QDir(m_targetFolder).filePath(m_fileName);
}

qint64 DownloadJob::elapsedMs() const
{
    if (m_outcome != Outcome::Running)
        return m_elapsedAtEnd;
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

void DownloadJob::start()
{
    m_clock.start();
    m_sinceData.start();
    m_stallTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this, &DownloadJob::checkStall);
    m_stallTimer.start(m_stallLimit);
    if (!pathsafety::isSafeName(m_fileName)) {
        fail(tr("Błąd: adres %1 nie wskazuje prawidłowej nazwy pliku.").arg(m_address.toDisplayString()));
        return;
    }
    if (refusedByLink())
        return;
    if (m_page) {
        startPage();
        return;
    }
    if (directRoute()) {
        startDirect();
        return;
    }
    QNetworkRequest request(m_address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(UserAgent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Always from the server itself: another host's bytes must never land as the document.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The body is stored as sent; decoding on the fly can also stall the reply
    // without it ever finishing.
    request.setRawHeader("Accept-Encoding", BodyAsStored);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(ReplyBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadJob::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadJob::onReadyRead);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &DownloadJob::onError);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadJob::onFinished);
}

bool DownloadJob::directRoute() const
{
    if (!m_directAllowed || m_address.scheme() != QLatin1String("http") || m_address.host().isEmpty()
        || !m_address.userInfo().isEmpty())
        return false;
    // Whatever proxy the manager would use, only the manager knows how to talk to.
    const QNetworkProxy fixed = m_network->proxy();
    if (fixed.type() != QNetworkProxy::DefaultProxy)
        return fixed.type() == QNetworkProxy::NoProxy;
    const QNetworkProxyQuery query(m_address);
    const QList<QNetworkProxy> proxies = m_network->proxyFactory() ? m_network->proxyFactory()->queryProxy(query)
                                                                   : QNetworkProxyFactory::proxyForQuery(query);
    return proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
}

void DownloadJob::startDirect()
{
    // The same request the network manager sends: our agent, nothing from a
    // cache on the way, the body as stored.
    const QList<DirectHttpGet::Header> headers = {
        {"Cache-Control", "no-cache"},
        {"Pragma", "no-cache"},
        {"User-Agent", UserAgent},
        {"Accept-Encoding", BodyAsStored},
    };
    m_direct = new DirectHttpGet(m_address, headers, [this](const char *data, qint64 size) { return writeBody(data, size); },
                                 this);
    connect(m_direct, &DirectHttpGet::headReceived, this, &DownloadJob::onDirectHead);
    connect(m_direct, &DirectHttpGet::progressed, this, [this] {
        noteData(); // head bytes too
        if (m_outcome == Outcome::Running)
            emit progressed();
    });
    connect(m_direct, &DirectHttpGet::finished, this, &DownloadJob::onDirectFinished);
    m_direct->start();
}

void DownloadJob::onDirectHead()
{
    if (m_outcome != Outcome::Running)
        return;
    noteData();
    const int status = m_direct->status();
    if (status != DocumentStatus) {
        fail(transfertexts::statusText(status));
        return;
    }
    // A transfer coding other than chunked compresses the body on the way, as a content coding does.
    QByteArray codings = m_direct->header("Content-Encoding");
    for (const QByteArray &coding : m_direct->header("Transfer-Encoding").split(','))
        if (const QByteArray name = coding.trimmed().toLower(); !name.isEmpty() && name != "chunked" && name != "identity")
            codings += (codings.isEmpty() ? "" : ", ") + name;
    if (refusedAsEncoded(codings))
        return;
    m_total = m_direct->contentLength();
}

void DownloadJob::onDirectFinished()
{
    if (m_outcome != Outcome::Running)
        return;
    if (m_direct->error() != QNetworkReply::NoError) {
        fail(transfertexts::networkErrorText(m_direct->error(), m_address.host()));
        return;
    }
    completeFile();
}

bool DownloadJob::refusedAsEncoded(const QByteArray &codings)
{
    const QByteArray encoding = codings.trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity")
        return false;
    fail(tr("Błąd: serwer przesłał plik w postaci zakodowanej (%1), plik nie został pobrany.")
             .arg(QString::fromLatin1(encoding)));
    return true;
}

void DownloadJob::cancel()
{
    if (m_outcome != Outcome::Running)
        return;
    m_cancelRequested = true;
    end(Outcome::Cancelled);
}

void DownloadJob::onMetaData()
{
    if (m_outcome != Outcome::Running)
        return;
    noteData();
    if (!successStatus())
        return;
    if (refusedAsEncoded(m_reply->rawHeader("Content-Encoding")))
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_total = length.isValid() ? length.toLongLong() : -1;
}

bool DownloadJob::successStatus() const
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    return status.toInt() == DocumentStatus;
}

bool DownloadJob::throughLink() const
{
    return linkcheck::passesThroughLink(m_guardedRoot, filePath());
}

bool DownloadJob::refusedByLink()
{
    if (!throughLink())
        return false;
    fail(pathsafety::linkRefusal(filePath()));
    return true;
}

void DownloadJob::onReadyRead()
{
    if (m_outcome != Outcome::Running)
        return;
    noteData();
    if (!successStatus()) {
        // An error page is not the document; drain it so the reply can end.
        m_reply->readAll();
        return;
    }
    if (!m_file && !openTarget())
        return;
    writeAvailable();
    if (m_outcome == Outcome::Running)
        emit progressed();
}

void DownloadJob::writeAvailable()
{
    // One buffer for the whole transfer and an unbuffered file: each byte is
    // copied once out of the network layer and then goes straight to disk.
    if (m_buffer.isEmpty())
        m_buffer.resize(ReadSize);
    while (m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_buffer.data(), m_buffer.size());
        if (n <= 0 || !writeBody(m_buffer.constData(), n))
            break;
    }
}

bool DownloadJob::writeBody(const char *data, qint64 size)
{
    if (m_outcome != Outcome::Running || (!m_file && !openTarget()))
        return false;
    if (m_file->write(data, size) != size) {
        fail(cannotWriteText());
        return false;
    }
    m_received += size;
    noteData();
    if (m_received - m_writtenBack >= WritebackStep) {
        writeback::start(m_file->handle(), m_writtenBack, m_received - m_writtenBack);
        m_writtenBack = m_received;
    }
    return true;
}

bool DownloadJob::makeFolders()
{
    // Checked before folders are made (mkpath would follow a linked folder)
    // and again once they exist.
    if (refusedByLink())
        return false;
    // Remember which folders this job creates, so a failed transfer can take
    // them away again and leave the download folder as it found it.
    QStringList missing;
    for (QString dir = QDir::cleanPath(m_targetFolder); !dir.isEmpty() && !QFileInfo::exists(dir);) {
        missing.append(dir);
        const QString up = QFileInfo(dir).path();
        if (up == dir)
            break;
        dir = up;
    }
    if (!QDir().mkpath(m_targetFolder)) {
        fail(cannotWriteText());
        return false;
    }
    m_createdFolders = missing;
    if (refusedByLink())
        return false;
    return true;
}

bool DownloadJob::openTarget()
{
    if (!makeFolders())
        return false;
    m_file = std::make_unique<QSaveFile>(filePath());
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_file.reset();
        fail(cannotWriteText());
        return false;
    }
    return true;
}

QString DownloadJob::replyFailure() const
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !successStatus())
        return transfertexts::statusText(status.toInt());
    if (m_reply->error() != QNetworkReply::NoError || !status.isValid())
        return transfertexts::networkErrorText(m_reply->error(), m_address.host());
    return {};
}

void DownloadJob::onError()
{
    // Some errors (a body that fails to decode) are reported without the
    // reply ever finishing; every one ends the transfer here.
    if (m_outcome != Outcome::Running)
        return;
    const QString text = replyFailure();
    fail(text.isEmpty() ? transfertexts::networkErrorText(m_reply->error(), m_address.host()) : text);
}

void DownloadJob::onFinished()
{
    if (m_outcome != Outcome::Running)
        return;
    if (const QString text = replyFailure(); !text.isEmpty()) {
        fail(text);
        return;
    }
    if (m_file)
        writeAvailable();
    if (m_outcome != Outcome::Running)
        return;
    if (m_total >= 0 && m_received < m_total) {
        fail(tr("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany."));
        return;
    }
    completeFile();
}

void DownloadJob::completeFile()
{
    // An empty body is still a document.
    if (!m_file && !openTarget())
        return;
    if (refusedByLink())
        return;
    if (!m_file->commit()) {
        fail(cannotWriteText());
        return;
    }
    m_file.reset();
    end(Outcome::Completed);
}

QString DownloadJob::cannotWriteText() const
{
    return tr("Błąd: nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(filePath()));
}

void DownloadJob::fail(const QString &text)
{
    m_errorText = text;
    end(Outcome::Failed);
}

void DownloadJob::noteData()
{
    m_sinceData.restart();
}

void DownloadJob::checkStall()
{
    if (m_outcome != Outcome::Running)
        return;
    // The timer is not restarted for every read: it checks when it fires and
    // waits again for whatever is left of the limit since the last data.
    const qint64 silentMs = m_sinceData.elapsed();
    if (silentMs < m_stallLimit.count()) {
        m_stallTimer.start(int(m_stallLimit.count() - silentMs));
        return;
    }
    const qint64 seconds = (m_stallLimit.count() + 999) / 1000;
    fail(tr("Błąd: serwer przestał przesyłać dane (nic nie nadeszło przez %1 s), plik nie został pobrany.")
             .arg(seconds));
}

void DownloadJob::startPage()
{
    if (!makeFolders())
        return;
    // A fresh name of our own beside the target: the engine writes only there.
    const QString stem = QStringLiteral(".%1.%2.part").arg(m_fileName.left(60));
    do {
        m_partial = QDir(m_targetFolder).filePath(stem.arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo(m_partial).exists() || QFileInfo(m_partial).isSymLink());
    if (linkcheck::passesThroughLink(m_guardedRoot, m_partial)) {
        m_partial.clear();
        fail(pathsafety::linkRefusal(filePath()));
        return;
    }
    m_page->progressed = [this] { pageProgressed(); };
    m_page->finished = [this](bool completed, PageDownload::Failure failure) { pageFinished(completed, failure); };
    m_page->accept(m_partial);
}

void DownloadJob::pageProgressed()
{
    if (m_outcome != Outcome::Running)
        return;
    if (m_page->receivedBytes() != m_received)
        noteData();
    m_received = m_page->receivedBytes();
    m_total = m_page->totalBytes();
    emit progressed();
}

void DownloadJob::pageFinished(bool completed, PageDownload::Failure failure)
{
    if (m_outcome != Outcome::Running) {
        // The engine's own end of a transfer we ended: whatever it left goes too.
        if (!m_partial.isEmpty() && !QFileInfo(m_partial).isSymLink())
            QFile::remove(m_partial);
        return;
    }
    if (!completed) {
        switch (failure) {
        case PageDownload::Failure::File: fail(cannotWriteText()); break;
        case PageDownload::Failure::Network:
            fail(tr("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany."));
            break;
        case PageDownload::Failure::Unauthorized:
            fail(tr("Błąd: serwer wymaga logowania albo odmówił dostępu, plik nie został pobrany."));
            break;
        case PageDownload::Failure::Server:
            fail(tr("Błąd: serwer nie przesłał pliku w całości, plik nie został pobrany."));
            break;
        default: fail(tr("Błąd: pobieranie zostało przerwane, plik nie został pobrany.")); break;
        }
        return;
    }
    m_received = m_page->receivedBytes();
    m_total = m_page->totalBytes() >= 0 ? m_page->totalBytes() : m_received;
    if (throughLink() || linkcheck::passesThroughLink(m_guardedRoot, m_partial)) {
        fail(pathsafety::linkRefusal(filePath()));
        return;
    }
    if (!putPartialInPlace()) {
        fail(cannotWriteText());
        return;
    }
    m_partial.clear();
    end(Outcome::Completed);
}

bool DownloadJob::putPartialInPlace()
{
    // Never over an existing file: a name another download took meanwhile
    // moves this one on to the next free number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (QFile::rename(m_partial, filePath()))
            return true;
        if (!taken(filePath()) || !QFileInfo::exists(m_partial))
            return false;
        m_fileName = freeName(m_targetFolder, m_suggestedName);
        if (linkcheck::passesThroughLink(m_guardedRoot, filePath()))
            return false;
    }
    return false;
}

void DownloadJob::discard()
{
    if (m_page && !m_partial.isEmpty()) {
        m_page->cancel();
        if (!QFileInfo(m_partial).isSymLink())
            QFile::remove(m_partial);
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // an uncommitted QSaveFile removes its temporary file
    }
    for (const QString &dir : std::as_const(m_createdFolders))
        QDir().rmdir(dir); // deepest first; stops mattering once one is not empty
    m_createdFolders.clear();
}

void DownloadJob::end(Outcome outcome)
{
    m_elapsedAtEnd = elapsedMs();
    m_outcome = outcome;
    m_stallTimer.stop();
    if (outcome != Outcome::Completed)
        discard();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_direct) {
        // Perhaps called from inside its read: it goes once that returns.
        m_direct->abort();
        m_direct->deleteLater();
        m_direct = nullptr;
    }
    m_buffer = QByteArray();
    emit finished(outcome);
}
