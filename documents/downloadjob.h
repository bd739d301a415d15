#pragma once

#include "documents/pagedownload.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class DirectHttpGet;
class QNetworkAccessManager;
class QSaveFile;

// One transfer of one address into a target folder. The body is streamed into
// a temporary file beside the target, which replaces the target only when the
// whole body arrived with a success status; a cancelled, refused or broken
// transfer leaves nothing behind, so a later attempt fetches again. Only the
// server itself is asked: a redirect is a failure, never followed. Nothing is
// written through a link found between the guarded root and the file.
// A plain http:// address with no proxy on the way is fetched over a
// connection of the job's own, read and written in this thread; every other
// address goes through the network manager. The rules are the same on both.
// Only a 200 answer delivers a document (an empty body is an empty document);
// every other status is a failure that writes nothing. A server that sends
// nothing for the stall limit (60 s) ends the transfer as a failure.
// A download a web page started is performed by the engine instead (in the
// page's session) into a temporary file beside the target, under the safe
// form of the name the server suggested, numbered ("SIWZ (2).pdf") when a
// file of that name is already there; the same rules hold.
class DownloadJob : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Running, Completed, Cancelled, Failed };
    Q_ENUM(Outcome)

    // Large reads into one buffer kept for the whole transfer.
    static constexpr qint64 ReadSize = 256 * 1024;
    // How long the server may send nothing before the transfer is given up.
    static constexpr std::chrono::milliseconds DefaultStallLimit = std::chrono::seconds(60);

    // guardedRoot: no link may lie below it on the way to the file; empty
    // means the target folder (only the file itself is then checked).
    DownloadJob(QNetworkAccessManager &network, const QUrl &address, const QString &targetFolder,
                const QString &guardedRoot = QString(), QObject *parent = nullptr);
    DownloadJob(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                const QString &guardedRoot = QString(), QObject *parent = nullptr);
    ~DownloadJob() override;

    // Before start(): false sends even plain http:// addresses through the network manager.
    void setDirectHttp(bool allowed) { m_directAllowed = allowed; }
    // Before start().
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    void start();
    // Stops after the read being written; the partial file is discarded.
    void cancel();

    QUrl address() const { return m_address; }
    QString targetFolder() const { return m_targetFolder; }
    // The saved file's name: the part of the address after its last '/', or
    // for a page's download the safe form of the server's suggestion, made
    // free in the target folder (it may change once more as the file is put
    // in place, if another download took it meanwhile).
    QString fileName() const { return m_fileName; }
    QString filePath() const;

    Outcome outcome() const { return m_outcome; }
    // A Polish sentence that says what failed; empty unless outcome() is Failed.
    QString errorText() const { return m_errorText; }

    qint64 bytesReceived() const { return m_received; }
    // -1 while the server has not sent a length.
    qint64 bytesTotal() const { return m_total; }
    qint64 elapsedMs() const;

signals:
    // After each batch of reads written.
    void progressed();
    void finished(DownloadJob::Outcome outcome);

private:
    void startPage();
    void pageProgressed();
    void pageFinished(bool completed, PageDownload::Failure failure);
    bool makeFolders();
    bool directRoute() const;
    void startDirect();
    void onDirectHead();
    void onDirectFinished();
    bool writeBody(const char *data, qint64 size);
    bool refusedAsEncoded(const QByteArray &codings);
    void completeFile();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onError();
    bool successStatus() const;
    QString replyFailure() const;
    bool throughLink() const;
    // Fails the job when a link lies on the way to the file.
    bool refusedByLink();
    bool openTarget();
    void writeAvailable();
    void fail(const QString &text);
    // Data (or a head) arrived: the stall limit counts from here.
    void noteData();
    void checkStall();
    bool putPartialInPlace();
    void discard();
    void end(Outcome outcome);
    QString cannotWriteText() const;

    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<PageDownload> m_page;
    QString m_partial; // the page download's temporary file
    QUrl m_address;
    QString m_targetFolder;
    QString m_fileName;
    QString m_suggestedName; // a page download's name before numbering
    QString m_guardedRoot;
    QByteArray m_buffer;
    QPointer<QNetworkReply> m_reply;
    QPointer<DirectHttpGet> m_direct;
    bool m_directAllowed = true;
    std::unique_ptr<QSaveFile> m_file;
    QStringList m_createdFolders; // created by this job, removed again on failure
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceData;
    QTimer m_stallTimer;
    std::chrono::milliseconds m_stallLimit = DefaultStallLimit;
    qint64 m_elapsedAtEnd = 0;
    qint64 m_received = 0;
    qint64 m_writtenBack = 0; // the file's disk write has been started up to here
    qint64 m_total = -1;
    bool m_cancelRequested = false;
    bool m_aborting = false;
    Outcome m_outcome = Outcome::Running;
    QString m_errorText;
};
