#pragma once

#include "extras/fileinstall.h"
#include "extras/updatecontrol.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QFile;
class QNetworkReply;

// The update component WebUpdate1: fetches and verifies the control file,
// compares versions, downloads the offered files and installs them. Nothing is
// written over an installed file until every chosen file has arrived whole and
// matches the size and SHA-256 digest that the signed control file gives.
class WebUpdate : public QObject
{
    Q_OBJECT
public:
    enum class CheckResult { NewVersion, NoNewVersion, NoUpdateOnServer };
    Q_ENUM(CheckResult)

    explicit WebUpdate(const QString &appDir, QObject *parent = nullptr);
    ~WebUpdate() override;

    // Settings, as the wizard and the main window set them.
    QString URL;
    QString Agent = QStringLiteral("TWebUpdate");
    QString DateFormat = QStringLiteral("dd/mm/yyyy");
    QString DateSeparator = QStringLiteral("/");
    QString TimeFormat = QStringLiteral("hh:nn");
    QString TimeSeparator = QStringLiteral(":");
    bool Logging = true;
    QString LogFileName = QStringLiteral("WUPDATE.LOG");
    bool PostUpdateInfo = false; // nothing is ever posted back

    // Hex Ed25519 public key that control files must be signed with.
    void setPublicKey(const QString &hex);
    // The edition (`soft`) a control file must name; another edition's is refused.
    void setEdition(const QString &edition) { m_edition = edition; }
    // The version compiled into the program: no update older than it is
    // offered, even when the version record is missing or unreadable.
    void setBuiltVersion(const QDateTime &version) { m_builtVersion = version; }

    // A bare log name lies in the user's documents folder, else the temporary folder.
    QString logFilePath() const;
    // The installed version is kept beside the executable and rewritten by each install.
    QString versionFilePath() const;
    QDateTime installedVersion() const;
    // The newer of the version record and the built-in version: an update must be later.
    QDateTime currentVersion() const;
    QString formatVersion(const QDateTime &version) const;

    void startCheck();
    CheckResult checkResult() const { return m_result; }
    const UpdateControl &control() const { return m_control; }

    void startDownload(const QList<UpdateFile> &files);
    bool isDownloading() const { return m_downloading; }
    // Stops a check or download; staged files are discarded, nothing is installed.
    void cancel();
    // An installed program or library is in use until the program ends.
    bool restartNeeded() const { return m_restartNeeded; }
    // Why the last install failed and whether the previous files are back,
    // in Polish for the user; empty unless the files arrived but could not
    // all be put in place.
    QString failureDetail() const { return m_failureDetail; }
    // Tests stop or disturb the install between its steps.
    void setInstallStepHook(FileInstall::StepHook hook) { m_installHook = std::move(hook); }

signals:
    void checkFinished(WebUpdate::CheckResult result);
    void fileProgress(int percent);
    void totalProgress(int percent);
    void downloadFinished(bool ok);

private:
    VersionFormat versionFormat() const;
    QNetworkRequest request(const QUrl &address) const;
    QUrl fileAddress(const QString &name) const;
    QString targetPath(const QString &name) const;
    bool throughLink(const QString &name) const;
    void finishCheck(CheckResult result);
    void fetchNextFile();
    void onFileData();
    void onFileFinished();
    void failDownload(const QString &reason);
    void failInstall(const QString &why);
    void installStaged();
    bool writeVersionFile(const QString &path, const QDateTime &version) const;
    void emitProgress();
    void log(const QString &line) const;
    void dropReply();

    QString m_appDir;
    QByteArray m_publicKey;
    QString m_edition;
    QDateTime m_builtVersion;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_controlBytes;
    CheckResult m_result = CheckResult::NoUpdateOnServer;
    UpdateControl m_control;

    QList<UpdateFile> m_queue;
    QList<UpdateFile> m_staged; // arrived whole and matching
    std::unique_ptr<FileInstall> m_install;
    std::unique_ptr<QFile> m_current;
    FileInstall::StepHook m_installHook;
    QString m_failureDetail;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    qint64 m_doneBytes = 0;
    qint64 m_totalBytes = 0;
    bool m_downloading = false;
    bool m_restartNeeded = false;
};
