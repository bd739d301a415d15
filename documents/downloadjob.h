#pragma once

#include "documents/downloadtarget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class PageDownload;
class Transport;

// One transfer of one address into a target folder, from the request to the
// file in its place, and the one owner of it: it starts its transport, keeps
// its figures, ends it when the server falls silent, and says how and why it
// ended. A cancelled, refused or broken transfer leaves nothing behind, so a
// later attempt fetches again. Only a 200 answer from the server itself
// delivers a document (an empty body is an empty document): a redirect is a
// failure, never followed. Nothing is written through a link found between
// the guarded root and the file.
// A document from the document server travels over libcurl on a worker
// thread; a download a web page started is performed by the engine in the
// page's session, under the safe form of the name the server suggested,
// numbered ("SIWZ (2).pdf") when a file of that name is already there.
class DownloadJob : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Running, Completed, Cancelled, Failed };
    Q_ENUM(Outcome)

    // How long the server may send nothing before the transfer is given up.
    static constexpr std::chrono::milliseconds DefaultStallLimit = std::chrono::seconds(60);

    struct Request
    {
        QUrl address;
        QString targetFolder;
        // No link may lie below it on the way to the file; empty means the
        // target folder (only the file itself is then checked).
        QString guardedRoot;
    };

    explicit DownloadJob(const Request &request, QObject *parent = nullptr);
    DownloadJob(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                const QString &guardedRoot = QString(), QObject *parent = nullptr);
    ~DownloadJob() override; // a transfer still running is cancelled: nothing partial stays

    // Before start().
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    void start();
    // Stops after the block being written; the partial file is discarded
    // before this returns.
    void cancel();

    Request request() const { return m_request; }
    // A document request can be made again as a new job; a web page's
    // download cannot (the page made the request, perhaps from a form).
    bool repeatable() const { return m_repeatable; }
    QUrl address() const { return m_request.address; }
    QString targetFolder() const { return m_request.targetFolder; }
    // The saved file's name: the part of the address after its last '/', or
    // for a page's download the safe form of the server's suggestion, made
    // free in the target folder (it may change once more as the file is put
    // in place, if another download took it meanwhile).
    QString fileName() const { return m_target.fileName(); }
    QString filePath() const { return m_target.filePath(); }

    Outcome outcome() const { return m_outcome; }
    // A Polish sentence that says what failed; empty unless outcome() is Failed.
    QString errorText() const { return m_errorText; }

    qint64 bytesReceived() const { return m_received; }
    // -1 while the server has not sent a length.
    qint64 bytesTotal() const { return m_total; }
    qint64 elapsedMs() const;

signals:
    // New figures have arrived.
    void progressed();
    void finished(DownloadJob::Outcome outcome);

private:
    void transportProgressed(qint64 received, qint64 total);
    void transportFinished(bool completed, const QString &failure);
    void checkStall();
    void fail(const QString &text);
    void end(Outcome outcome);

    Request m_request;
    bool m_repeatable = true;
    DownloadTarget m_target; // outlives the transport, which writes into it
    std::unique_ptr<Transport> m_transport;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceData;
    QTimer m_stallTimer;
    std::chrono::milliseconds m_stallLimit = DefaultStallLimit;
    qint64 m_elapsedAtEnd = 0;
    qint64 m_received = 0;
    qint64 m_total = -1;
    Outcome m_outcome = Outcome::Running;
    bool m_started = false;
    QString m_errorText;
};
