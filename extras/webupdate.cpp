/*
 * Runs an update from the first request to the installed files, driven by network signals. A check
 * gathers the control file in memory, has it verified with the public key, and compares its
 * edition and version; the accepted data stays in m_control. A download needs that data and takes
 * one file at a time: chunks are written to a staging path and hashed, then size and digest are
 * compared. The number of entries in m_staged is also the index of the current file in m_queue.
 * After the last file the version record is staged too, and all are installed together.
 */
#include "extras/webupdate.h"

#include "extras/fileinstall.h"
#include "extras/updatesignature.h"
#include "platform/linkcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A stalled server must not keep the wizard waiting for ever.
constexpr int transferTimeoutMs = 30000;

// Multiplies before dividing, since the integer division would otherwise give 0 until the end: 300
// of 800 is 30000 / 800 = 37. The clamp keeps a file that sends more than announced within the
// range of a progress bar.
int percent(qint64 part, qint64 whole)
{
    // An empty file has nothing to wait for, so it shows as complete, and the division below never
    // meets a zero.
    if (whole <= 0)
        return 100;
    return int(std::clamp<qint64>(part * 100 / whole, 0, 100));
}

}

WebUpdate::WebUpdate(const QString &appDir, QObject *parent)
    : QObject(parent), m_appDir(appDir)
{
}

WebUpdate::~WebUpdate()
{
    // Done while the members still exist: the reply's handlers use them and must not run during
    // their destruction.
    dropReply();
}

void WebUpdate::setPublicKey(const QString &hex)
{
    m_publicKey = updatesignature::publicKeyFromHex(hex);
}

QString WebUpdate::logFilePath() const
{
    if (QFileInfo(LogFileName).isAbsolute())
        return LogFileName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The log is opened without creating folders, so a documents folder that is unknown or absent
    // on disk cannot be used.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(LogFileName);
}

QString WebUpdate::versionFilePath() const
{
    return QDir(m_appDir).filePath(QStringLiteral("wersja.txt"));
}

VersionFormat WebUpdate::versionFormat() const
{
    // Built from the public settings at each call, so changing a format also changes how an
    // existing version record is read.
    return {DateFormat, DateSeparator, TimeFormat, TimeSeparator};
}

QString WebUpdate::formatVersion(const QDateTime &version) const
{
    return versionFormat().format(version);
}

// Gives an invalid date when the record cannot be opened. Other lines are ignored, and of repeated
// keys the last one counts.
QDateTime WebUpdate::installedVersion() const
{
    // Text mode turns CRLF into a plain newline; otherwise the carriage return would stay on the
    // value, as the split looks for the newline alone.
    QFile file(versionFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString date, time;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("date=")))
            date = line.mid(5);
        else if (line.startsWith(QLatin1String("time=")))
            time = line.mid(5);
    }
    return versionFormat().parse(date, time);
}

// The result is invalid only when both sources are. A record of 1 May with a built-in version of 3
// May gives 3 May, so restoring an old record does not make older updates acceptable.
QDateTime WebUpdate::currentVersion() const
{
    const QDateTime recorded = installedVersion();
    if (!recorded.isValid())
        return m_builtVersion;
    if (!m_builtVersion.isValid())
        return recorded;
    return std::max(recorded, m_builtVersion);
}

bool WebUpdate::writeVersionFile(const QString &path, const QDateTime &version) const
{
    const VersionFormat f = versionFormat();
    // Relies on the formatted text being date, one space, time, with no space inside either;
    // value() gives an empty string for a part that is absent.
    const QStringList parts = f.format(version).split(QLatin1Char(' '));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("date=%1\ntime=%2\n").arg(parts.value(0), parts.value(1)).toUtf8());
    // QSaveFile remembers a failed write and then refuses to commit, so the result of write() need
    // not be tested separately.
    return file.commit();
}

void WebUpdate::log(const QString &line) const
{
    if (!Logging)
        return;
    // Opened and closed for each line, so earlier lines survive a crash. A log that cannot be
    // opened is passed over, as it must not stop an update.
    QFile file(logFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss  ")) + line + QLatin1Char('\n')).toUtf8());
}

QNetworkRequest WebUpdate::request(const QUrl &address) const
{
    QNetworkRequest req(address);
    req.setHeader(QNetworkRequest::UserAgentHeader, Agent);
    // Counts time without any data, not the whole transfer, so a slow large file may take longer.
    // When it expires the reply finishes with an error and takes the ordinary failure path.
    req.setTransferTimeout(transferTimeoutMs);
    return req;
}

QUrl WebUpdate::fileAddress(const QString &name) const
{
    // Files lie beside the control file on the server.
    QUrl relative;
    // Set as a path instead of parsed as an address, so '?', '#' or '%' in a name stay part of it.
    // With the control file at /upd/control.txt, lib/a.dll becomes /upd/lib/a.dll.
    relative.setPath(name);
    return QUrl(URL).resolved(relative);
}

QString WebUpdate::targetPath(const QString &name) const
{
    return QDir(m_appDir).filePath(name);
}

bool WebUpdate::throughLink(const QString &name) const
{
    // A linked folder in the application directory would carry the update's
    // files (and the replaced ones) elsewhere.
    return linkcheck::passesThroughLink(m_appDir, targetPath(name));
}

void WebUpdate::dropReply()
{
    if (!m_reply)
        return;
    // Disconnected first because abort() emits finished() at once, which would run the handler for
    // a transfer already given up. The deletion is deferred because this is often called from
    // inside one of the reply's own signals.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void WebUpdate::startCheck()
{
    dropReply();
    // Cleared before the request, so a failed check leaves no earlier control data behind.
    m_control = {};
    m_controlBytes.clear();
    log(QStringLiteral("Sprawdzanie aktualizacji: %1").arg(URL));
    m_reply = m_network.get(request(QUrl(URL)));
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_controlBytes += m_reply->readAll();
        // Tested as the data arrives, so an endless answer is cut off instead of filling the
        // memory.
        if (m_controlBytes.size() > updatecontrol::maximumSize) {
            log(QStringLiteral("Plik kontrolny za duży"));
            finishCheck(CheckResult::NoUpdateOnServer);
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply *reply = m_reply;
        m_controlBytes += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Qt reports some answers without content, such as 204, as no error, hence the test for
        // 200. A reply without an HTTP status reads as 0 and is refused as well.
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            log(QStringLiteral("Brak pliku kontrolnego: %1").arg(reply->errorString()));
            finishCheck(CheckResult::NoUpdateOnServer);
            return;
        }
        QString why;
        const std::optional<UpdateControl> control =
            updatecontrol::read(m_controlBytes, m_publicKey, versionFormat(), &why);
        if (!control) {
            log(QStringLiteral("Plik kontrolny odrzucony: %1").arg(why));
            finishCheck(CheckResult::NoUpdateOnServer);
            return;
        }
        // The reader is not told the edition, so a properly signed control file meant for another
        // one has to be turned away here.
        if (!control->editions.contains(m_edition)) {
            log(QStringLiteral("Plik kontrolny odrzucony: przeznaczony dla wydania %1, nie %2")
                    .arg(control->editions.join(QStringLiteral(", ")), m_edition));
            finishCheck(CheckResult::NoUpdateOnServer);
            return;
        }
        m_control = *control;
        // Invalid only when neither a record nor a built-in version is known; whatever the server
        // offers then counts as new.
        const QDateTime installed = currentVersion();
        log(QStringLiteral("Wersja na serwerze %1, zainstalowana %2")
                .arg(formatVersion(m_control.version),
                     installed.isValid() ? formatVersion(installed) : QStringLiteral("nieznana")));
        // An equal or older version is never offered: a replayed old control
        // file must not roll the program back, even without a version record.
        const bool newer = !installed.isValid() || m_control.version > installed;
        finishCheck(newer ? CheckResult::NewVersion : CheckResult::NoNewVersion);
    });
}

void WebUpdate::finishCheck(CheckResult result)
{
    // The reply is gone and the result stored before the signal, so a receiver may read
    // checkResult() or start the next request straight away.
    dropReply();
    m_result = result;
    emit checkFinished(result);
}

void WebUpdate::startDownload(const QList<UpdateFile> &files)
{
    // Ends any earlier transfer and its install object before a new one is made for the same
    // folder.
    cancel();
    m_queue = files;
    m_staged.clear();
    m_doneBytes = 0;
    m_totalBytes = 0;
    m_restartNeeded = false;
    m_failureDetail.clear();
    for (const UpdateFile &f : files)
        m_totalBytes += f.size;
    // Set before prepare(), so that a failure there ends in failInstall() like any other and
    // clears it again.
    m_downloading = true;
    log(QStringLiteral("Plików do pobrania: %1").arg(files.size()));
    // Downloads wait in the install's own folder, where a kill leaves nothing
    // the next start does not clear.
    m_install = std::make_unique<FileInstall>(m_appDir);
    m_install->setStepHook(m_installHook);
    QString why;
    if (!m_install->prepare(&why)) {
        failInstall(why);
        return;
    }
    fetchNextFile();
}

void WebUpdate::fetchNextFile()
{
    // True at once for an empty list, which then installs the version record alone.
    if (m_staged.size() == m_queue.size()) {
        installStaged();
        return;
    }
    const UpdateFile &file = m_queue.at(m_staged.size());
    // Names are checked when the control file is read; checked again here
    // because this is where a path is made from them.
    if (!updatecontrol::isSafeName(file.name)) {
        failDownload(QStringLiteral("niedozwolona nazwa %1").arg(file.name));
        return;
    }
    // Refused before anything is written; the install checks again once its folders exist.
    if (throughLink(file.name)) {
        failDownload(QStringLiteral("%1 prowadzi przez dowiązanie symboliczne").arg(file.name));
        return;
    }
    const QString staged = m_install->stagedPath(file.name);
    m_current = std::make_unique<QFile>(staged);
    // An empty staging path signals failure and is tested first, so no open is tried on it.
    if (staged.isEmpty() || !m_current->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failDownload(QStringLiteral("nie można zapisać %1").arg(staged.isEmpty() ? file.name : staged));
        return;
    }
    // One hash object serves all files; without the reset a digest would include the files before
    // it.
    m_hash.reset();
    m_received = 0;
    emitProgress();
    log(QStringLiteral("Pobieranie %1").arg(fileAddress(file.name).toString()));
    m_reply = m_network.get(request(fileAddress(file.name)));
    // Bounded buffer: the socket is read only as fast as the disk takes it.
    m_reply->setReadBufferSize(256 * 1024);
    connect(m_reply, &QNetworkReply::readyRead, this, &WebUpdate::onFileData);
    connect(m_reply, &QNetworkReply::finished, this, &WebUpdate::onFileFinished);
}

void WebUpdate::onFileData()
{
    const UpdateFile &file = m_queue.at(m_staged.size());
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // Compared before writing, so the staged file never grows beyond the size in the control file.
    if (m_received > file.size) {
        failDownload(QStringLiteral("%1 jest większy niż podano").arg(file.name));
        return;
    }
    if (m_current->write(chunk) != chunk.size()) {
        failDownload(QStringLiteral("błąd zapisu %1").arg(m_current->fileName()));
        return;
    }
    m_hash.addData(chunk);
    emitProgress();
}

void WebUpdate::onFileFinished()
{
    // Data may still wait in the reply when it finishes, and must be counted and hashed before the
    // tests below. Reading it can fail and drop the reply.
    if (m_reply && m_reply->bytesAvailable() > 0)
        onFileData();
    if (!m_reply)
        return; // failed while reading the tail
    const UpdateFile &file = m_queue.at(m_staged.size());
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Comes before the size test, so a broken connection is logged with its own cause and not as a
    // short file.
    if (m_reply->error() != QNetworkReply::NoError || status != 200) {
        failDownload(QStringLiteral("%1: %2").arg(file.name, m_reply->errorString()));
        return;
    }
    if (m_received != file.size) {
        failDownload(QStringLiteral("%1: rozmiar %2 zamiast %3").arg(file.name).arg(m_received).arg(file.size));
        return;
    }
    if (m_hash.result() != file.sha256) {
        failDownload(QStringLiteral("%1: skrót SHA-256 nie zgadza się").arg(file.name));
        return;
    }
    // QFile buffers its writes, so a full disk may show only here; close() returns no result.
    if (!m_current->flush()) {
        failDownload(QStringLiteral("błąd zapisu %1").arg(m_current->fileName()));
        return;
    }
    m_current->close();
    m_current.reset();
    m_reply->deleteLater();
    m_reply = nullptr;
    // With files of 300 and 100 bytes the second starts at 300 + 0 of 400, so the total shows 75.
    // Appending to m_staged below moves the index on and must precede fetchNextFile().
    m_doneBytes += file.size;
    m_staged << file;
    fetchNextFile();
}

void WebUpdate::installStaged()
{
    // The version record goes in with the files, so that it is taken back with them.
    const QString versionName = QFileInfo(versionFilePath()).fileName();
    QStringList names;
    bool restartNeeded = false;
    for (const UpdateFile &file : std::as_const(m_staged)) {
        // Compared without case because Windows treats both spellings as one file, which must not
        // be listed twice.
        if (file.name.compare(versionName, Qt::CaseInsensitive) != 0) // the record below has the last word
            names << file.name;
        const QString suffix = QFileInfo(file.name).suffix().toLower();
        if (suffix == QLatin1String("exe") || suffix == QLatin1String("dll"))
            restartNeeded = true;
    }
    const QString record = m_install->stagedPath(versionName);
    if (record.isEmpty() || !writeVersionFile(record, m_control.version)) {
        failInstall(QStringLiteral("Nie można zapisać nowego numeru wersji. Pliki programu pozostały bez zmian."));
        return;
    }
    names << versionName;
    // All or nothing, and so even when the program is killed half-way.
    QString why;
    if (!m_install->install(names, &why)) {
        failInstall(why);
        return;
    }
    m_install.reset();
    for (const UpdateFile &file : std::as_const(m_staged))
        log(QStringLiteral("Zainstalowano %1").arg(file.name));
    m_staged.clear();
    // Set only after a successful install; after a failure it keeps the false from
    // startDownload().
    m_restartNeeded = restartNeeded;
    m_downloading = false;
    log(QStringLiteral("Aktualizacja zakończona"));
    emit downloadFinished(true);
}

// Unlike failDownload(), keeps the reason for the user as well as logging it. The state is cleared
// before the signal, so a receiver already sees isDownloading() as false.
void WebUpdate::failInstall(const QString &why)
{
    m_failureDetail = why;
    log(QStringLiteral("Instalacja nieudana: %1").arg(why));
    dropReply();
    m_current.reset();
    m_install.reset(); // keeps what a failed take-back still needs
    m_staged.clear();
    m_downloading = false;
    emit downloadFinished(false);
}

void WebUpdate::failDownload(const QString &reason)
{
    log(QStringLiteral("Pobieranie nieudane: %1").arg(reason));
    dropReply();
    // Closed before the install object goes, because Windows does not delete a file that is still
    // open.
    m_current.reset();
    m_install.reset(); // the staged files go with it
    m_staged.clear();
    m_downloading = false;
    emit downloadFinished(false);
}

// Needs a current file, so it may be called only while m_staged is shorter than m_queue.
void WebUpdate::emitProgress()
{
    const UpdateFile &file = m_queue.at(m_staged.size());
    emit fileProgress(percent(m_received, file.size));
    emit totalProgress(percent(m_doneBytes + m_received, m_totalBytes));
}

// Emits no signal, so whoever calls it must not wait for checkFinished() or downloadFinished().
// m_control is kept, and the same files can be requested again.
void WebUpdate::cancel()
{
    if (m_reply)
        log(QStringLiteral("Przerwano"));
    dropReply();
    m_current.reset();
    m_install.reset();
    m_staged.clear();
    m_downloading = false;
}
