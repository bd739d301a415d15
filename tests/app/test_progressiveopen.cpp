// A large catalogue opened progressively: the window shows its first rows at
// once, the rest arrives on later turns of the event loop, and whatever needs
// the rest reads it first.
#include "app/application.h"
#include "app/forms.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "dataviews/dbgrid.h"
#include "dataviews/gridexport.h"
#include "data/tfdb.h"
#include "documents/documentfilter.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

// Builds one SQLite table of kRows rows, then opens copies of it progressively and checks what is
// visible while part of it is still unread. Two paths finish a read: turns of the event loop,
// which the tests drive with QTRY waits, and an operation that needs the missing rows and fetches
// them before it returns. Results of the second path are compared with a fully opened copy. Other
// tests close the dataset or damage the file midway. kRows must stay large enough for the first
// read to leave a rest, or the isReading() checks fail.
constexpr int kRows = 300000;

// Short rows in one transaction; every seventh in "Przetargi".
void fillCatalogue(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The BEGIN stays open until the COMMIT below; without it each insert would be a transaction
    // of its own and the fill far slower.
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS dokumenty (nazwa TEXT, patch TEXT); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray name = "dok_" + QByteArray::number(i) + ".pdf";
        // Rows 0, 7, 14 and so on up to 299999 fall in "Przetargi", 42858 in all, the very last
        // row among them. Others go by i % 50: row 51 gets "Kat1\".
        const QByteArray folder = i % 7 == 0 ? QByteArray("Przetargi\\") : "Kat" + QByteArray::number(i % 50) + '\\';
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the statement keeps its bindings
        // after these arrays die at the end of the pass.
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, folder.constData(), int(folder.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What another program meets: a write that must not wait for a lock.
int writeFromOutside(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // With no busy timeout a locked file gives SQLITE_BUSY at once instead of waiting.
    sqlite3_busy_timeout(db, 0);
    // The result of the insert is what the caller gets, not that of the close. On success the
    // table holds kRows + 1 rows, with patch NULL in the new one.
    const int rc = sqlite3_exec(db, "INSERT INTO dokumenty (nazwa) VALUES ('z zewnątrz.pdf')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Overwrites the second half of the file, where rows not yet read live.
void damageSecondHalf(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The first half stays intact, and with it the file header and the schema on the first page;
    // the file keeps its size.
    const qint64 half = f.size() / 2;
    QVERIFY(f.seek(half));
    f.write(QByteArray(int(f.size() - half), '\x55'));
}

// Hands the path back so that a caller can copy, open and keep the path in one expression.
QString openConnection(Connection &c, const QString &path)
{
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path;
    c.open();
    return path;
}

// Position and name together, "3:dok_3.pdf" for the fourth row, so a comparison catches a wrong
// row number as well as a wrong record.
QString row(const Dataset &d)
{
    return QStringLiteral("%1:%2").arg(d.recNo()).arg(d.fieldValue(QStringLiteral("nazwa")).toString());
}

// A shown grid over the catalogue in `path`, its dataset not yet open.
struct GridOnCatalogue
{
    explicit GridOnCatalogue(const QString &path)
    {
        openConnection(connection, path);
        grid.resize(400, 300);
        grid.show();
    }
    // The order of these members matters: each one takes a pointer to the one before it, and
    // destruction runs the other way, grid first.
    Connection connection;
    Dataset dataset{QStringLiteral("addok"), &connection, QStringLiteral("dokumenty")};
    DataSource source{QStringLiteral("Datadok"), &dataset};
    DBGrid grid{&source, {{QStringLiteral("nazwa"), QString()}}};
};

// An operation and what it shows; `readSoFar` is the rows the progressive
// dataset had read when the operation started.
using Operation = std::function<QString(Dataset &, int readSoFar)>;

// Built once, on first use. The keys double as test row names; a name not in the map would yield
// an empty function, which throws when called.
const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> all{
        {QStringLiteral("record count"), [](Dataset &d, int) { return QString::number(d.recordCount()); }},
        {QStringLiteral("category filter"),
         [](Dataset &d, int) {
             // The matching rows are spread over the whole table, so filtering just the rows
             // already read would give too low a count and an earlier last row.
             documentfilter::apply(d, documentfilter::byCategory(QStringLiteral("Przetargi")));
             d.last();
             return QStringLiteral("%1 %2").arg(d.recordCount()).arg(row(d));
         }},
        {QStringLiteral("phrase search"),
         [](Dataset &d, int) {
             // Eleven names contain this text: dok_29999.pdf and dok_299990.pdf to dok_299999.pdf.
             // Ten of them are the last rows of the table.
             documentfilter::apply(d, documentfilter::byPhrase(QStringLiteral("dok_29999")));
             d.last();
             return QStringLiteral("%1 %2").arg(d.recordCount()).arg(row(d));
         }},
        {QStringLiteral("last"), [](Dataset &d, int) { d.last(); return row(d); }},
        {QStringLiteral("move past the rows read"),
         [](Dataset &d, int) { d.setRecNo(kRows - 2); return row(d); }},
        {QStringLiteral("next past the rows read"),
         [](Dataset &d, int readSoFar) {
             // Stands on the last row already read, so that next() has to cross into the unread
             // part: with 1000 rows read it goes from 999 to 1000.
             d.setRecNo(readSoFar - 1);
             d.next();
             return row(d);
         }},
        {QStringLiteral("every row"),
         [](Dataset &d, int) {
             int rows = 0;
             QString last;
             d.forEachRow({0}, [&](const QVariant *values) {
                 // The count and the last value together show both a read that stopped short and
                 // one that ended on the wrong row.
                 ++rows;
                 last = values[0].toString();
             });
             return QStringLiteral("%1 %2").arg(rows).arg(last);
         }},
        {QStringLiteral("export"),
         [](Dataset &d, int) {
             DataSource source(QStringLiteral("Datadok"), &d);
             DBGrid grid(&source, {{QStringLiteral("nazwa"), QString()}});
             const QByteArray csv = GridExport::csv(&grid);
             // Compares the number of lines and the last 40 bytes, which is enough to notice
             // missing rows at the end.
             return QStringLiteral("%1 %2").arg(csv.count('\n')).arg(QString::fromUtf8(csv.right(40)));
         }},
        {QStringLiteral("insert and apply"),
         [](Dataset &d, int) {
             d.insert();
             d.setFieldValue(QStringLiteral("nazwa"), QStringLiteral("nowy dokument.pdf"));
             const int failed = d.applyUpdates();
             // Taken before last() moves off the inserted row. Both texts then go into one arg()
             // call, so a percent sign in the first is not taken for a place marker.
             const QString inserted = row(d);
             d.last();
             return QStringLiteral("%1 %2 %3 %4").arg(failed).arg(d.recordCount()).arg(inserted, row(d));
         }},
    };
    return all;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots, and a slot ending in _data supplies the
// rows for the test of the same name.
class TestProgressiveOpen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_catalogue; // kept unchanged; each test works on a copy
    RecordingDesktop m_desktop;

    QString copyOfCatalogue(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy never overwrites, and the same name comes back for each data row, so the
        // previous copy has to go first.
        QFile::remove(path);
        if (!QFile::copy(m_catalogue, path))
            qFatal("cannot copy the catalogue");
        return path;
    }

    // The program started on a directory whose main database is the catalogue.
    std::unique_ptr<Forms> startProgram(QTemporaryDir &appDir)
    {
        // The database must be in place before createForms() runs. Callers declare appDir ahead of
        // the forms, so the directory outlives the program using it.
        QFile::copy(m_catalogue, appDir.filePath(QStringLiteral("dedoradiz.db")));
        QDir::setCurrent(appDir.path());
        return createForms(m_desktop, appDir.path(), QStringLiteral("SELDAR 2015 - DEDORADIZ"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_catalogue = m_dir.filePath(QStringLiteral("katalog.db"));
        fillCatalogue(m_catalogue);
    }

    void firstPaintShowsRowsWhileReading()
    {
        QTemporaryDir appDir;
        auto forms = startProgram(appDir);
        auto *grid = testutil::child<DBGrid>(forms->gl, QStringLiteral("DBGrid2"));
        // -1 means no paint yet; 0 would be a paint without rows, which is the failure checked for
        // below.
        int rowsAtPaint = -1;
        bool readingAtPaint = false;
        const Dataset &addok = forms->fdb->addok;
        class PaintWatch : public QObject
        {
        public:
            std::function<void()> seen;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // The exchange empties `seen` before calling it, so only the first paint is
                // recorded. Returning false lets the paint go on to the grid.
                if (e->type() == QEvent::Paint && seen)
                    std::exchange(seen, nullptr)();
                return false;
            }
        } watch;
        // Both values are taken inside the paint event, because the read may have moved on by the
        // time the waiting test looks.
        watch.seen = [&] {
            rowsAtPaint = grid->model()->rowCount();
            readingAtPaint = addok.isReading();
        };
        // A scroll area paints on its viewport, so the filter goes there, and before show() so as
        // not to miss the first paint.
        grid->viewport()->installEventFilter(&watch);
        forms->gl->show();
        QTRY_VERIFY(rowsAtPaint >= 0);
        QVERIFY2(rowsAtPaint > 0, "the grid painted without rows");
        QVERIFY(readingAtPaint);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("dok_0.pdf"));

        QTRY_VERIFY_WITH_TIMEOUT(!addok.isReading(), 20000);
        QCOMPARE(grid->model()->rowCount(), kRows);
        QCOMPARE(addok.recordCount(), kRows);
    }

    void operationMidReadSeesEveryRow_data()
    {
        QTest::addColumn<QString>("operation");
        for (const QString &name : operations().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    // The same operation on a progressive open, still reading, and on a full open.
    void operationMidReadSeesEveryRow()
    {
        QFETCH(QString, operation);
        Connection partC, fullC;
        openConnection(partC, copyOfCatalogue(QStringLiteral("part.db")));
        openConnection(fullC, copyOfCatalogue(QStringLiteral("full.db")));
        Dataset part(QStringLiteral("addok"), &partC, QStringLiteral("dokumenty"));
        Dataset full(QStringLiteral("addok"), &fullC, QStringLiteral("dokumenty"));
        part.openProgressively();
        full.open();
        // Without a rest still to read, the comparison below would prove nothing.
        QVERIFY(part.isReading());
        const int readSoFar = part.recordCountSoFar();
        QVERIFY(readSoFar > 0 && readSoFar < kRows);
        QVERIFY(!full.isReading());

        const QString fromPart = operations()[operation](part, readSoFar);
        // The test itself does not turn the event loop in between, so the rest must have come in
        // during the operation.
        QVERIFY(!part.isReading());
        QCOMPARE(fromPart, operations()[operation](full, readSoFar));
    }

    // Rows arrive at the end of the view: no reset, the current row and the
    // selection stay where the user put them.
    void readingCompletesByItself()
    {
        GridOnCatalogue g(copyOfCatalogue(QStringLiteral("grow.db")));
        Dataset &d = g.dataset;
        DBGrid &grid = g.grid;
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);

        d.openProgressively();
        // Resets made by the opening itself do not count, only those that come while rows are
        // being added.
        resets.clear();
        const int first = grid.model()->rowCount();
        // Row 3 must already be read, so that moving there does not itself fetch the rest.
        QVERIFY(first > 3 && first < kRows);
        d.setRecNo(3);

        QTRY_VERIFY_WITH_TIMEOUT(!d.isReading(), 20000);
        QCOMPARE(resets.count(), 0);
        QVERIFY(inserted.count() > 0);
        // Arguments 1 and 2 of rowsInserted are the first and last new row: with 1000 rows at the
        // opening, the first signal starts at 1000 and the last one ends at 299999.
        QCOMPARE(inserted.first().at(1).toInt(), first);
        QCOMPARE(inserted.last().at(2).toInt(), kRows - 1);
        QCOMPARE(grid.model()->rowCount(), kRows);
        QCOMPARE(d.recNo(), 3);
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 3);
        QCOMPARE(grid.model()->index(kRows - 1, 0).data().toString(), QStringLiteral("dok_%1.pdf").arg(kRows - 1));
    }

    void scrollingToTheEndReadsTheRest_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("scroll bar") << false;
        QTest::newRow("Ctrl+End") << true;
    }

    // The user asks for the end of the list: it is the end of the table.
    void scrollingToTheEndReadsTheRest()
    {
        QFETCH(bool, byKeyboard);
        GridOnCatalogue g(copyOfCatalogue(QStringLiteral("scroll.db")));
        Dataset &d = g.dataset;
        DBGrid &grid = g.grid;
        d.openProgressively();
        QVERIFY(d.isReading());

        if (byKeyboard) {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
            // Only the key moves the current row; the scroll bar branch leaves it alone and makes
            // no such check.
            QCOMPARE(d.recNo(), kRows - 1);
        } else {
            grid.scrollToBottom();
        }
        // Checked without waiting: the rest has to be read by the time the key press or the scroll
        // returns.
        QVERIFY(!d.isReading());
        QCOMPARE(grid.model()->rowCount(), kRows);
        grid.scrollToBottom();
        // rowAt() gives -1 where there is no row, so an empty strip at the bottom fails here too.
        QVERIFY(grid.rowAt(grid.viewport()->height() - 1) >= kRows - 20);
    }

    void closingMidReadStopsReading_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("the dataset") << false;
        QTest::newRow("the window") << true;
    }

    // Nothing arrives after the close, and the file is left for other programs.
    void closingMidReadStopsReading()
    {
        QFETCH(bool, closeWindow);
        QTemporaryDir appDir;
        auto forms = startProgram(appDir);
        forms->gl->show();
        Dataset &addok = forms->fdb->addok;
        auto *grid = testutil::child<DBGrid>(forms->gl, QStringLiteral("DBGrid2"));
        QVERIFY(addok.isReading());

        QSignalSpy appended(&addok, &Dataset::rowsAppended);
        if (closeWindow) {
            forms->gl->close();
            // The dataset and the grid were reached through the forms, so this branch does not
            // touch them again.
            forms.reset();
        } else {
            addok.close();
            QVERIFY(!addok.isReading());
            // Turns the event loop long enough for a read still queued to show itself.
            QTest::qWait(100);
            QCOMPARE(appended.count(), 0);
            QCOMPARE(grid->model()->rowCount(), 0);
        }
        // The outside write does not wait, so a lock still held on the file would turn up here as
        // SQLITE_BUSY.
        QCOMPARE(writeFromOutside(appDir.filePath(QStringLiteral("dedoradiz.db"))), SQLITE_OK);
        if (!closeWindow) {
            addok.open();
            // The catalogue plus the row just written from outside, so the reopened dataset reads
            // the file afresh.
            QCOMPARE(addok.recordCount(), kRows + 1);
        }
    }

    void failedReadReachesTheUser_data()
    {
        QTest::addColumn<bool>("onItsOwn");
        QTest::newRow("read on later turns") << true;
        QTest::newRow("read for an operation") << false;
    }

    // A rest that cannot be read fails as a full open would: the error the user
    // reads, and the dataset closed.
    void failedReadReachesTheUser()
    {
        QFETCH(bool, onItsOwn);
        const auto *app = static_cast<Application *>(QCoreApplication::instance());
        // The counter belongs to the application and spans the tests, so only its change during
        // this one is compared.
        const int uncaught = app->uncaughtErrors();
        Connection c;
        const QString path = openConnection(c, copyOfCatalogue(QStringLiteral("damaged.db")));
        Dataset d(QStringLiteral("addok"), &c, QStringLiteral("dokumenty"));
        // A read on a later turn has no caller: the grid showing the rows reports it.
        DataSource source(QStringLiteral("Datadok"), &d);
        DBGrid grid(&source, {{QStringLiteral("nazwa"), {}}});
        d.openProgressively();
        QVERIFY(d.isReading());
        // Done after the opening, so the first rows are read from an intact file and the failure
        // falls on the rest.
        damageSecondHalf(path);

        QString shown;
        if (onItsOwn) {
            // Set up before the event loop turns, since the message box appears during the wait;
            // `shown` stays empty until then.
            testutil::acceptNextMessageBox(&shown);
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        } else {
            try {
                // Here the read has a caller, so the error arrives as an exception.
                d.recordCount();
            } catch (const DataError &e) {
                shown = e.message();
            }
        }
        QVERIFY2(shown.startsWith(QStringLiteral("Nie można odczytać zbioru danych addok: ")), qPrintable(shown));
        QVERIFY(!d.isOpen());
        QVERIFY(!d.isReading());
        // Reported where it happened, not by unwinding through Qt's event dispatch.
        QCOMPARE(app->uncaughtErrors(), uncaught);
    }
};

// Creates the program's own Application, which failedReadReachesTheUser() relies on when it casts
// the instance.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    // One test closes the main window; that must not quit the application for those that follow.
    app.setQuitOnLastWindowClosed(false);
    TestProgressiveOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_progressiveopen.moc"
