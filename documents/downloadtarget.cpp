/*
 * Brings one transfer's data to its final name by one of two routes. On the first, open(), write()
 * and commit() run in that order and a QSaveFile holds the data until the commit. On the second,
 * reservePartial() hands out a path for another writer to fill and putPartialInPlace() renames the
 * result. Both routes start with makeFolders() and repeat the link check just before the rename.
 * Failures leave their text through refuse(), and discard(), which the destructor also runs,
 * removes what was not put in place.
 */
#include "documents/downloadtarget.h"

#include "documents/pathsafety.h"
#include "documents/transfertexts.h"
#include "platform/linkcheck.h"
#include "platform/writeback.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

// How much written data may wait before its disk write is started.
constexpr qint64 WritebackStep = 4 * 1024 * 1024;

bool taken(const QString &path)
{
    // exists() follows a symbolic link and is false when its target is gone, so isSymLink() is
    // needed for a dangling link to count as taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}

DownloadTarget::DownloadTarget(const QString &folder, const QString &fileName, const QString &guardedRoot)
    : m_folder(folder), m_fileName(fileName), m_guardedRoot(guardedRoot.isEmpty() ? folder : guardedRoot)
{
}

DownloadTarget::~DownloadTarget()
{
    discard();
}

QString DownloadTarget::freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!taken(dir.filePath(name)))
        return name;
    // Only a dot past the first character splits off an extension: "umowa.pdf" gives "umowa
    // (2).pdf", while ".profile" is all stem and gives ".profile (2)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!taken(dir.filePath(numbered)))
            return numbered;
    }
}

QString DownloadTarget::filePath() const
{
    return QDir(m_folder).filePath(m_fileName);
}

bool DownloadTarget::refuse(const QString &text)
{
    m_failure = text;
    return false;
}

bool DownloadTarget::clearOfLinks()
{
    if (linkcheck::passesThroughLink(m_guardedRoot, filePath()))
        return refuse(pathsafety::linkRefusal(filePath()));
    return true;
}

bool DownloadTarget::makeFolders()
{
    if (!clearOfLinks())
        return false;
    // Walks up until a folder exists or the path is its own parent. With only "a" present, "a/b/c"
    // is noted as "a/b/c", then "a/b", the order in which rmdir can later remove them.
    QStringList missing;
    for (QString dir = QDir::cleanPath(m_folder); !dir.isEmpty() && !QFileInfo::exists(dir);) {
        missing.append(dir);
        const QString up = QFileInfo(dir).path();
        if (up == dir)
            break;
        dir = up;
    }
    if (!QDir().mkpath(m_folder))
        return refuse(transfertexts::cannotWriteText(filePath()));
    m_createdFolders += missing;
    return clearOfLinks();
}

bool DownloadTarget::open()
{
    if (!makeFolders())
        return false;
    m_file = std::make_unique<QSaveFile>(filePath());
    // Unbuffered: each block goes straight to the file.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_file.reset();
        return refuse(transfertexts::cannotWriteText(filePath()));
    }
    return true;
}

bool DownloadTarget::write(const char *data, qint64 size)
{
    if (!m_file)
        return refuse(transfertexts::cannotWriteText(filePath()));
    if (!m_block)
        m_block = std::make_unique<char[]>(BlockSize);
    // A piece may straddle two blocks: with 520000 bytes waiting, a piece of 16384 gives 4288 to
    // fill the block, which is written out, and the other 12096 start the next one.
    while (size > 0) {
        const qint64 part = std::min(size, BlockSize - m_blockUsed);
        memcpy(m_block.get() + m_blockUsed, data, size_t(part));
        m_blockUsed += part;
        data += part;
        size -= part;
        if (m_blockUsed == BlockSize && !writeToFile(m_block.get(), m_blockUsed))
            return false;
    }
    return true;
}

bool DownloadTarget::writeToFile(const char *data, qint64 size)
{
    m_blockUsed = 0;
    // commit() comes here with a null block when nothing was ever written, so an empty file must
    // return before the data is used.
    if (size == 0)
        return true;
    if (m_file->write(data, size) != size)
        return refuse(transfertexts::cannotWriteText(filePath()));
    m_written += size;
    // Blocks are 512 KB, so eight full ones reach the 4 MB step and start one disk write.
    if (m_written - m_writtenBack >= WritebackStep) {
        writeback::start(m_file->handle(), m_writtenBack, m_written - m_writtenBack);
        m_writtenBack = m_written;
    }
    return true;
}

bool DownloadTarget::commit()
{
    // The tail still in the block has to reach the file before the rename.
    if (!m_file || !writeToFile(m_block.get(), m_blockUsed) || !clearOfLinks())
        return false;
    if (!m_file->commit()) {
        m_file.reset();
        return refuse(transfertexts::cannotWriteText(filePath()));
    }
    m_file.reset();
    m_block.reset();
    m_createdFolders.clear(); // they hold the document now
    return true;
}

QString DownloadTarget::reservePartial()
{
    if (!makeFolders())
        return {};
    // A fresh name of our own beside the target: only that file is written.
    const QString stem = QStringLiteral(".%1.%2.part").arg(m_fileName.left(60));
    do {
        m_partial = QDir(m_folder).filePath(stem.arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (taken(m_partial));
    if (linkcheck::passesThroughLink(m_guardedRoot, m_partial)) {
        m_partial.clear();
        refuse(pathsafety::linkRefusal(filePath()));
        return {};
    }
    return m_partial;
}

bool DownloadTarget::putPartialInPlace(const QString &baseName)
{
    if (!clearOfLinks())
        return false;
    if (linkcheck::passesThroughLink(m_guardedRoot, m_partial))
        return refuse(pathsafety::linkRefusal(filePath()));
    // Never over an existing file: a name another download took meanwhile
    // moves this one on to the next free number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (QFile::rename(m_partial, filePath())) {
            m_partial.clear();
            m_createdFolders.clear();
            return true;
        }
        // Another name helps only if this one is taken and the partial file is still there; other
        // failures end the loop.
        if (!taken(filePath()) || !QFileInfo::exists(m_partial))
            break;
        // Numbering starts from baseName, not the current name, so "umowa (2).pdf" is followed by
        // "umowa (3).pdf" and not "umowa (2) (2).pdf".
        m_fileName = freeName(m_folder, baseName);
        if (!clearOfLinks())
            return false;
    }
    return refuse(transfertexts::cannotWriteText(filePath()));
}

void DownloadTarget::discard()
{
    // Files go before folders, since rmdir removes only empty ones. After a successful rename
    // m_partial is empty, so the finished file is not touched.
    if (!m_partial.isEmpty() && !QFileInfo(m_partial).isSymLink())
        QFile::remove(m_partial);
    m_block.reset();
    m_blockUsed = 0;
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // an uncommitted QSaveFile removes its temporary file
    }
    for (const QString &dir : std::as_const(m_createdFolders))
        QDir().rmdir(dir); // deepest first; stops mattering once one is not empty
    m_createdFolders.clear();
}
