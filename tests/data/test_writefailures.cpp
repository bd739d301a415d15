// Writes the engine refuses or cannot finish: locks, a full disk, read-only
// files, a column that hides the row address, and the key counter.
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/idcounter.h"
#include "tests/common/foreignlock.h"
#include "tests/common/readonlyvfs.h"

#include <QtTest>
#include <chrono>
#include <future>
#include <limits>
#include <thread>

// Every case gets its own t.db in its own temporary directory. m_conn is the connection under
// test. Where a check must see what reached the file, it reads through a second connection, which
// cannot see work that m_conn has not committed.
class TestWriteFailures : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed before it, because members go in reverse order
    // and the database must close before its directory is removed.
    std::unique_ptr<Connection> m_conn;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // The parameters must be complete before open(). The name is resolved inside m_dir, so init()
    // has to have created the directory first.
    std::unique_ptr<Connection> connect(const QString &file)
    {
        auto c = std::make_unique<Connection>(file);
        c->params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path(file);
        c->open();
        return c;
    }
    // Opens a fresh connection for each call, so the number comes from the committed file and not
    // from m_conn's own view of it.
    qint64 count(const QString &sql)
    {
        auto probe = connect(QStringLiteral("t.db"));
        return probe->scalar(sql).toLongLong();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_conn = connect(QStringLiteral("t.db"));
        m_conn->exec(QStringLiteral("CREATE TABLE prac (id INTEGER, nazwa TEXT);"
                                    "INSERT INTO prac VALUES (1, 'Nowak'), (2, 'Kowal'), (3, 'Wójcik')"));
    }
    void cleanup()
    {
        // The connection closes first, since some platforms will not delete a file that is still
        // open.
        m_conn.reset();
        m_dir.reset();
    }

    void columnNamedLikeTheRowAddressDoesNotWidenAnEdit_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("rowid") << "rowid";
        QTest::newRow("ROWID") << "ROWID";
        // This value closes the quote opened by the CREATE statement and adds a second column: the
        // table gets "rowid" INTEGER, "_rowid_" INTEGER, which hides two of SQLite's names for the
        // row address at once.
        QTest::newRow("rowid and _rowid_") << "rowid\" INTEGER, \"_rowid_";
    }
    void columnNamedLikeTheRowAddressDoesNotWidenAnEdit()
    {
        QFETCH(QString, column);
        // All three rows get 7 in the hiding column, so an update that found its row by that name
        // would change every row. section() keeps the text before the first quote, which turns the
        // two-column value back into plain rowid.
        m_conn->exec(QStringLiteral("CREATE TABLE t (\"%1\" INTEGER, nazwa TEXT);").arg(column) +
                     QStringLiteral("INSERT INTO t (nazwa) VALUES ('a'), ('b'), ('c');"
                                    "UPDATE t SET \"%1\" = 7").arg(column.section(QLatin1Char('"'), 0, 0)));
        Dataset ds(QStringLiteral("adt"), m_conn.get(), QStringLiteral("t"));
        ds.open();
        // Record numbers start at 0, so this is the row holding 'b'.
        ds.setRecNo(1);
        ds.edit();
        ds.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("B"));
        QCOMPARE(ds.applyUpdates(-1), 0);
        auto probe = connect(QStringLiteral("t.db"));
        QCOMPARE(probe->scalar(QStringLiteral("SELECT group_concat(nazwa, ',') FROM t")).toString(),
                 QStringLiteral("a,B,c"));

        // Only 'c' may go. A delete that matched on the shared 7 would empty the table.
        ds.setRecNo(2);
        ds.deleteRow();
        QCOMPARE(ds.applyUpdates(-1), 0);
        QCOMPARE(probe->scalar(QStringLiteral("SELECT group_concat(nazwa, ',') FROM t")).toString(),
                 QStringLiteral("a,B"));
    }

    void fullDiskKeepsEveryChangePendingAndSaysWhy()
    {
        Dataset ds(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        ds.open();
        // The file may not grow: fill its last page, then every new row needs one more.
        const qint64 pages = m_conn->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        // With the limit equal to the present size, SQLite reports a full database as soon as a
        // statement needs a new page. The limit belongs to this connection, so it must be set on
        // m_conn, the one the dataset writes through.
        m_conn->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        m_conn->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        try {
            for (int i = 0; i < 1000; ++i)
                m_conn->exec(QStringLiteral("INSERT INTO prac VALUES (0, 'x')"));
        } catch (const DataError &) {
        }
        // Counted after the filling, because the number of rows that fit in the last page is not
        // known beforehand.
        const qint64 before = count(QStringLiteral("SELECT count(*) FROM prac"));

        // The dataset was opened before the filling, so its current row is still Nowak. The edit
        // and the insert that follows count as two pending changes.
        ds.edit();
        ds.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Nowak-Zielińska"));
        ds.insert();
        ds.setFieldValue(QStringLiteral("id"), 4);
        ds.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Zielińska Małgorzata Anna"));
        int failed = -1;
        try {
            failed = ds.applyUpdates(-1);
        } catch (const DataError &e) {
            QFAIL(qPrintable(QStringLiteral("apply threw: ") + e.message()));
        }
        QCOMPARE(failed, 2);
        QVERIFY2(ds.applyError().contains(QStringLiteral("brak miejsca na dysku")), qPrintable(ds.applyError()));
        // On a full disk SQLite may roll back the whole transaction by itself, and a later
        // rollback to a savepoint then fails with its own error. That second error must not
        // replace the real cause.
        QVERIFY(!ds.applyError().contains(QStringLiteral("savepoint")));
        QCOMPARE(ds.pendingCount(), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM prac")), before);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM prac WHERE nazwa LIKE 'Nowak-%'")), 0);

        // Room again: the same changes go in whole.
        m_conn->exec(QStringLiteral("PRAGMA max_page_count = 100000"));
        QCOMPARE(ds.applyUpdates(-1), 0);
        QVERIFY(ds.applyError().isEmpty());
        // Two rows match: the inserted one with id 4 and the edited Nowak.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM prac WHERE id=4 OR nazwa LIKE 'Nowak-%'")), 2);
    }

    void refusedChangeSaysWhy()
    {
        // RAISE(ABORT) undoes the statement and hands its text to the caller as the error message,
        // which the dataset has to pass on.
        m_conn->exec(QStringLiteral("CREATE TRIGGER no_more BEFORE INSERT ON prac BEGIN "
                                    "SELECT RAISE(ABORT, 'limit pracowników'); END"));
        Dataset ds(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        ds.open();
        ds.insert();
        ds.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Nowy"));
        QCOMPARE(ds.applyUpdates(-1), 1);
        QVERIFY2(ds.applyError().contains(QStringLiteral("limit pracowników")), qPrintable(ds.applyError()));
        QVERIFY(ds.applyError().contains(QStringLiteral("odrzuciła")));
    }

    void shortForeignLockIsWaitedOut()
    {
        Dataset ds(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        ds.open();
        // Holds the main thread until the other one has its lock. Without it the update could
        // finish before the lock exists and the case would prove nothing.
        std::promise<void> holding;
        std::thread other([&, file = path(QStringLiteral("t.db"))] {
            ForeignLock lock(file);
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        });
        holding.get_future().wait();
        ds.edit();
        ds.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("Po blokadzie"));
        const int failed = ds.applyUpdates(-1);
        // Joined before any check, because a failing QCOMPARE returns from the function, and
        // destroying a thread that is still joinable ends the program.
        other.join();
        QCOMPARE(failed, 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM prac WHERE nazwa='Po blokadzie'")), 1);
    }

    void reopenThatCannotReadKeepsTheRows()
    {
        Dataset ds(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        ds.open();
        ds.setRecNo(2);
        // Keeps the wait for the lock short, as this reopen is meant to fail.
        m_conn->setBusyTimeout(50);
        {
            // The inner block limits the lock's life. It must be released before the INSERT below
            // can write.
            ForeignLock lock(path(QStringLiteral("t.db")));
            QVERIFY(lock.locked());
            QVERIFY_THROWS_EXCEPTION(DataError, ds.reopen());
            QVERIFY(ds.isOpen());
            QCOMPARE(ds.recordCount(), 3);
            // Record 2 is still current with its value, so the failed reopen lost neither the rows
            // nor the position.
            QCOMPARE(ds.fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("Wójcik"));
        }
        m_conn->exec(QStringLiteral("INSERT INTO prac VALUES (4, 'Nowy')"));
        ds.reopen();
        QCOMPARE(ds.recordCount(), 4);
        // A reopen that succeeds starts again at the first row, although record 2 was current
        // before.
        QCOMPARE(ds.recNo(), 0);
    }

    void readOnlyFileRefusesEditing()
    {
        // The file is closed and opened again so that the new connection meets it as read-only
        // from the start.
        m_conn.reset();
        ReadOnlyFiles readOnly({QStringLiteral("t.db")});
        m_conn = connect(QStringLiteral("t.db"));
        QVERIFY(m_conn->isReadOnly());
        Dataset ds(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        for (auto operation : {&Dataset::insert, &Dataset::edit, &Dataset::deleteRow}) {
            try {
                (ds.*operation)();
                // QFAIL leaves the function and raises no DataError, so the handler below cannot
                // swallow it.
                QFAIL("an edit was allowed on a read-only file");
            } catch (const DataError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("tylko do odczytu")), qPrintable(e.message()));
            }
        }
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.recordCount(), 3);
    }

    void counterThatIsNotAPositiveIntegerIsAnError_data()
    {
        // The values are pasted into the INSERT as SQL, which is why the text one carries its own
        // quotes. An INTEGER column in SQLite still keeps 'siedem' as text and 2.5 as a real
        // number.
        QTest::addColumn<QString>("value");
        QTest::newRow("text") << "'siedem'";
        QTest::newRow("null") << "NULL";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-4";
        QTest::newRow("fraction") << "2.5";
    }
    void counterThatIsNotAPositiveIntegerIsAnError()
    {
        QFETCH(QString, value);
        m_conn->exec(QStringLiteral("CREATE TABLE id (id INTEGER); INSERT INTO id VALUES (%1)").arg(value));
        Dataset adid(QStringLiteral("adid"), m_conn.get(), QStringLiteral("id"));
        adid.open();
        // quote() shows the type as well as the value, so a counter rewritten from text or NULL to
        // a number would be noticed.
        const QString stored = m_conn->scalar(QStringLiteral("SELECT quote(id) FROM id")).toString();
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // The first pass reads the counter and the second raises it. The cast to void lets
                // both calls stand in one conditional expression.
                attempt == 0 ? void(idcounter::take(adid)) : idcounter::advance(adid);
                QFAIL("the counter's value was used");
            } catch (const DataError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("Licznik identyfikatorów")), qPrintable(e.message()));
            }
        }
        QCOMPARE(m_conn->scalar(QStringLiteral("SELECT quote(id) FROM id")).toString(), stored);
    }

    void counterKeysAreSixtyFourBit()
    {
        m_conn->exec(QStringLiteral("CREATE TABLE id (id INTEGER); INSERT INTO id VALUES (2147483647)"));
        Dataset adid(QStringLiteral("adid"), m_conn.get(), QStringLiteral("id"));
        adid.open();
        // take() leaves the stored number alone and advance() raises it, here from the largest
        // 32-bit value to 2147483648.
        QCOMPARE(idcounter::take(adid), qint64(2147483647));
        idcounter::advance(adid);
        QCOMPARE(m_conn->scalar(QStringLiteral("SELECT id FROM id")).toLongLong(), qint64(2147483648));
        QCOMPARE(idcounter::take(adid), qint64(2147483648));

        m_conn->exec(QStringLiteral("UPDATE id SET id = 9223372036854775807"));
        // The UPDATE went past the dataset, so it has to read the row again.
        adid.reopen();
        // One more than the largest 64-bit value would overflow, so advance() throws and the
        // stored number stays.
        QVERIFY_THROWS_EXCEPTION(DataError, idcounter::advance(adid));
        QCOMPARE(m_conn->scalar(QStringLiteral("SELECT id FROM id")).toLongLong(),
                 std::numeric_limits<qint64>::max());
    }

    void counterBehindTheStoredRowsSkipsTheirKeys()
    {
        m_conn->exec(QStringLiteral("CREATE TABLE id (id INTEGER); INSERT INTO id VALUES (2)"));
        Dataset adid(QStringLiteral("adid"), m_conn.get(), QStringLiteral("id"));
        Dataset adprac(QStringLiteral("adprac"), m_conn.get(), QStringLiteral("prac"));
        adid.open();
        adprac.open();
        // The counter says 2, but prac already holds 1, 2 and 3, so the first free key is 4.
        QCOMPARE(idcounter::take(adid, {&adprac}), qint64(4));
        m_conn->exec(QStringLiteral("UPDATE id SET id = 9"));
        adid.reopen();
        // 9 is beyond the highest stored key, 3, and is used as it stands.
        QCOMPARE(idcounter::take(adid, {&adprac}), qint64(9));
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "test_writefailures.moc"
