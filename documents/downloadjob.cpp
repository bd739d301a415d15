#include "documents/downloadjob.h"

#include "documents/pathsafety.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// Caps what the network layer holds for us, so memory stays flat however
// large the file is. Larger buffers measured slower, not faster: the network
// thread then outruns the reader and the copies pile up.
constexpr qint64 ReadBufferSize = 256 * 1024;

}

DownloadJob::DownloadJob(QNetworkAccessManager &network, const QUrl &address, const QString &targetFolder,
                         QObject *parent)
    : QObject(parent), m_network(network), m_address(address), m_targetFolder(targetFolder)
{
    const QString path = address.path(QUrl::FullyDecoded);
    m_fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

DownloadJob::~DownloadJob()
{
    if (m_outcome == Outcome::Running) {
        m_cancelRequested = true;
        m_outcome = Outcome::Cancelled;
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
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
    if (!pathsafety::isSafeName(m_fileName)) {
        fail(tr("Błąd: adres %1 nie wskazuje prawidłowej nazwy pliku.").arg(m_address.toDisplayString()));
        return;
    }
    QNetworkRequest request(m_address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("WebCopy"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadJob::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadJob::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadJob::onFinished);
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
    if (!successStatus())
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_total = length.isValid() ? length.toLongLong() : -1;
}

bool DownloadJob::successStatus() const
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

void DownloadJob::onReadyRead()
{
    if (m_outcome != Outcome::Running)
        return;
    if (!successStatus()) {
        // An error page is not the document; drain it so the reply can end.
        m_reply->readAll();
        return;
    }
    if (!m_file && !openTarget()) {
        fail(tr("Błąd: nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(filePath())));
        return;
    }
    writeBlocks();
    if (m_outcome == Outcome::Running)
        emit progressed();
}

void DownloadJob::writeBlocks()
{
    char block[BlockSize];
    while (m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(block, BlockSize);
        if (n <= 0)
            break;
        if (m_file->write(block, n) != n) {
            fail(tr("Błąd: nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(filePath())));
            return;
        }
        m_received += n;
    }
}

bool DownloadJob::openTarget()
{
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
    if (!QDir().mkpath(m_targetFolder))
        return false;
    m_createdFolders = missing;
    m_file = std::make_unique<QSaveFile>(filePath());
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        return false;
    }
    return true;
}

void DownloadJob::onFinished()
{
    if (m_outcome != Outcome::Running)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !successStatus()) {
        QString reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (!reason.isEmpty())
            reason = QStringLiteral(" (%1)").arg(reason);
        fail(tr("Błąd: serwer odpowiedział kodem %1%2, plik nie został pobrany.").arg(status.toInt()).arg(reason));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError || !status.isValid()) {
        fail(networkErrorText());
        return;
    }
    if (m_file)
        writeBlocks();
    if (m_outcome != Outcome::Running)
        return;
    if (m_total >= 0 && m_received < m_total) {
        fail(tr("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany."));
        return;
    }
    // An empty body is still a document.
    if ((!m_file && !openTarget()) || !m_file->commit()) {
        fail(tr("Błąd: nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(filePath())));
        return;
    }
    m_file.reset();
    end(Outcome::Completed);
}

QString DownloadJob::networkErrorText() const
{
    switch (m_reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyConnectionClosedError:
        return tr("Błąd: nie można połączyć się z serwerem %1.").arg(m_address.host());
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
        return tr("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany.");
    default:
        return tr("Błąd połączenia z serwerem (kod błędu %1), plik nie został pobrany.").arg(int(m_reply->error()));
    }
}

void DownloadJob::fail(const QString &text)
{
    m_errorText = text;
    end(Outcome::Failed);
}

void DownloadJob::discard()
{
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
    if (outcome != Outcome::Completed)
        discard();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit finished(outcome);
}
