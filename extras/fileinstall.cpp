#include "extras/fileinstall.h"

#include "extras/updatecontrol.h"
#include "platform/linkcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using Step = FileInstall::Step;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity nameCase = Qt::CaseSensitive;
#endif

const QLatin1String journalName("dziennik.txt");
const QLatin1String journalDraftName("dziennik.tmp");
const QLatin1String lockName("blokada");
const QLatin1String stagingPrefix("instalacja-");
const QString unchanged = QStringLiteral(" Pliki programu pozostały bez zmian.");

// What an install writes in its journal before its first change.
struct Journal
{
    struct Entry
    {
        QString name;
        bool existed = false; // an installed file was replaced (else the file is new)
    };
    QString staging;     // folder name inside ".wupdate"
    QStringList folders; // made by the install, parents first
    QList<Entry> entries;
};

// Where the pieces of one install lie.
struct Places
{
    QString appDir;
    QString root;
    QString staging;

    QString target(const QString &name) const { return appDir + QLatin1Char('/') + name; }
    QString fresh(const QString &name) const { return staging + QLatin1String("/nowe/") + name; }
    QString old(const QString &name) const { return staging + QLatin1String("/stare/") + name; }
    QString journal() const { return root + QLatin1Char('/') + journalName; }
};

QString rootOf(const QString &appDir)
{
    return QDir(appDir).filePath(QLatin1String(fileinstall::folderName));
}

Places placesOf(const QString &appDir, const QString &staging)
{
    const QString root = rootOf(appDir);
    return {QDir::cleanPath(appDir), root, root + QLatin1Char('/') + staging};
}

fs::path toPath(const QString &name)
{
#ifdef Q_OS_WIN
    return fs::path(name.toStdWString());
#else
    return fs::path(QFile::encodeName(name).toStdString());
#endif
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

void call(const FileInstall::StepHook &hook, Step step, const QString &name)
{
    if (hook)
        hook(step, name);
}

// Present in any form: a dangling link counts.
bool present(const QString &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(toPath(path), error));
}

bool plainFile(const QString &path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(toPath(path), error));
}

QString reasonText(const std::error_code &e)
{
    if (e == std::errc::permission_denied || e == std::errc::operation_not_permitted)
        return QStringLiteral("brak uprawnień lub plik jest używany");
    if (e == std::errc::device_or_resource_busy || e == std::errc::text_file_busy)
        return QStringLiteral("plik jest używany");
    if (e == std::errc::is_a_directory || e == std::errc::directory_not_empty || e == std::errc::not_a_directory)
        return QStringLiteral("na drodze stoi folder lub plik o tej nazwie");
    if (e == std::errc::no_such_file_or_directory)
        return QStringLiteral("brak pliku");
    if (e == std::errc::read_only_file_system)
        return QStringLiteral("dysk tylko do odczytu");
    if (e == std::errc::no_space_on_device)
        return QStringLiteral("brak miejsca na dysku");
    if (e == std::errc::cross_device_link)
        return QStringLiteral("pliki leżą na różnych dyskach");
    return QStringLiteral("błąd systemu plików nr %1").arg(e.value());
}

bool move(const QString &from, const QString &to, QString *reason)
{
    std::error_code error;
    fs::rename(toPath(from), toPath(to), error);
    if (error && reason)
        *reason = reasonText(error);
    return !error;
}

void removeTree(const QString &path)
{
    std::error_code ignored; // what stays is cleared at the next start
    fs::remove_all(toPath(path), ignored);
}

// Renames and deletions reach the disk in the order the steps need them
// there: a power cut must not leave a journal gone but a rename undone.
void syncPath(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path) // a folder cannot be flushed there; NTFS logs its renames in order
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

bool flushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString parentOf(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

// Every folder whose entries the install changes.
void syncFolders(const Places &at, const Journal &journal)
{
    QSet<QString> folders{at.appDir, at.root};
    for (const Journal::Entry &entry : journal.entries)
        for (const QString &path : {at.target(entry.name), at.fresh(entry.name), at.old(entry.name)})
            folders.insert(QFileInfo(path).absolutePath());
    for (const QString &folder : std::as_const(folders))
        syncPath(folder);
}

QByteArray journalText(const Journal &journal)
{
    QByteArray text = "staging=" + journal.staging.toUtf8() + '\n';
    for (const QString &folder : journal.folders)
        text += "folder=" + folder.toUtf8() + '\n';
    for (const Journal::Entry &entry : journal.entries)
        text += QByteArray("file=") + (entry.existed ? "1 " : "0 ") + entry.name.toUtf8() + '\n';
    return text;
}

// The journal is the program's own, but it decides what is renamed where, so
// a name it gives must be one a control file could have listed.
std::optional<Journal> readJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Journal journal;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("staging")) {
            journal.staging = value;
        } else if (key == QLatin1String("folder") && updatecontrol::isSafeName(value)) {
            journal.folders << value;
        } else if (key == QLatin1String("file") && value.size() > 2 && value.at(1) == QLatin1Char(' ')
                   && (value.at(0) == QLatin1Char('0') || value.at(0) == QLatin1Char('1'))
                   && updatecontrol::isSafeName(value.mid(2))) {
            journal.entries.append({value.mid(2), value.at(0) == QLatin1Char('1')});
        } else {
            return std::nullopt;
        }
    }
    if (!journal.staging.startsWith(stagingPrefix) || !updatecontrol::isSafeName(journal.staging)
        || journal.staging.contains(QLatin1Char('/')))
        return std::nullopt;
    return journal;
}

// Written whole to a draft and renamed, so a journal is never half there.
bool writeJournal(const Places &at, const Journal &journal)
{
    const QString draft = at.root + QLatin1Char('/') + journalDraftName;
    QFile file(draft);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = journalText(journal);
    const bool written = file.write(text) == text.size() && flushToDisk(file);
    file.close();
    if (!written || !move(draft, at.journal(), nullptr))
        return false;
    syncPath(at.root);
    return true;
}

QString leftText(const QStringList &left, const Places &at)
{
    return QStringLiteral("Nie udało się przywrócić: %1. Poprzednie wersje plików są w folderze %2; "
                          "program dokończy przywracanie przy następnym uruchomieniu.")
        .arg(left.join(QStringLiteral("; ")), native(at.staging + QLatin1String("/stare")));
}

// Takes an install back as far as it went: each replaced file returns to its
// place and each new one goes back to "nowe"; once all are back, the folders
// the install made, its journal and its staging folder go. Safe to repeat
// after a kill at any point. Returns what it could not put back.
QStringList takeBack(const Places &at, const Journal &journal, const FileInstall::StepHook &hook)
{
    QStringList left;
    const QString inTheWay = QStringLiteral("w miejscu pliku jest folder lub dowiązanie");
    // Latest first: the reverse of the install.
    for (auto it = journal.entries.crbegin(); it != journal.entries.crend(); ++it) {
        const QString &name = it->name;
        const QString target = at.target(name);
        QString reason;
        // A renamed file is in one place or the other, so where it lies tells
        // how far the install (or an earlier take-back) got.
        if (it->existed ? !present(at.old(name)) : (present(at.fresh(name)) || !present(target)))
            continue;
        if (present(target)) {
            // Only a file the install put there is moved, never a folder or a link.
            if (!plainFile(target)) {
                left << QStringLiteral("%1 (%2)").arg(name, inTheWay);
                continue;
            }
            call(hook, Step::TakeOut, name);
            if (!move(target, at.fresh(name), &reason)) {
                left << QStringLiteral("%1 (%2)").arg(name, reason);
                continue;
            }
        }
        if (!it->existed)
            continue;
        call(hook, Step::Restore, name);
        if (!move(at.old(name), target, &reason))
            left << QStringLiteral("%1 (%2)").arg(name, reason);
    }
    if (!left.isEmpty())
        return left;
    for (auto it = journal.folders.crbegin(); it != journal.folders.crend(); ++it) {
        if (!present(at.target(*it)))
            continue; // never made, or gone already
        call(hook, Step::RemoveFolder, *it);
        QDir(at.appDir).rmdir(*it); // one that has gained other files meanwhile stays
    }
    syncFolders(at, journal);
    call(hook, Step::Complete, QString());
    std::error_code error;
    fs::remove(toPath(at.journal()), error);
    if (error)
        return left; // whole again; the next start repeats the (now empty) take-back
    syncPath(at.root);
    call(hook, Step::CleanUp, QString());
    removeTree(at.staging);
    return left;
}

// With the update folder claimed by this process: takes back an install
// that did not complete and clears what earlier installs left behind.
QString recoverClaimed(const QString &appDir, const FileInstall::StepHook &hook)
{
    const QString root = rootOf(appDir);
    const QString journalPath = root + QLatin1Char('/') + journalName;
    QString kept;
    if (present(journalPath)) {
        const std::optional<Journal> journal = readJournal(journalPath);
        // Without its journal nothing tells which files are which: all stays for a person to sort out.
        if (!journal)
            return QStringLiteral("Poprzednia aktualizacja została przerwana, a jej dziennik %1 jest nieczytelny; "
                                  "pliki programu mogą pochodzić z dwóch wersji. Poprzednie wersje plików "
                                  "są w folderze %2.")
                .arg(native(journalPath), native(root));
        const Places at = placesOf(appDir, journal->staging);
        const QStringList left = takeBack(at, *journal, hook);
        if (!left.isEmpty())
            return QStringLiteral("Poprzednia aktualizacja została przerwana i nie udało się jej wycofać w całości. ")
                   + leftText(left, at);
        if (present(journalPath))
            kept = journal->staging;
    }
    QDir folder(root);
    const QStringList leftovers =
        folder.entryList({stagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : leftovers)
        if (name != kept)
            removeTree(folder.filePath(name));
    QFile::remove(folder.filePath(journalDraftName));
    return {};
}

}

FileInstall::FileInstall(const QString &appDir) : m_appDir(appDir)
{
}

FileInstall::~FileInstall()
{
    if (!m_staging.isEmpty() && !m_journalKept)
        removeTree(placesOf(m_appDir, m_staging).staging);
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
        QDir(m_appDir).rmdir(QLatin1String(fileinstall::folderName)); // only when empty
    }
}

bool FileInstall::prepare(QString *why)
{
    const QString root = rootOf(m_appDir);
    if (linkcheck::passesThroughLink(m_appDir, root))
        return fail(why, QStringLiteral("Folder %1 jest dowiązaniem symbolicznym.").arg(native(root)) + unchanged);
    if (!QDir().mkpath(root))
        return fail(why, QStringLiteral("Nie można utworzyć folderu %1.").arg(native(root)) + unchanged);
    auto lock = std::make_unique<QLockFile>(root + QLatin1Char('/') + lockName);
    lock->setStaleLockTime(0); // only a dead owner frees it: an install can take its time
    if (!lock->tryLock(0))
        return fail(why, (lock->error() == QLockFile::LockFailedError
                              ? QStringLiteral("Aktualizację instaluje już inne uruchomienie programu.")
                              : QStringLiteral("Nie można zapisać w folderze %1.").arg(native(root)))
                             + unchanged);
    m_lock = std::move(lock);
    if (const QString problem = recoverClaimed(m_appDir, m_hook); !problem.isEmpty())
        return fail(why, problem);
    QTemporaryDir staging(root + QLatin1Char('/') + stagingPrefix + QLatin1String("XXXXXX"));
    if (!staging.isValid())
        return fail(why, QStringLiteral("Nie można utworzyć folderu w %1.").arg(native(root)) + unchanged);
    staging.setAutoRemove(false);
    m_staging = QFileInfo(staging.path()).fileName();
    return true;
}

QString FileInstall::stagedPath(const QString &name) const
{
    if (m_staging.isEmpty() || !updatecontrol::isSafeName(name))
        return {};
    const QString path = placesOf(m_appDir, m_staging).fresh(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    return path;
}

bool FileInstall::install(const QStringList &names, QString *why)
{
    if (m_staging.isEmpty())
        return fail(why, QStringLiteral("Instalacja nie została przygotowana.") + unchanged);
    const Places at = placesOf(m_appDir, m_staging);

    // All that can be seen beforehand is checked before the first change.
    Journal journal;
    journal.staging = m_staging;
    for (const QString &name : names) {
        const QString target = at.target(name);
        if (!updatecontrol::isSafeName(name) || !plainFile(at.fresh(name)))
            return fail(why, QStringLiteral("Brak pobranego pliku %1.").arg(name) + unchanged);
        if (linkcheck::passesThroughLink(m_appDir, target))
            return fail(why, QStringLiteral("Ścieżka pliku %1 prowadzi przez dowiązanie symboliczne.").arg(name)
                                 + unchanged);
        const bool existed = present(target);
        if (existed && !plainFile(target))
            return fail(why, QStringLiteral("W miejscu pliku %1 jest folder lub dowiązanie.").arg(name) + unchanged);
        journal.entries.append({name, existed});
        QStringList missing; // parents first
        for (QString folder = parentOf(name); !folder.isEmpty() && !present(at.target(folder)); folder = parentOf(folder))
            missing.prepend(folder);
        for (const QString &folder : std::as_const(missing))
            if (!journal.folders.contains(folder, nameCase))
                journal.folders << folder;
        if (existed && !QDir().mkpath(QFileInfo(at.old(name)).absolutePath()))
            return fail(why, QStringLiteral("Nie można zapisać w folderze %1.").arg(native(at.staging)) + unchanged);
    }

    call(m_hook, Step::WriteJournal, QString());
    if (!writeJournal(at, journal))
        return fail(why, QStringLiteral("Nie można zapisać dziennika aktualizacji %1.").arg(native(at.journal()))
                             + unchanged);

    QString failure, reason;
    for (const QString &folder : std::as_const(journal.folders)) {
        call(m_hook, Step::MakeFolder, folder);
        if (!QDir(m_appDir).mkdir(folder)) {
            failure = QStringLiteral("Nie można utworzyć folderu %1.").arg(native(at.target(folder)));
            break;
        }
    }
    // Again now that the folders exist: a link may have been planted meanwhile.
    for (const Journal::Entry &entry : std::as_const(journal.entries))
        if (failure.isEmpty() && linkcheck::passesThroughLink(m_appDir, at.target(entry.name)))
            failure = QStringLiteral("Ścieżka pliku %1 prowadzi przez dowiązanie symboliczne.").arg(entry.name);
    for (const Journal::Entry &entry : std::as_const(journal.entries)) {
        if (!failure.isEmpty())
            break;
        if (entry.existed) {
            call(m_hook, Step::SetAside, entry.name);
            if (!move(at.target(entry.name), at.old(entry.name), &reason)) {
                failure = QStringLiteral("Nie można odłożyć pliku %1 (%2).").arg(entry.name, reason);
                break;
            }
        }
        call(m_hook, Step::PutInPlace, entry.name);
        if (!move(at.fresh(entry.name), at.target(entry.name), &reason))
            failure = QStringLiteral("Nie można zastąpić pliku %1 (%2).").arg(entry.name, reason);
    }
    if (failure.isEmpty()) {
        syncFolders(at, journal);
        call(m_hook, Step::Complete, QString());
        std::error_code error;
        fs::remove(toPath(at.journal()), error);
        if (error)
            failure = QStringLiteral("Nie można usunąć dziennika aktualizacji %1 (%2).")
                          .arg(native(at.journal()), reasonText(error));
        else
            syncPath(at.root);
    }
    if (!failure.isEmpty()) {
        const QStringList left = takeBack(at, journal, m_hook);
        m_journalKept = present(at.journal());
        return fail(why, failure + QLatin1Char(' ')
                             + (left.isEmpty() ? QStringLiteral("Przywrócono poprzednie pliki.") : leftText(left, at)));
    }
    call(m_hook, Step::CleanUp, QString());
    removeTree(at.staging);
    m_staging.clear();
    return true;
}

namespace fileinstall {

bool isReserved(const QString &name)
{
    QString first = name;
    first.replace(QLatin1Char('\\'), QLatin1Char('/'));
    first = first.section(QLatin1Char('/'), 0, 0);
    return first.compare(QLatin1String(folderName), Qt::CaseInsensitive) == 0
           || first.startsWith(QLatin1String("WUPDAT~"), Qt::CaseInsensitive);
}

QString recover(const QString &appDir, const FileInstall::StepHook &hook)
{
    const QString root = rootOf(appDir);
    // The usual start: one look, and nothing to do.
    if (!present(root) || linkcheck::passesThroughLink(appDir, root))
        return {};
    const QString journalPath = root + QLatin1Char('/') + journalName;
    QString problem;
    {
        QLockFile lock(root + QLatin1Char('/') + lockName);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            problem = recoverClaimed(appDir, hook);
        else if (lock.error() != QLockFile::LockFailedError && present(journalPath))
            problem = QStringLiteral("Poprzednia aktualizacja została przerwana, a folderu %1 nie można zmienić; "
                                     "pliki programu mogą pochodzić z dwóch wersji.")
                          .arg(native(root));
        // Otherwise another running copy of the program is installing and
        // finishes (or takes back) its own install.
    }
    QDir(appDir).rmdir(QLatin1String(folderName)); // only when empty
    return problem;
}

}
