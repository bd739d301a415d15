/*
 * Checks how a Dataset reads, filters, edits and writes an SQLite table, together with the
 * connection, the id counter and the data module around it. Setup builds a new file and a closed
 * dataset for each run, so changes made to the rows do not carry over. The usual path through a
 * test is open, edit or insert, post and applyUpdates(), and then two views are compared: what the
 * dataset shows and what a second connection finds in the file. Functions ending in _data() supply
 * rows, and their partner test runs once for each.
 */
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "tests/common/tempfdb.h"

#include <QDate>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <sqlite3.h>
#include <functional>

// Each test gets a fresh file with a small register-like table.
class TestDataset : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row, so data rows do not share a file either.
    void init();
    void cleanup();

    void openReadsAllRowsAndCloseKeepsFilter();
    void closedDatasetRejectsOperations_data();
    void closedDatasetRejectsOperations();
    void setFieldValueNeedsInsertOrEdit();
    void missingTableIsAnErrorAtOpen();
    void fileThatIsNotADatabaseFailsAtOpen();
    void connectionUsesUnicodeCaseAndCaseSensitiveLike();
    void connectionWithoutUnicodeCaseIsRefused();

    void insertWithoutChangeWritesNothing();
    void insertedRowIsWrittenWithOnlyItsSetColumns();
    void editAndCancelRestoreValues();
    void deleteRemovesRowFromFileAndMovesCurrent();
    void deletingUnappliedInsertJustVanishes();
    void rejectedChangeStaysPendingWhileOthersCommit();
    void editedRowWrittenForAViewTellsARefusal_data();
    void editedRowWrittenForAViewTellsARefusal();
    void databaseCallsSayBusyThenIdle();
    void datesRoundTripAsIsoText();
    void valuesAreBoundNotPasted();

    void filterHidesRowsAndCounts();
    void filterMatchingNothingLeavesNoCurrentRow();
    void badFilterLeavesDatasetUnchanged_data();
    void badFilterLeavesDatasetUnchanged();
    void postedRowThatNoLongerMatchesLeavesView();
    void forEachRowSeesPastTheFilterButNotDeletedRows();
    void filterFollowsWrittenChanges();
    void filterReadsDatesAndNumbersAsShown();

    void counterSeedsEmptyTableOnce();
    void counterAdvanceWritesFileAndNextTakeReadsIt();
    void dataModuleOpensEveryDatasetOnFreshFiles();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    qint64 fileScalar(const QString &sql);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Connection> m_conn;
    std::unique_ptr<Dataset> m_ds;
};

// Leaves the dataset closed, so a test can still change the table through m_conn before the rows
// are read. Tests rely on the positions: rows 0, 1 and 2 have kod a, b and c.
void TestDataset::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_conn = std::make_unique<Connection>(QStringLiteral("test"));
    m_conn->params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path("t.db");
    m_conn->open();
    // The rows are uneven on purpose of the tests below: kod is UNIQUE, so a duplicate can provoke
    // a refusal; uwagi has a default, which tells an omitted column from a null one; the third row
    // has a word in a date column and no nazwa.
    m_conn->exec(QStringLiteral(
        "CREATE TABLE urlopy (idprac INTEGER, \"od\" DATE, \"do\" DATE, nazwa TEXT, uwagi TEXT DEFAULT 'brak',"
        " kod TEXT UNIQUE);"
        "INSERT INTO urlopy (idprac, od, do, nazwa, kod) VALUES (1, '2015-01-05', '2015-01-09', 'Łukasz', 'a');"
        "INSERT INTO urlopy (idprac, od, do, nazwa, kod) VALUES (2, '2015-02-02', NULL, 'Ola', 'b');"
        "INSERT INTO urlopy (idprac, od, do, nazwa, kod) VALUES (1, 'wkrótce', NULL, NULL, 'c');"));
    m_ds = std::make_unique<Dataset>(QStringLiteral("adurlopy"), m_conn.get(), QStringLiteral("urlopy"));
}

void TestDataset::cleanup()
{
    // The dataset holds a pointer to the connection, and the connection has a file in the
    // directory, so they are released in that order, the directory last.
    m_ds.reset();
    m_conn.reset();
    m_dir.reset();
}

// A result that does not convert to a number comes back as 0, so text is checked by counting rows
// with a WHERE clause instead of being fetched.
qint64 TestDataset::fileScalar(const QString &sql)
{
    // A second connection sees only what was committed to the file.
    Connection probe;
    probe.params() << QStringLiteral("Database=") + path("t.db");
    probe.open();
    return probe.scalar(sql).toLongLong();
}

void TestDataset::openReadsAllRowsAndCloseKeepsFilter()
{
    QSignalSpy resets(m_ds.get(), &Dataset::rowsReset);
    m_ds->open();
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->recordCount(), 3);
    QCOMPARE(m_ds->recNo(), 0);
    // The column is declared as nazwa; field names are matched regardless of case.
    QCOMPARE(m_ds->fieldValue(QStringLiteral("NAZWA")).toString(), QStringLiteral("Łukasz"));
    QCOMPARE(m_ds->fieldNames().at(1), QStringLiteral("od"));
    // Three steps from row 0 in a table of three rows: the third has nowhere to go, so the
    // position stays at 2.
    m_ds->next();
    m_ds->next();
    m_ds->next();
    QCOMPARE(m_ds->recNo(), 2);
    m_ds->prior();
    QCOMPARE(m_ds->fieldValue(QStringLiteral("idprac")).toInt(), 2);
    m_ds->last();
    QCOMPARE(m_ds->recNo(), 2);
    QVERIFY(resets.count() >= 1);

    m_ds->setFilterText(QStringLiteral("idprac=1"));
    m_ds->setFiltered(true);
    QCOMPARE(m_ds->recordCount(), 2);
    // Closing drops the rows, and recNo() becomes -1, but the filter text and its flag survive.
    // The next open applies them without being told, which leaves the two rows with idprac 1.
    m_ds->close();
    QCOMPARE(m_ds->recordCount(), 0);
    QCOMPARE(m_ds->recNo(), -1);
    QCOMPARE(m_ds->filterText(), QStringLiteral("idprac=1"));
    QVERIFY(m_ds->filtered());
    m_ds->open();
    QCOMPARE(m_ds->recordCount(), 2);
}

void TestDataset::closedDatasetRejectsOperations_data()
{
    // Each operation is carried as a function object, so a single test body can run them all and a
    // new operation needs only a new row.
    QTest::addColumn<std::function<void(Dataset &)>>("operation");
    QTest::newRow("first") << std::function<void(Dataset &)>([](Dataset &d) { d.first(); });
    QTest::newRow("insert") << std::function<void(Dataset &)>([](Dataset &d) { d.insert(); });
    QTest::newRow("edit") << std::function<void(Dataset &)>([](Dataset &d) { d.edit(); });
    QTest::newRow("delete") << std::function<void(Dataset &)>([](Dataset &d) { d.deleteRow(); });
    QTest::newRow("field") << std::function<void(Dataset &)>([](Dataset &d) { d.fieldValue(QStringLiteral("idprac")); });
    QTest::newRow("apply") << std::function<void(Dataset &)>([](Dataset &d) { d.applyUpdates(-1); });
}

void TestDataset::closedDatasetRejectsOperations()
{
    QFETCH(std::function<void(Dataset &)>, operation);
    // init() leaves the dataset closed and nothing opens it here, so the closed state is what each
    // operation must object to.
    QVERIFY_THROWS_EXCEPTION(DataError, operation(*m_ds));
}

void TestDataset::setFieldValueNeedsInsertOrEdit()
{
    m_ds->open();
    // An open dataset is not enough: in Browse state a write is refused.
    QVERIFY_THROWS_EXCEPTION(DataError, m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("x")));
    m_ds->edit();
    // An unknown column is refused without ending the edit, as the valid write that follows still
    // works.
    QVERIFY_THROWS_EXCEPTION(DataError, m_ds->setFieldValue(QStringLiteral("brak_kolumny"), 1));
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("x"));
    QCOMPARE(m_ds->state(), Dataset::State::Edit);

    // An empty table opens normally but has no current row, so there is nothing to edit or delete.
    m_conn->exec(QStringLiteral("CREATE TABLE pusta (a TEXT)"));
    Dataset none(QStringLiteral("adpusta"), m_conn.get(), QStringLiteral("pusta"));
    none.open();
    QVERIFY(!none.hasCurrentRow());
    QVERIFY_THROWS_EXCEPTION(DataError, none.edit());
    QVERIFY_THROWS_EXCEPTION(DataError, none.deleteRow());
}

void TestDataset::missingTableIsAnErrorAtOpen()
{
    Dataset d(QStringLiteral("adnic"), m_conn.get(), QStringLiteral("nie_ma"));
    // Caught by hand because the message is checked as well as the type: it has to carry the
    // engine's own words.
    try {
        d.open();
        QFAIL("opened");
    } catch (const DataError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("no such table")), qPrintable(e.message()));
    }
    QVERIFY(!d.isOpen());
}

void TestDataset::fileThatIsNotADatabaseFailsAtOpen()
{
    QFile f(path("tekst.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // SQLite does not look at a file's content when it merely opens a handle. For the error to
    // come from open(), the connection has to read from the file there, and not leave the failure
    // to the first query.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path("tekst.db");
    try {
        c.open();
        QFAIL("a file that is no database was opened");
    } catch (const DataError &e) {
        // What happened, in Polish, then the engine's own words.
        QVERIFY2(e.message().startsWith(QStringLiteral("Nie można otworzyć bazy danych „")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("uszkodzony (file is not a database)")), qPrintable(e.message()));
    }
    QVERIFY(!c.isOpen());
}

void TestDataset::connectionUsesUnicodeCaseAndCaseSensitiveLike()
{
    // SQLite's built-in lower() and upper() change ASCII letters only, so the Polish letters here
    // would come back as they were.
    QCOMPARE(m_conn->scalar(QStringLiteral("SELECT lower(?)"), {QStringLiteral("ŁÓŹ Ab")}).toString(),
             QStringLiteral("łóź ab"));
    QCOMPARE(m_conn->scalar(QStringLiteral("SELECT upper(?)"), {QStringLiteral("żółć")}).toString(),
             QStringLiteral("ŻÓŁĆ"));
    // The built-in LIKE ignores the case of ASCII letters and would give 1.
    QCOMPARE(m_conn->scalar(QStringLiteral("SELECT 'abc' LIKE 'ABC'")).toInt(), 0);
    QVERIFY(QFile::exists(path("t.db")));
}

namespace {

// Another part of the process keeps a statement running on every new handle:
// the engine then refuses to replace a function of that handle.
sqlite3_stmt *runningStatement = nullptr;
int keepAStatementRunning(sqlite3 *db, const char **, const void *)
{
    sqlite3_prepare_v2(db, "SELECT 1 UNION ALL SELECT 2", -1, &runningStatement, nullptr);
    // One step of a query with two rows leaves it active, as the second row is still due. The
    // pointer is kept so that the test can finalize the statement later.
    sqlite3_step(runningStatement);
    sqlite3_exec(db, "SELECT 1", nullptr, nullptr, nullptr); // the open itself succeeds
    return SQLITE_OK;
}

}

// Without the Unicode lower()/upper() every filter would quietly match ASCII
// letters only; the file is refused instead, and the user is told why.
void TestDataset::connectionWithoutUnicodeCaseIsRefused()
{
    // The first half calls registerCaseFunctions() directly on a bare handle with an unfinished
    // statement, so the refusal is seen without the rest of open().
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 UNION ALL SELECT 2", -1, &st, nullptr);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    try {
        Connection::registerCaseFunctions(db);
        QFAIL("lower() and upper() were left as the engine's");
    } catch (const DataError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Nie można przygotować porównywania polskich liter")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("active statements")), qPrintable(e.message()));
    }
    // sqlite3_close() refuses a handle that still has statements, so the statement is finalized
    // first.
    sqlite3_finalize(st);
    sqlite3_close(db);

    // The second half reaches the same refusal through Connection::open(). An automatic extension
    // runs for each new SQLite handle in the process, which puts the active statement in place
    // before the connection can register its functions.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&keepAStatementRunning));
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path("nowa.db");
    QString why;
    try {
        c.open();
    } catch (const DataError &e) {
        // The message is only stored here and checked after the hook is cancelled. A failed check
        // leaves the function early, and the hook would then still act on connections opened by
        // later tests.
        why = e.message();
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&keepAStatementRunning));
    sqlite3_finalize(runningStatement);
    QVERIFY(!c.isOpen());
    QVERIFY2(why.startsWith(QStringLiteral("Nie można otworzyć bazy danych „")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("polskich liter")), qPrintable(why));
}

void TestDataset::insertWithoutChangeWritesNothing()
{
    m_ds->open();
    // Starting from row 1 tells a restored position apart from a plain return to row 0.
    m_ds->next();
    m_ds->insert();
    QCOMPARE(m_ds->state(), Dataset::State::Insert);
    QCOMPARE(m_ds->recordCount(), 4);
    // The new row had no column set, so it is dropped and not written: the count falls from 4 to
    // 3, and the result 0 says that no row was refused.
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->recordCount(), 3);
    QCOMPARE(m_ds->recNo(), 1); // back on the row that was current before
    QCOMPARE(m_ds->pendingCount(), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 3);
}

void TestDataset::insertedRowIsWrittenWithOnlyItsSetColumns()
{
    m_ds->open();
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("IDPRAC"), 9);
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Źdźbło"));
    m_ds->insert(); // a second insert posts the first
    // Only the posted row counts as pending; the one still being filled in does not.
    QCOMPARE(m_ds->pendingCount(), 1);
    // Text given to the INTEGER column is read back as the number 10 after the write.
    m_ds->setFieldValue(QStringLiteral("idprac"), QStringLiteral("10"));
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    // Three original rows and two new ones: the second insert ends at index 4 and is still current
    // after the write.
    QCOMPARE(m_ds->recNo(), 4);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("idprac")).toLongLong(), 10);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE idprac=9 AND nazwa='Źdźbło'")), 1);
    // Unset columns keep the table's default.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE idprac=10 AND uwagi='brak'")), 1);
    // Nobody set uwagi on the dataset's side, so the default has to reach it from the table.
    QCOMPARE(m_ds->fieldValue(QStringLiteral("uwagi")).toString(), QStringLiteral("brak"));
    // The new rows know their rowid: editing one updates it in place.
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("dziesięć"));
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    // Still 5 rows: had the edit been written as another insert, there would be 6.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 5);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE idprac=10 AND nazwa='dziesięć'")), 1);
}

void TestDataset::editAndCancelRestoreValues()
{
    m_ds->open();
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("zmiana"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("zmiana"));
    // Cancelling an edit brings back the value from before edit() and leaves nothing pending.
    m_ds->cancel();
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("Łukasz"));
    QCOMPARE(m_ds->pendingCount(), 0);

    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("nowy"));
    // Cancelling an insert removes the row itself, so the count is 3 again.
    m_ds->cancel();
    QCOMPARE(m_ds->recordCount(), 3);
    QCOMPARE(m_ds->pendingCount(), 0);

    // Setting the same value still counts as a change.
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Łukasz"));
    // Posted, not cancelled: the pending mark follows from the field having been set, without a
    // comparison of old and new values.
    m_ds->post();
    QCOMPARE(m_ds->pendingCount(), 1);
}

void TestDataset::deleteRemovesRowFromFileAndMovesCurrent()
{
    m_ds->open();
    m_ds->next();
    m_ds->deleteRow();
    QCOMPARE(m_ds->recordCount(), 2);
    // Row c moves up from index 2 to fill the gap, so the number stays 1 while the row under it
    // changes.
    QCOMPARE(m_ds->recNo(), 1);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("c")); // the next row
    m_ds->deleteRow();
    QCOMPARE(m_ds->recNo(), 0);                                                        // the last went: previous
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("a"));
    // Both deletions have left the view but not the file, which changes only with applyUpdates().
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 3);
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 1);
    // Reopening reads the file again, so the row that remains is confirmed from there and not from
    // what the dataset had in memory.
    m_ds->close();
    m_ds->open();
    QCOMPARE(m_ds->recordCount(), 1);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("a"));
}

void TestDataset::deletingUnappliedInsertJustVanishes()
{
    m_ds->open();
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("z"));
    m_ds->post();
    QCOMPARE(m_ds->pendingCount(), 1);
    // The file has never held this row, so deleting it cancels the insert: the pending count goes
    // from 1 to 0 and not to 2, and the apply has nothing to do.
    m_ds->deleteRow();
    QCOMPARE(m_ds->pendingCount(), 0);
    QCOMPARE(m_ds->recordCount(), 3);
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 3);
}

void TestDataset::rejectedChangeStaysPendingWhileOthersCommit()
{
    m_ds->open();
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("poprawione"));
    // Starting an insert posts the edit before it, so three separate changes are waiting by the
    // time of the apply: the edit of row 0 and the new rows 3 and 4.
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("b")); // duplicate: the UNIQUE column rejects it
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("d"));
    // The result counts the refused rows. One refusal does not undo the others: the edit and row 4
    // are in the file, which grows from 3 rows to 4, and row 3 alone stays pending and marked as
    // failed.
    QCOMPARE(m_ds->applyUpdates(-1), 1);
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->recNo(), 4);
    QCOMPARE(m_ds->pendingCount(), 1);
    QVERIFY(m_ds->isRowFailed(3));
    QVERIFY(!m_ds->isRowFailed(4));
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE nazwa='poprawione'")), 1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE kod='d'")), 1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 4);

    // Corrected, the pending row goes in on the next apply.
    m_ds->setRecNo(3);
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("e"));
    // There is no post() before this; applyUpdates() posts the open edit itself.
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(m_ds->pendingCount(), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy")), 5);
}

void TestDataset::editedRowWrittenForAViewTellsARefusal_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // empty: the row is only moved to, not changed
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted") << "nazwa" << "Oleńka" << false;
    QTest::newRow("refused") << "kod" << "a" << true; // the UNIQUE column holds it already
    QTest::newRow("nothing edited") << "nazwa" << "" << false;
}

// An in-place editing grid leaving a row asks the dataset to write it; the
// dataset tells a refusal, with the engine's reason, and keeps the change.
void TestDataset::editedRowWrittenForAViewTellsARefusal()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    m_ds->open();
    // Row 1 is the one with kod b and nazwa Ola, which the final query looks for.
    m_ds->setRecNo(1);
    if (!value.isEmpty()) {
        m_ds->edit();
        m_ds->setFieldValue(column, value);
    }
    // The spy is attached after the edit, so it counts only what the write itself reports.
    QSignalSpy told(m_ds.get(), &Dataset::writeRefused);
    m_ds->writeEditedRow();
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(told.count(), refused ? 1 : 0);
    QCOMPARE(m_ds->pendingCount(), refused ? 1 : 0);
    if (refused) {
        // The signal carries the same reason that applyError() returns afterwards, so a view may
        // use either.
        const QString why = told.first().first().toString();
        QCOMPARE(why, m_ds->applyError());
        QVERIFY2(why.contains(QStringLiteral("odrzuciła")) && why.contains(QStringLiteral("UNIQUE")), qPrintable(why));
    }
    // The file keeps Ola when the write was refused or nothing was edited. In the refused case the
    // match on kod b also shows that the rejected code did not get in.
    const QString stored = value.isEmpty() || refused ? QStringLiteral("Ola") : value;
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE kod='b' AND nazwa='%1'").arg(stored)), 1);
}

// The widget layer shows a busy cursor from these: every busy() is followed by
// its idle(), an error included, and a call that reaches no file says neither.
void TestDataset::databaseCallsSayBusyThenIdle()
{
    QStringList said;
    // Both signals append to one list, so their order is checked and not only their number. The
    // dataset is the context object, so the connections end with it.
    const auto follow = [&said](Dataset &d) {
        connect(&d, &Dataset::busy, &d, [&said] { said << QStringLiteral("busy"); });
        connect(&d, &Dataset::idle, &d, [&said] { said << QStringLiteral("idle"); });
    };
    follow(*m_ds);
    m_ds->open();
    QCOMPARE(said, QStringList({"busy", "idle"}));
    said.clear();
    QCOMPARE(m_ds->applyUpdates(-1), 0); // nothing to write
    QVERIFY(said.isEmpty());
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Łucja"));
    // One edited row and one apply give a single pair, so the cursor would change once for the
    // whole call.
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(said, QStringList({"busy", "idle"}));
    said.clear();
    m_ds->reopen();
    QCOMPARE(said, QStringList({"busy", "idle"}));

    Dataset missing(QStringLiteral("adnic"), m_conn.get(), QStringLiteral("nie_ma"));
    follow(missing);
    said.clear();
    // The table does not exist, so open() throws, yet the idle signal must already have been sent
    // by then.
    QVERIFY_THROWS_EXCEPTION(DataError, missing.open());
    QCOMPARE(said, QStringList({"busy", "idle"}));
}

void TestDataset::datesRoundTripAsIsoText()
{
    m_ds->open();
    // The column is declared DATE and stored as the text 2015-01-05; the dataset hands it out as a
    // date, not a string.
    QCOMPARE(m_ds->fieldValue(QStringLiteral("od")), QVariant(QDate(2015, 1, 5)));
    QVERIFY(m_ds->fieldValue(QStringLiteral("do")).isValid());
    m_ds->last();
    QCOMPARE(m_ds->fieldValue(QStringLiteral("od")), QVariant(QStringLiteral("wkrótce"))); // unparsable: as stored
    QVERIFY(m_ds->fieldValue(QStringLiteral("do")).isNull());
    m_ds->edit();
    // A leap day, valid in 2016, is written as ISO text and comes back as the same date after a
    // reopen.
    m_ds->setFieldValue(QStringLiteral("do"), QDate(2016, 2, 29));
    m_ds->applyUpdates(-1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM urlopy WHERE \"do\"='2016-02-29'")), 1);
    m_ds->close();
    m_ds->open();
    m_ds->last();
    QCOMPARE(m_ds->fieldValue(QStringLiteral("DO")), QVariant(QDate(2016, 2, 29)));
}

void TestDataset::valuesAreBoundNotPasted()
{
    // Pasted into an SQL statement, the quote would end the string early and the rest would run as
    // a command. Three rows and the unchanged text after a reopen show that it was treated as a
    // value.
    const QString nasty = QStringLiteral("x'); DROP TABLE urlopy; --");
    m_ds->open();
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("nazwa"), nasty);
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    m_ds->close();
    m_ds->open();
    QCOMPARE(m_ds->recordCount(), 3);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("nazwa")).toString(), nasty);
}

void TestDataset::filterHidesRowsAndCounts()
{
    m_ds->open();
    // Only Łukasz contains ł once lowered, and only if lower() knows Polish letters. The row with
    // no nazwa does not match.
    m_ds->setFilterText(QStringLiteral("LOWER(nazwa) like '%ł%'"));
    QCOMPARE(m_ds->recordCount(), 3); // flag still off
    m_ds->setFiltered(true);
    QCOMPARE(m_ds->recordCount(), 1);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("a"));
    // With the flag on, a new text takes effect at once, with no need to switch the filter off and
    // on.
    m_ds->setFilterText(QStringLiteral("upper(nazwa) like 'O%'"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("b"));
    m_ds->setFiltered(false);
    QCOMPARE(m_ds->recordCount(), 3);
}

void TestDataset::filterMatchingNothingLeavesNoCurrentRow()
{
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("idprac=99"));
    m_ds->setFiltered(true);
    QCOMPARE(m_ds->recordCount(), 0);
    // Moving within an empty view is no error, and reading a field without a current row gives a
    // null value. A closed dataset throws in both cases.
    m_ds->first();
    QVERIFY(!m_ds->hasCurrentRow());
    QVERIFY(m_ds->fieldValue(QStringLiteral("nazwa")).isNull());
}

void TestDataset::badFilterLeavesDatasetUnchanged_data()
{
    // Each text fails for its own reason: an unknown operator, a quote left open, a column the
    // table lacks, and a second condition after the first.
    QTest::addColumn<QString>("text");
    QTest::newRow("garbage") << "nazwa ~ 'x'";
    QTest::newRow("unterminated") << "LOWER(nazwa) like '%x";
    QTest::newRow("unknown column") << "idpracownika=1";
    QTest::newRow("two conditions") << "idprac=1 and id=2";
}

void TestDataset::badFilterLeavesDatasetUnchanged()
{
    QFETCH(QString, text);
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("idprac=1"));
    m_ds->setFiltered(true);
    // Moves to the second of two matching rows, so a refused filter that reset the position would
    // be noticed.
    m_ds->next();
    // The text is refused when it is set, and the old filter stays in force with its rows and
    // position.
    QVERIFY_THROWS_EXCEPTION(DataError, m_ds->setFilterText(text));
    QCOMPARE(m_ds->filterText(), QStringLiteral("idprac=1"));
    QCOMPARE(m_ds->recordCount(), 2);
    QCOMPARE(m_ds->recNo(), 1);
}

void TestDataset::postedRowThatNoLongerMatchesLeavesView()
{
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("idprac=1"));
    m_ds->setFiltered(true);
    m_ds->insert(); // a new row is visible while it is being filled in
    QCOMPARE(m_ds->recordCount(), 3);
    // The value breaks the filter idprac=1, but the row is judged only when posted: the count is 3
    // while it is being filled in and 2 afterwards.
    m_ds->setFieldValue(QStringLiteral("idprac"), 5);
    m_ds->post();
    QCOMPARE(m_ds->recordCount(), 2);
    m_ds->first();
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("idprac"), 1);
    m_ds->post();
    QCOMPARE(m_ds->recordCount(), 2); // still matches: stays
    // With the filter off all 4 rows show, so the new row had been hidden and not lost.
    m_ds->setFiltered(false);
    QCOMPARE(m_ds->recordCount(), 4);
}

void TestDataset::forEachRowSeesPastTheFilterButNotDeletedRows()
{
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("idprac=1"));
    m_ds->setFiltered(true);
    m_ds->first();
    m_ds->deleteRow(); // "a", pending
    // The new row gets a kod but no idprac, so once posted it is outside the filter, as row b is.
    // Of the rows visited below, only c is in the view.
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("d"));
    m_ds->post();
    const int current = m_ds->recNo();
    QSignalSpy resets(m_ds.get(), &Dataset::rowsReset);

    // The callback receives a bare array of values in column order, so the index is looked up once
    // beforehand.
    const int kod = m_ds->fieldIndex(QStringLiteral("kod"));
    QStringList seen;
    m_ds->forEachRow([&](const QVariant *values) { seen << values[kod].toString(); });
    QCOMPARE(seen, (QStringList{"b", "c", "d"}));
    // The walk goes over the rows without moving the current one, and no reset is sent that would
    // make views reload.
    QCOMPARE(m_ds->recNo(), current);
    QCOMPARE(resets.count(), 0);
}

void TestDataset::filterFollowsWrittenChanges()
{
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("LOWER(nazwa) like '%zenon%'"));
    m_ds->setFiltered(true);
    // No name contains zenon yet; the edit and the insert below create the matches.
    QCOMPARE(m_ds->recordCount(), 0);
    m_ds->setFiltered(false);
    m_ds->last();
    m_ds->edit();
    // The capitals matter: the filter lowers the value first, so "ZENON Żak" matches as "zenon
    // żak".
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("ZENON Żak"));
    m_ds->post();
    m_ds->insert();
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("zenona"));
    m_ds->setFieldValue(QStringLiteral("kod"), QStringLiteral("d"));
    m_ds->post();
    m_ds->setFiltered(true); // pending values count before they are written
    QCOMPARE(m_ds->recordCount(), 2);
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(m_ds->recordCount(), 2); // and after, from what the file holds
    // With no closing percent sign the name has to end in żak: "zenon żak" does and "zenona" does
    // not.
    m_ds->setFilterText(QStringLiteral("LOWER(nazwa) like '%żak'"));
    QCOMPARE(m_ds->recordCount(), 1);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("c"));
    m_ds->first();
    m_ds->edit();
    // The row is edited out of its own filter, so after the write the view is empty. The next
    // filter finds it again under its new name, which shows that matching uses the current values.
    m_ds->setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Nowak"));
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(m_ds->recordCount(), 0);
    m_ds->setFilterText(QStringLiteral("upper(nazwa) like 'NOWAK'"));
    QCOMPARE(m_ds->recordCount(), 1);
}

void TestDataset::filterReadsDatesAndNumbersAsShown()
{
    // Adds a time to a stored date. The stored text now ends in 12:30, so a pattern ending in -09
    // can match only what the dataset shows, 2015-01-09.
    m_conn->exec(QStringLiteral("UPDATE urlopy SET \"do\"='2015-01-09 12:30' WHERE kod='a'"));
    m_ds->open();
    m_ds->setFiltered(true);
    m_ds->setFilterText(QStringLiteral("lower(do) like '%-09'")); // the date, not the stored time
    QCOMPARE(m_ds->recordCount(), 1);
    // A date column's text that is no date is matched as it is stored: wkrótce begins with wkr.
    m_ds->setFilterText(QStringLiteral("lower(od) like 'wkr%'"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("c"));
    // The number is turned into text for the comparison, and without a percent sign only 2 itself
    // matches.
    m_ds->setFilterText(QStringLiteral("lower(idprac) like '2'"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("kod")).toString(), QStringLiteral("b"));
    // The filter gives a number, but kod holds text: none of a, b and c equals it, and there is no
    // error.
    m_ds->setFilterText(QStringLiteral("kod=1"));
    QCOMPARE(m_ds->recordCount(), 0);
    // This goes to the file without passing through the dataset, which keeps its old rows until it
    // is reopened.
    m_conn->exec(QStringLiteral("UPDATE urlopy SET kod='17' WHERE kod='b'"));
    m_ds->close();
    m_ds->open();
    m_ds->setFilterText(QStringLiteral("kod=17")); // text compares as text
    QCOMPARE(m_ds->recordCount(), 1);
}

void TestDataset::counterSeedsEmptyTableOnce()
{
    m_conn->exec(QStringLiteral("CREATE TABLE id (id INTEGER)"));
    Dataset adid(QStringLiteral("adid"), m_conn.get(), QStringLiteral("id"));
    adid.open();
    // On an empty table seed() stores a 1 and writes it to the file itself; no applyUpdates() is
    // needed here.
    idcounter::seed(adid);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM id")), 1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT id FROM id")), 1);
    QCOMPARE(idcounter::take(adid), 1);
    // The table now has a row, so the second call must leave it alone; otherwise the count would
    // be 2.
    idcounter::seed(adid);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM id")), 1);
}

void TestDataset::counterAdvanceWritesFileAndNextTakeReadsIt()
{
    m_conn->exec(QStringLiteral("CREATE TABLE id (id INTEGER); INSERT INTO id VALUES (7)"));
    Dataset adid(QStringLiteral("adid"), m_conn.get(), QStringLiteral("id"));
    adid.open();
    QCOMPARE(idcounter::take(adid), 7);
    QCOMPARE(idcounter::take(adid), 7); // taking does not advance
    // The new value, 8, is in the file as soon as advance() returns, and the dataset stays open
    // for the next take().
    idcounter::advance(adid);
    QCOMPARE(fileScalar(QStringLiteral("SELECT id FROM id")), 8);
    QVERIFY(adid.isOpen());
    QCOMPARE(idcounter::take(adid), 8);
}

void TestDataset::dataModuleOpensEveryDatasetOnFreshFiles()
{
    Tfdb fdb;
    // Only the files are opened at this point, so the spy can be attached before the datasets
    // open.
    TempFdb::openFiles(fdb, m_dir->path());
    QSignalSpy opened(&fdb.adurlopy, &Dataset::opened);
    fdb.openDatasets();
    QCOMPARE(opened.count(), 1);
    // The names are collected in the order of the list below and compared as one string, so a
    // dataset with a wrong or missing object name fails as well as one that did not open.
    QStringList names;
    for (Dataset *d : {&fdb.addok, &fdb.addekl, &fdb.adid, &fdb.adprac, &fdb.adspoz, &fdb.adl4, &fdb.adurlopy,
                       &fdb.adakta, &fdb.adzatr, &fdb.adkontr, &fdb.adauta, &fdb.adac, &fdb.adoc, &fdb.adnw,
                       &fdb.adwin}) {
        QVERIFY2(d->isOpen(), qPrintable(d->objectName()));
        names << d->objectName();
    }
    QCOMPARE(names.join(QLatin1Char(' ')),
             QStringLiteral("addok addekl adid adprac adspoz adl4 adurlopy adakta adzatr adkontr adauta adac adoc adnw adwin"));
    QCOMPARE(fdb.adid.connection(), &fdb.adConnection2);
    // This data source is left without a dataset, unlike Dataurlopy below, which is tied to its
    // own.
    QVERIFY(fdb.Dataid.dataset() == nullptr);
    QCOMPARE(fdb.Dataurlopy.dataset(), &fdb.adurlopy);
    QCOMPARE(fdb.Dataurlopy.objectName(), QStringLiteral("Dataurlopy"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("tarkel.db"))));
    QCOMPARE(fdb.aDConnection4.params().first(), QStringLiteral("DriverID=sqlite"));
    // openDatasets() does not seed the counter in this sequence, so it is done here, as
    // TempFdb::open() does; a fresh file then hands out 1.
    idcounter::seed(fdb.adid);
    QCOMPARE(idcounter::take(fdb.adid), 1);
    // Register tables take the program's reserved-word columns.
    fdb.adurlopy.insert();
    fdb.adurlopy.setFieldValue(QStringLiteral("do"), QDate(2015, 5, 1));
    fdb.adurlopy.setFieldValue(QStringLiteral("od"), QDate(2015, 4, 20));
    QCOMPARE(fdb.adurlopy.applyUpdates(-1), 0);
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDataset)
#include "test_dataset.moc"
