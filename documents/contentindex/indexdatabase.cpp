/*
 * Keeps the texts of files in an SQLite file and opens it for updating or for searching.
 * openForWriting reuses a file that passes usable and otherwise makes a new one, while
 * openForReading only accepts or declines what is there. Each file has a row in pliki; one with
 * text also has entries under the same id in teksty, malymi, bezogonkow and the search index
 * szukane, which store and remove keep in step. Those two open no transaction themselves; begin
 * and commit put one around them.
 */
#include "documents/contentindex/indexdatabase.h"

#include "data/dataerror.h"
#include "data/sqlitereason.h"
#include "documents/contentindex/searchtext.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Bumped whenever the layout or the search forms change: an older file is made anew.
constexpr int schemaVersion = 2;

// SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this returns.
// Parameters count from 1.
void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

// A -wal or -journal left from the old file could otherwise be applied to the new one. Files that
// do not exist are passed over.
void removeFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

}

IndexDatabase::Statement::Statement(sqlite3 *db, const char *sql)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        throw DataError(QStringLiteral("Indeks treści pobranych plików jest nieczytelny: %1")
                            .arg(sqlitereason::lastError(db)));
}

IndexDatabase::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

sqlite3 *IndexDatabase::openFile(const QString &path, bool write)
{
    sqlite3 *db = nullptr;
    // With NOMUTEX SQLite does not guard the connection itself, so two threads must not use the
    // same one at once.
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                            : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

std::unique_ptr<IndexDatabase> IndexDatabase::openForWriting(const QString &path)
{
    if (sqlite3 *db = openFile(path, true)) {
        // Lives only inside this block, so an unusable file is closed before removeFiles deletes
        // it.
        std::unique_ptr<IndexDatabase> index(new IndexDatabase(db));
        if (index->usable())
            return index;
    }
    removeFiles(path);
    sqlite3 *db = openFile(path, true);
    if (!db)
        throw DataError(QStringLiteral("Nie można utworzyć indeksu treści pobranych plików (%1).").arg(path));
    std::unique_ptr<IndexDatabase> index(new IndexDatabase(db));
    index->m_madeAnew = true;
    index->createSchema();
    return index;
}

std::unique_ptr<IndexDatabase> IndexDatabase::openForReading(const QString &path)
{
    if (!QFile::exists(path))
        return nullptr;
    sqlite3 *db = openFile(path, false);
    if (!db)
        return nullptr;
    std::unique_ptr<IndexDatabase> index(new IndexDatabase(db));
    try {
        Statement version(db, "PRAGMA user_version");
        if (!step(db, version.get()) || sqlite3_column_int(version.get(), 0) != schemaVersion)
            return nullptr;
    } catch (const DataError &) {
        return nullptr;
    }
    return index;
}

IndexDatabase::~IndexDatabase()
{
    sqlite3_close_v2(m_db);
}

// A file that openFile has just created has version 0, not 2, so it fails here at once and goes on
// to createSchema. The version comes first because quick_check has to read through the file.
bool IndexDatabase::usable()
{
    try {
        Statement version(m_db, "PRAGMA user_version");
        if (!step(m_db, version.get()) || sqlite3_column_int(version.get(), 0) != schemaVersion)
            return false;
        Statement check(m_db, "PRAGMA quick_check(1)");
        if (!step(m_db, check.get()))
            return false;
        const auto *verdict = reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0));
        if (!verdict || qstrcmp(verdict, "ok") != 0)
            return false;
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        return true;
    } catch (const DataError &) {
        return false;
    }
}

void IndexDatabase::createSchema()
{
    // The page size has to be chosen before WAL is switched on and the first table made, and
    // neither journal_mode nor synchronous can be changed inside a transaction, so all three stand
    // before BEGIN.
    exec("PRAGMA page_size=65536");
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("BEGIN");
    exec("CREATE TABLE pliki(id INTEGER PRIMARY KEY, sciezka TEXT NOT NULL UNIQUE, rozmiar INTEGER NOT NULL, "
         "zmiana INTEGER NOT NULL, stan INTEGER NOT NULL)");
    // The text and its two search forms each in a table of its own: a search
    // reads one form of many texts, and a long value is a chain of pages that
    // a row's later columns could only be reached through.
    exec("CREATE TABLE teksty(id INTEGER PRIMARY KEY, tresc TEXT NOT NULL)");
    exec("CREATE TABLE malymi(id INTEGER PRIMARY KEY, tekst TEXT NOT NULL)");
    // szukane keeps no copy of the text but refers to this table, and no trigger ties the two, so
    // a change has to be made in both.
    exec("CREATE TABLE bezogonkow(id INTEGER PRIMARY KEY, tekst TEXT NOT NULL)");
    // The forms are lower case already, so the tokenizer need not fold again.
    // Trigrams without their positions keep the index a tenth of the text's
    // size; a search reads the texts it narrows down to anyway.
    exec("CREATE VIRTUAL TABLE szukane USING fts5(tekst, content='bezogonkow', content_rowid='id', "
         "tokenize='trigram case_sensitive 1', detail=none)");
    // Written in the same transaction as the tables, so a half-made file still has version 0 and
    // is turned down at the next opening.
    exec(QByteArray("PRAGMA user_version=" + QByteArray::number(schemaVersion)).constData());
    exec("COMMIT");
}

void IndexDatabase::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString reason = sqlitereason::describe(rc, QString::fromUtf8(message ? message : ""));
        sqlite3_free(message);
        throw DataError(QStringLiteral("Nie można zapisać indeksu treści pobranych plików: %1").arg(reason));
    }
}

// True means a row is ready, false that the statement has finished, as after a plain INSERT or
// DELETE. Other results, such as a lock held beyond the 2 seconds set in openFile, are thrown.
bool IndexDatabase::step(sqlite3 *db, sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DataError(QStringLiteral("Błąd indeksu treści pobranych plików: %1").arg(sqlitereason::lastError(db)));
}

QHash<QString, IndexDatabase::Entry> IndexDatabase::entries()
{
    QHash<QString, Entry> out;
    Statement query(m_db, "SELECT id, sciezka, rozmiar, zmiana, stan FROM pliki");
    while (step(m_db, query.get())) {
        const auto *path = reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 1));
        Entry e;
        e.id = sqlite3_column_int64(query.get(), 0);
        e.size = sqlite3_column_int64(query.get(), 2);
        e.modified = sqlite3_column_int64(query.get(), 3);
        e.state = FileState(sqlite3_column_int(query.get(), 4));
        out.insert(QString::fromUtf8(path, sqlite3_column_bytes(query.get(), 1)), e);
    }
    return out;
}

// An existingId of 0 means a new file, as SQLite numbers these rows from 1. A known file is
// removed and inserted anew, so its id may change.
void IndexDatabase::store(const QString &path, qint64 size, qint64 modified, FileState state, const QString &text,
                          qint64 existingId)
{
    if (existingId)
        remove(existingId);
    Statement insert(m_db, "INSERT INTO pliki(sciezka, rozmiar, zmiana, stan) VALUES(?, ?, ?, ?)");
    bindText(insert.get(), 1, path);
    sqlite3_bind_int64(insert.get(), 2, size);
    sqlite3_bind_int64(insert.get(), 3, modified);
    sqlite3_bind_int(insert.get(), 4, int(state));
    step(m_db, insert.get());
    // Without text only the row in pliki is kept, which still lets the file be found by name.
    if (text.isEmpty())
        return;
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    const searchtext::Forms forms = searchtext::of(text);
    // The same folded text goes into bezogonkow and szukane, because remove later reads it from
    // bezogonkow to take its trigrams out of szukane. For "Żółw" malymi gets "żółw" and the other
    // two get "zolw".
    const std::pair<const char *, const QString &> rows[] = {
        {"INSERT INTO teksty(id, tresc) VALUES(?, ?)", text},
        {"INSERT INTO malymi(id, tekst) VALUES(?, ?)", forms.lower},
        {"INSERT INTO bezogonkow(id, tekst) VALUES(?, ?)", forms.folded},
        {"INSERT INTO szukane(rowid, tekst) VALUES(?, ?)", forms.folded}};
    for (const auto &[sql, value] : rows) {
        Statement insert(m_db, sql);
        sqlite3_bind_int64(insert.get(), 1, id);
        bindText(insert.get(), 2, value);
        step(m_db, insert.get());
    }
}

void IndexDatabase::remove(qint64 id)
{
    // The index forgets a text by being given it once more, so it goes before the text.
    for (const char *sql : {"INSERT INTO szukane(szukane, rowid, tekst) SELECT 'delete', id, tekst FROM bezogonkow "
                            "WHERE id = ?",
                            "DELETE FROM bezogonkow WHERE id = ?", "DELETE FROM malymi WHERE id = ?",
                            "DELETE FROM teksty WHERE id = ?", "DELETE FROM pliki WHERE id = ?"}) {
        // For a file stored without text the first four statements touch no row and only pliki
        // loses one.
        Statement statement(m_db, sql);
        sqlite3_bind_int64(statement.get(), 1, id);
        step(m_db, statement.get());
    }
}

// Transactions do not nest: a second BEGIN before commit throws DataError. Closing the connection
// without a commit drops the changes made since.
void IndexDatabase::begin()
{
    exec("BEGIN");
}

void IndexDatabase::commit()
{
    exec("COMMIT");
}
