#pragma once

#include "documents/contentindex/filestate.h"

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The content index file: one row per file of the download folder (its path
// relative to that folder with '/', size, modification time and state), its
// text with the text's two search forms (searchtext.h), and a trigram index
// over the folded form that narrows a search down to the texts holding every
// three letters of the phrase. The file holds nothing that cannot be made
// again from the folder: a missing, damaged, foreign or older one is simply
// made anew.
// One object per thread; the file is in WAL mode, so searches read while the
// indexer writes.
class IndexDatabase
{
public:
    struct Entry
    {
        qint64 id = 0;
        qint64 size = 0;
        qint64 modified = 0; // milliseconds since the epoch
        FileState state = FileState::NotDocument;
    };

    // For the indexer: throws DataError when no index can be made at `path`.
    static std::unique_ptr<IndexDatabase> openForWriting(const QString &path);
    // For searches: null while there is no usable index file.
    static std::unique_ptr<IndexDatabase> openForReading(const QString &path);
    ~IndexDatabase();
    IndexDatabase(const IndexDatabase &) = delete;
    IndexDatabase &operator=(const IndexDatabase &) = delete;

    // Whether opening found the file unusable (or missing) and made it anew.
    bool madeAnew() const { return m_madeAnew; }

    QHash<QString, Entry> entries();
    // Stores a file's row and text, replacing what `existingId` (0: none) held.
    void store(const QString &path, qint64 size, qint64 modified, FileState state, const QString &text,
               qint64 existingId);
    void remove(qint64 id);
    void begin();
    void commit();

    sqlite3 *handle() const { return m_db; }
    // Runs a prepared statement's next step; throws DataError on failure.
    static bool step(sqlite3 *db, sqlite3_stmt *statement);

    // A statement prepared on `db`, finalised with the object; throws
    // DataError when the file cannot be read for it.
    class Statement
    {
    public:
        Statement(sqlite3 *db, const char *sql);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        sqlite3_stmt *get() const { return m_statement; }

    private:
        sqlite3_stmt *m_statement = nullptr;
    };

private:
    explicit IndexDatabase(sqlite3 *db) : m_db(db) {}
    static sqlite3 *openFile(const QString &path, bool write);
    bool usable();
    void createSchema();
    void exec(const char *sql);

    sqlite3 *m_db = nullptr;
    bool m_madeAnew = false;
};
