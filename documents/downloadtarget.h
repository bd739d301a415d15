#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;

// Where one transfer's file goes: the folders made for it, taken away again
// when it fails, so the download folder is left as it was found; the guard
// against links between the guarded root and the file; and the file itself,
// written under a temporary name and put in place only when it is whole.
// Used by one thread at a time: the transport's while it runs, the job's
// before and after.
class DownloadTarget
{
public:
    // guardedRoot: no link may lie below it on the way to the file; empty
    // means the folder itself (only the file is then checked).
    DownloadTarget(const QString &folder, const QString &fileName, const QString &guardedRoot);
    ~DownloadTarget(); // whatever was not put in place is discarded

    DownloadTarget(const DownloadTarget &) = delete;
    DownloadTarget &operator=(const DownloadTarget &) = delete;

    // `name` if no entry of that name is in `folder`, else the first free of
    // "name (2).ext", "name (3).ext", ...
    static QString freeName(const QString &folder, const QString &name);

    QString folder() const { return m_folder; }
    QString fileName() const { return m_fileName; }
    QString filePath() const;

    // Why the last call that returned false failed, in Polish.
    QString failure() const { return m_failure; }

    // False when a link lies on the way to the file.
    bool clearOfLinks();
    // Makes every missing folder on the way, remembering which, after and
    // before checking for links (mkpath would follow a linked folder).
    bool makeFolders();

    // A file written here from the first byte: open() makes the folders and a
    // temporary file beside the target; commit() flushes it to disk and
    // renames it over the target, an earlier file of the name included.
    // Bytes are gathered into blocks before they go to the file: libcurl
    // hands a body over in pieces of 16 KB, and a system call per piece costs
    // more than copying it into the block.
    static constexpr qint64 BlockSize = 512 * 1024;
    bool open();
    bool write(const char *data, qint64 size);
    bool commit();

    // A file someone else writes: a fresh hidden name beside the target
    // (folders made first); empty, with failure(), when it cannot be had.
    QString reservePartial();
    // Renames the reserved file into place, never over an existing file: when
    // the name was taken meanwhile, the next free number of `baseName` is used.
    bool putPartialInPlace(const QString &baseName);

    // Removes whatever was written and the folders made for it.
    void discard();

private:
    bool refuse(const QString &text);
    bool writeToFile(const char *data, qint64 size);

    QString m_folder;
    QString m_fileName;
    QString m_guardedRoot;
    QString m_failure;
    QString m_partial;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<char[]> m_block;
    qint64 m_blockUsed = 0;
    QStringList m_createdFolders; // deepest first
    qint64 m_written = 0;
    qint64 m_writtenBack = 0; // the disk write has been started up to here
};
