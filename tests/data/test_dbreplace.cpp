/*
 * Checks how a waiting database, stored beside the current one under the same name plus ".NEW",
 * takes its place. Each test starts from a fresh file holding one row, "stara", puts some
 * replacement next to it, calls replaceIfWaiting and then reads the names back to see which
 * database is there. A good replacement goes in, and one that is damaged or lacks the expected
 * table is renamed to ".NEW.bad". When the old file is in use or its journal cannot be settled,
 * both files stay for a later attempt. Refusals arrive as a DataError whose text the tests
 * inspect.
 */
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dbreplace.h"
#include "tests/common/readonlyvfs.h"

#include <QFile>
#include <QtTest>
#include <sqlite3.h>

class TestDbReplace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void nothingWaitingChangesNothing();
    void goodReplacementTakesThePlaceOfTheOldFile();
    void damagedReplacementIsSetAsideAndOldKept_data();
    void damagedReplacementIsSetAsideAndOldKept();
    void oldFilesJournalIsNotReplayedIntoTheNewFile();
    void replacementWithoutTheCatalogueTableIsSetAside_data();
    void replacementWithoutTheCatalogueTableIsSetAside();
    void oldFileHeldByAnotherProgramIsLeftAlone_data();
    void oldFileHeldByAnotherProgramIsLeftAlone();
    void oldJournalThatCannotBeSettledIsLeftAlone();

private:
    QString crashedCopy();
    void makeDatabase(const QString &file, const QString &marker);
    QString marker(const QString &file);
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the current database; replacements, journals and rejected files are found by adding
    // a suffix to such a path.
    QString m_db;
};

void TestDbReplace::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = m_dir->filePath(QStringLiteral("deklaracje.db"));
    makeDatabase(m_db, QStringLiteral("stara"));
}

// Creates the table only if it is missing, so a second call on the same file adds a row instead of
// starting over. The connection is local and ends with the function, so it does not hold the file
// during the replacement.
void TestDbReplace::makeDatabase(const QString &file, const QString &value)
{
    Connection c;
    c.params() << QStringLiteral("Database=") + file;
    c.open();
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS dokumenty (nazwa TEXT, patch TEXT)"));
    c.exec(QStringLiteral("INSERT INTO dokumenty VALUES (?, '')"), {value});
}

// Joins the names with commas, so an untouched file gives "stara" and one with a further row
// "stara,druga". Opening the file this way also lets SQLite roll back a journal left beside it.
QString TestDbReplace::marker(const QString &file)
{
    Connection c;
    c.params() << QStringLiteral("Database=") + file;
    c.open();
    return c.scalar(QStringLiteral("SELECT group_concat(nazwa) FROM dokumenty")).toString();
}

void TestDbReplace::nothingWaitingChangesNothing()
{
    // False means that nothing was replaced; problems are reported by an exception instead.
    QVERIFY(!dbreplace::replaceIfWaiting(m_db));
    QCOMPARE(marker(m_db), QStringLiteral("stara"));
}

void TestDbReplace::goodReplacementTakesThePlaceOfTheOldFile()
{
    makeDatabase(m_db + QStringLiteral(".NEW"), QStringLiteral("nowa"));
    QVERIFY(dbreplace::replaceIfWaiting(m_db));
    QVERIFY(!QFile::exists(m_db + QStringLiteral(".NEW")));
    QCOMPARE(marker(m_db), QStringLiteral("nowa"));
}

void TestDbReplace::damagedReplacementIsSetAsideAndOldKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray(8192, 'z');
    // SQLite itself accepts a file of zero length as a database without tables, so opening it is
    // not enough to find this case.
    QTest::newRow("empty file") << QByteArray();
    // The 15 characters and the zero byte form the 16-byte signature SQLite looks for; 84 more
    // bytes complete its 100-byte header. The file therefore passes for a database by its
    // signature, but the header fields are senseless.
    QByteArray truncated("SQLite format 3");
    truncated.append('\0');
    truncated.append(QByteArray(84, '\x01'));
    QTest::newRow("broken header") << truncated;
}

void TestDbReplace::damagedReplacementIsSetAsideAndOldKept()
{
    QFETCH(QByteArray, content);
    QFile f(m_db + QStringLiteral(".NEW"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    try {
        dbreplace::replaceIfWaiting(m_db);
        // Reached only if no exception came; it records the failure and leaves the test.
        QFAIL("accepted a damaged file");
    } catch (const DataError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("uszkodzona")), qPrintable(e.message()));
    }
    // The rejected file is gone from the waiting name, so it is not tried again, yet it is kept
    // under the other name.
    QVERIFY(!QFile::exists(m_db + QStringLiteral(".NEW")));
    QVERIFY(QFile::exists(m_db + QStringLiteral(".NEW.bad")));
    QCOMPARE(marker(m_db), QStringLiteral("stara"));
}

// The old file frozen in the middle of a write: a copy of it and its journal
// taken while a transaction that spilled pages to disk is open.
QString TestDbReplace::crashedCopy()
{
    const QString crashed = m_dir->filePath(QStringLiteral("crashed.db"));
    {
        Connection c;
        c.params() << QStringLiteral("Database=") + m_db;
        c.open();
        // 500 rows of 2000 bytes make about a million bytes, far beyond a cache of 5 pages, so
        // SQLite must write changed pages into the database before the commit. The update touches
        // the existing row first, so the original of its page is in the journal.
        c.exec(QStringLiteral("PRAGMA cache_size=5; BEGIN; UPDATE dokumenty SET patch=zeroblob(100);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500)"
                              " INSERT INTO dokumenty SELECT 'x', zeroblob(2000) FROM n;"));
        // Both copies have to be taken before the ROLLBACK, which restores the file and removes
        // the journal. The journal keeps the "-journal" suffix on the new name because SQLite
        // finds it by name.
        QFile::copy(m_db, crashed);
        QFile::copy(m_db + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
        c.exec(QStringLiteral("ROLLBACK"));
    }
    return crashed;
}

void TestDbReplace::oldFilesJournalIsNotReplayedIntoTheNewFile()
{
    const QString crashed = crashedCopy();
    // Without a journal the rest would pass without testing anything.
    QVERIFY(QFile::exists(crashed + QStringLiteral("-journal")));
    makeDatabase(crashed + QStringLiteral(".NEW"), QStringLiteral("nowa"));
    QVERIFY(dbreplace::replaceIfWaiting(crashed));
    // Had it stayed, the next opening would take it for the new file's own and write pages of the
    // old database over the new one.
    QVERIFY(!QFile::exists(crashed + QStringLiteral("-journal")));
    QCOMPARE(marker(crashed), QStringLiteral("nowa"));
    Connection check;
    check.params() << QStringLiteral("Database=") + crashed;
    check.open();
    // The marker reads just one table; quick_check goes through the whole file and answers with
    // the single word "ok" when it finds nothing wrong.
    QCOMPARE(check.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

void TestDbReplace::replacementWithoutTheCatalogueTableIsSetAside_data()
{
    QTest::addColumn<QString>("schema");
    // Each schema misses by one thing: a view with the right name and columns, a table without the
    // patch column, and the right columns under another table name.
    QTest::newRow("view") << "CREATE TABLE t (nazwa TEXT, patch TEXT); CREATE VIEW dokumenty AS SELECT * FROM t";
    QTest::newRow("no patch column") << "CREATE TABLE dokumenty (nazwa TEXT, sciezka TEXT)";
    QTest::newRow("no table") << "CREATE TABLE inne (nazwa TEXT, patch TEXT)";
}

void TestDbReplace::replacementWithoutTheCatalogueTableIsSetAside()
{
    QFETCH(QString, schema);
    {
        // The block closes this connection before the replacement is tried, so the file is refused
        // for its content and not for being in use.
        Connection c;
        c.params() << QStringLiteral("Database=") + m_db + QStringLiteral(".NEW");
        c.open();
        c.exec(schema);
    }
    try {
        dbreplace::replaceIfWaiting(m_db);
        QFAIL("accepted a file without the catalogue");
    } catch (const DataError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("dokumenty")), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(m_db + QStringLiteral(".NEW")));
    QVERIFY(QFile::exists(m_db + QStringLiteral(".NEW.bad")));
    QCOMPARE(marker(m_db), QStringLiteral("stara"));
}

void TestDbReplace::oldFileHeldByAnotherProgramIsLeftAlone_data()
{
    QTest::addColumn<bool>("wal");
    QTest::newRow("writing, rollback journal") << false;
    QTest::newRow("open, write-ahead log") << true;
}

void TestDbReplace::oldFileHeldByAnotherProgramIsLeftAlone()
{
    QFETCH(bool, wal);
    makeDatabase(m_db + QStringLiteral(".NEW"), QStringLiteral("nowa"));
    // A plain SQLite handle plays the other program and stays open, in the middle of a
    // transaction, during the attempt.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(m_db.toUtf8().constData(), &other), SQLITE_OK);
    // In the log case "w logu" is committed but may still be only in the log, and "druga" is not
    // committed yet. In the journal case 300 rows of 2000 bytes overflow the small cache, so the
    // database file itself is already partly rewritten and locked.
    const char *work = wal ? "PRAGMA journal_mode=WAL; INSERT INTO dokumenty VALUES ('w logu', ''); BEGIN;"
                             " INSERT INTO dokumenty VALUES ('druga', '')"
                           : "PRAGMA cache_size=5; BEGIN; INSERT INTO dokumenty VALUES ('druga', '');"
                             " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300)"
                             " INSERT INTO dokumenty SELECT 'x', zeroblob(2000) FROM n";
    QCOMPARE(sqlite3_exec(other, work, nullptr, nullptr, nullptr), SQLITE_OK);

    try {
        dbreplace::replaceIfWaiting(m_db);
        QFAIL("replaced a file another program holds");
    } catch (const DataError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("następnym uruchomieniu")), qPrintable(e.message()));
    }
    // Nothing is wrong with this replacement, so it keeps its waiting name instead of being set
    // aside.
    QVERIFY(QFile::exists(m_db + QStringLiteral(".NEW")));
    // The other program's work is intact and commits.
    QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Only the start is compared, because in the journal case 300 names "x" follow "druga".
    QVERIFY(marker(m_db).startsWith(wal ? QStringLiteral("stara,w logu,druga") : QStringLiteral("stara,druga")));

    // Next time, with nobody holding the file, the waiting file goes in.
    QVERIFY(dbreplace::replaceIfWaiting(m_db));
    QCOMPARE(marker(m_db), QStringLiteral("nowa"));
}

// The old file's unfinished write cannot be rolled back (the file may not be
// written): its journal is what makes the old file whole, so neither it nor
// the old file may go, and the user is told why in Polish.
void TestDbReplace::oldJournalThatCannotBeSettledIsLeftAlone()
{
    const QString crashed = crashedCopy();
    QVERIFY(QFile::exists(crashed + QStringLiteral("-journal")));
    makeDatabase(crashed + QStringLiteral(".NEW"), QStringLiteral("nowa"));
    {
        // The restriction lasts as long as this object, so the block's end makes the file writable
        // again for the second attempt.
        const ReadOnlyFiles readOnly({QStringLiteral("crashed.db")});
        try {
            dbreplace::replaceIfWaiting(crashed);
            QFAIL("replaced a file whose journal could not be settled");
        } catch (const DataError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Nie zainstalowano nowej wersji bazy danych")),
                     qPrintable(e.message()));
            // The cause in brackets is SQLite's own English text, carried inside the Polish
            // message.
            QVERIFY2(e.message().contains(QStringLiteral("(attempt to write a readonly database)")),
                     qPrintable(e.message()));
        }
        // Has to be checked before marker opens the file, since that opening rolls the journal
        // back and removes it.
        QVERIFY(QFile::exists(crashed + QStringLiteral("-journal")));
        QVERIFY(QFile::exists(crashed + QStringLiteral(".NEW")));
    }
    // The journal makes the old file whole again; next time the waiting file goes in.
    QCOMPARE(marker(crashed), QStringLiteral("stara"));
    // The marker call above has already settled the journal, so nothing stands in the way now.
    QVERIFY(dbreplace::replaceIfWaiting(crashed));
    QCOMPARE(marker(crashed), QStringLiteral("nowa"));
}

// No widgets are used, so the tests run without a graphical application.
QTEST_GUILESS_MAIN(TestDbReplace)
#include "test_dbreplace.moc"
