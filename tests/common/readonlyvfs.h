#pragma once

#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

// Makes SQLite open the named database files for reading only, as it does for
// a file the user may not write. (Tests run as root, for whom file permissions
// do not stop a write.) Installed as the default VFS for its lifetime.
class ReadOnlyFiles
{
public:
    explicit ReadOnlyFiles(const QStringList &fileNames)
    {
        s_names = fileNames;
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "readonly-files";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &ReadOnlyFiles::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ReadOnlyFiles()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_names.clear();
    }
    ReadOnlyFiles(const ReadOnlyFiles &) = delete;
    ReadOnlyFiles &operator=(const ReadOnlyFiles &) = delete;

private:
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        if (name && (flags & SQLITE_OPEN_MAIN_DB) &&
            s_names.contains(QFileInfo(QString::fromUtf8(name)).fileName())) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        return s_real->xOpen(s_real, name, file, flags, outFlags);
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs *s_real = nullptr;
    static inline QStringList s_names;
};
