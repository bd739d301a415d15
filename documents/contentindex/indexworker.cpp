/*
 * Runs a background thread that sleeps until an update or single files are asked for, then reads
 * the files through TextExtractor and stores them in the index. The request methods only set
 * m_updateWanted or m_files under m_mutex and wake the thread; the database, the extractor and the
 * batch state belong to the thread alone. An update walks the folder, compares it with the stored
 * entries and commits in batches, looking for requested files between two reads. A DataError drops
 * the connection, and database() opens a new one when next needed.
 */
#include "documents/contentindex/indexworker.h"

#include "data/dataerror.h"
#include "documents/contentindex/indexdatabase.h"
#include "documents/contentindex/textextractor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// Size and time as the walk saw them. update() stores these values, so a file that changes after
// the walk differs again at the next update.
struct OnDisk
{
    QString path; // relative
    qint64 size;
    qint64 modified;
};

// The files and folders the downloaded-files page shows: folders whose names
// begin with "." and hidden entries are left out, links are not followed.
void walk(const QString &folder, const QString &relative, QList<OnDisk> &files, QStringList &folders,
          const std::atomic<bool> &stop)
{
    folders << folder;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (stop)
            return;
        const QString name = entry.fileName();
        const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        if (entry.isDir()) {
            // A linked folder could lead back to one of its parents and make the recursion
            // endless.
            if (!name.startsWith(QLatin1Char('.')) && !entry.isSymLink())
                walk(entry.filePath(), path, files, folders, stop);
        } else if (!name.startsWith(QLatin1Char('.'))) {
            files.append({path, entry.size(), entry.lastModified().toMSecsSinceEpoch()});
        }
    }
}

// A batch of files is committed at least this often, so that searches see them.
constexpr qint64 batchMs = 250;
// Least time between two progress reports within the loop of update().
constexpr qint64 progressMs = 100;

}

IndexWorker::IndexWorker(const QString &indexPath, const QString &root, const QString &modulePath,
                         Callbacks callbacks)
    : m_indexPath(indexPath), m_root(QDir::cleanPath(root)), m_modulePath(modulePath),
      m_callbacks(std::move(callbacks))
{
    // Started in the body, when all members, including the mutex declared near the end, are
    // already initialized.
    m_thread = QThread::create([this] { run(); });
    m_thread->start(QThread::LowPriority);
}

IndexWorker::~IndexWorker()
{
    {
        // Set under the mutex so that run() cannot miss it between testing its condition and
        // falling asleep. It is atomic as well because walk() and update() read it without the
        // lock.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread->wait();
    delete m_thread;
}

void IndexWorker::requestUpdate()
{
    {
        std::lock_guard lock(m_mutex);
        // Several requests before the thread gets to them melt into one update. One that arrives
        // during an update sets the flag again and leads to another.
        m_updateWanted = true;
    }
    m_wake.notify_all();
}

void IndexWorker::requestFile(const QString &path)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_files.contains(path))
            m_files.append(path);
    }
    m_wake.notify_all();
}

void IndexWorker::run()
{
    m_extractor = std::make_unique<TextExtractor>(m_modulePath);
    for (;;) {
        bool doUpdate = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_updateWanted || !m_files.isEmpty(); });
            if (m_stop)
                break;
            // Requested files go first. The flag then stays set, so the next turn of the loop
            // starts the update without waiting.
            doUpdate = m_updateWanted && m_files.isEmpty();
            if (doUpdate)
                m_updateWanted = false;
        }
        // A damaged file found on the way is made anew once and the work tried again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (doUpdate)
                    update();
                else
                    servePriorityFiles();
                break;
            } catch (const DataError &e) {
                // Closing the connection rolls back its open transaction, so the flag must be
                // cleared with it; otherwise commitBatch() would commit on a connection that has
                // no batch.
                m_inBatch = false;
                m_db.reset();
                // The first failure stays silent, since the second attempt may succeed with a new
                // connection.
                if (attempt == 1 && m_callbacks.failed)
                    m_callbacks.failed(e.message());
            }
        }
    }
    // Released here so that the connection is also closed on the thread that used it.
    m_db.reset();
    m_extractor.reset();
}

IndexDatabase &IndexWorker::database()
{
    if (!m_db) {
        m_db = IndexDatabase::openForWriting(m_indexPath);
        if (m_db->madeAnew() && m_callbacks.madeAnew)
            m_callbacks.madeAnew();
    }
    return *m_db;
}

QString IndexWorker::relativePath(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    // The slash keeps out siblings with a similar name: for the root "/d/files", "/d/files2/a.pdf"
    // gives an empty result and "/d/files/x/a.pdf" gives "x/a.pdf".
    if (!clean.startsWith(m_root + QLatin1Char('/')))
        return {};
    return clean.mid(m_root.size() + 1);
}

void IndexWorker::commitBatch()
{
    if (m_inBatch) {
        m_db->commit();
        m_inBatch = false;
    }
}

void IndexWorker::servePriorityFiles()
{
    for (;;) {
        QString path;
        {
            std::lock_guard lock(m_mutex);
            if (m_files.isEmpty() || m_stop)
                return;
            // The lock covers only taking the path, so requestFile() does not wait while a file is
            // read.
            path = m_files.takeFirst();
        }
        indexFile(path);
    }
}

void IndexWorker::indexFile(const QString &path)
{
    const QString relative = relativePath(path);
    if (relative.isEmpty())
        return;
    IndexDatabase &db = database();
    // SQLite does not nest transactions, so a batch left open by update() is finished before this
    // file gets its own.
    commitBatch();
    const QFileInfo info(path);
    // For a path not in the index this is a default Entry with id 0, which store() takes as
    // nothing to replace.
    const IndexDatabase::Entry known = db.entries().value(relative);
    db.begin();
    m_inBatch = true;
    // A requested file that is gone loses its row, and the indexed callback still runs.
    if (!info.isFile()) {
        if (known.id)
            db.remove(known.id);
    } else {
        const TextExtractor::Result read = m_extractor->extract(path, info.size());
        db.store(relative, info.size(), info.lastModified().toMSecsSinceEpoch(), read.state, read.text, known.id);
    }
    commitBatch();
    m_servedDuringUpdate.insert(relative);
    if (m_callbacks.indexed)
        m_callbacks.indexed(path);
}

void IndexWorker::update()
{
    IndexDatabase &db = database();
    QList<OnDisk> files;
    QStringList folders;
    walk(m_root, QString(), files, folders, m_stop);
    // An interrupted walk has an incomplete list; going on would remove the files it did not reach
    // as if they were deleted.
    if (m_stop)
        return;
    QHash<QString, IndexDatabase::Entry> known = db.entries();

    QList<OnDisk> changed;
    QSet<QString> present;
    for (const OnDisk &file : files) {
        present.insert(file.path);
        const auto it = known.constFind(file.path);
        // Compares for difference, not for newer, so an older copy put back is read again too. An
        // unreadable file is not retried until its size or time changes.
        if (it == known.constEnd() || it->size != file.size || it->modified != file.modified
            || it->state == FileState::NoReader)
            changed.append(file);
    }
    // The newest downloads become searchable first.
    std::stable_sort(changed.begin(), changed.end(),
                     [](const OnDisk &a, const OnDisk &b) { return a.modified > b.modified; });

    m_servedDuringUpdate.clear();
    db.begin();
    m_inBatch = true;
    for (auto it = known.constBegin(); it != known.constEnd(); ++it)
        if (!present.contains(it.key()))
            db.remove(it->id);

    const int total = int(changed.size());
    if (m_callbacks.progress)
        m_callbacks.progress(0, total);
    QElapsedTimer batchClock, progressClock;
    batchClock.start();
    progressClock.start();
    int done = 0;
    for (const OnDisk &file : changed) {
        if (m_stop)
            break;
        bool priority = false;
        {
            std::lock_guard lock(m_mutex);
            priority = !m_files.isEmpty();
        }
        if (priority) {
            servePriorityFiles();
            db.begin();
            m_inBatch = true;
            batchClock.restart();
        }
        // A file served meanwhile has a new row, while known still holds the old id. Storing it
        // again would not remove that row and would break the UNIQUE path.
        if (!m_servedDuringUpdate.contains(file.path)) {
            const QString absolute = m_root + QLatin1Char('/') + file.path;
            const TextExtractor::Result read = m_extractor->extract(absolute, file.size);
            db.store(file.path, file.size, file.modified, read.state, read.text, known.value(file.path).id);
        }
        ++done;
        if (batchClock.elapsed() >= batchMs) {
            commitBatch();
            db.begin();
            m_inBatch = true;
            batchClock.restart();
        }
        if (progressClock.elapsed() >= progressMs && m_callbacks.progress) {
            m_callbacks.progress(done, total);
            progressClock.restart();
        }
    }
    // After a stop this keeps the files read so far; the rest still differ from the index and are
    // picked up by the next update.
    commitBatch();
    if (m_stop)
        return;
    if (m_callbacks.progress)
        m_callbacks.progress(total, total);
    if (m_callbacks.updated)
        m_callbacks.updated(folders);
}
