// Start-up with a waiting "deklaracje.db.NEW" that cannot be installed: the
// user is told, and the program comes up whole on the old declarations.
#include "app/application.h"
#include "app/forms.h"
#include "data/tfdb.h"
#include "documents/catalogpage.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QFile>
#include <QTreeView>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Runs every statement in the string on the database at path, creating the file if it is missing.
// The result code is compared only after the close, so a failing statement does not leave the
// handle open. A failed QCOMPARE returns from this helper alone; the calling test runs on.
void sql(const QString &path, const char *statement)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

} // namespace

class TestStartupReplacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;
    QString m_declarations;

    // Starts the program; returns the text of the one box start-up raised.
    std::unique_ptr<Forms> start(QString *shown, int waitMs = 5000)
    {
        // Set up before createForms and show, so that a box raised in either is met. Its text can
        // arrive after this method has returned, which is why callers wait for it with
        // QTRY_VERIFY.
        testutil::acceptNextMessageBox(shown, waitMs);
        auto forms = createForms(m_desktop, m_dir->path(), QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        forms->gl->show();
        return forms;
    }

    // Every remaining start-up step ran: all files, datasets, counter and tree.
    void verifyStartedWhole(Tfdb &fdb, CatalogPage &catalogue)
    {
        for (const char *file : {"dedoradiz.db", "tarkel.db", "deklaracje.db", "auta.db"})
            QVERIFY2(QFile::exists(m_dir->filePath(QLatin1String(file))), file);
        for (Dataset *d : {&fdb.addok, &fdb.addekl, &fdb.adprac, &fdb.adid, &fdb.adauta, &fdb.adac, &fdb.adoc,
                           &fdb.adnw, &fdb.adwin, &fdb.adspoz, &fdb.adkontr, &fdb.adzatr, &fdb.adakta, &fdb.adl4,
                           &fdb.adurlopy})
            QVERIFY2(d->isOpen(), qPrintable(d->objectName()));
        // These counts need start-up to have run to its end. The tree has one top-level row
        // because in tree2.txt only "Przetargi" is unindented.
        QCOMPARE(fdb.adid.recordCount(), 1);
        QCOMPARE(catalogue.TreeView2->model()->rowCount(), 1);
        // Tells the old file from a replacement: the waiting database in the second test would
        // give "new.pdf" here.
        QCOMPARE(fdb.addekl.fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("old.pdf"));
    }

private slots:
    // Qt Test calls this before each test function and each data row, so every run gets its own
    // folder with the old declarations and a tree file.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        QFile tree(m_dir->filePath(QStringLiteral("tree2.txt")));
        QVERIFY(tree.open(QIODevice::WriteOnly));
        tree.write("Przetargi\n\tOgłoszenia\n");
        tree.close();
        m_declarations = m_dir->filePath(QStringLiteral("deklaracje.db"));
        sql(m_declarations, "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('old.pdf', 'PIT\\')");
    }

    void rejectedReplacementIsSetAsideAndStartUpCarriesOn_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::newRow("damaged") << QByteArray();
        // A sound SQLite file that answers a SELECT on dokumenty but has a view where a table
        // belongs, so opening and reading it is not enough to expose it.
        QTest::newRow("catalogue is a view") << QByteArray("CREATE TABLE t (nazwa TEXT, patch TEXT); "
                                                          "CREATE VIEW dokumenty AS SELECT * FROM t");
    }
    void rejectedReplacementIsSetAsideAndStartUpCarriesOn()
    {
        QFETCH(QByteArray, schema);
        const QString waiting = m_declarations + QStringLiteral(".NEW");
        // An empty schema marks the damaged row: 8192 letters x carry no SQLite header, so SQLite
        // will not take the file as a database.
        if (schema.isEmpty()) {
            QFile bad(waiting);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(QByteArray(8192, 'x'));
        } else {
            sql(waiting, schema.constData());
        }

        QString shown;
        auto forms = start(&shown);
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY(!QFile::exists(waiting));
        QVERIFY(QFile::exists(waiting + QStringLiteral(".bad")));
        verifyStartedWhole(*forms->fdb, forms->gl->catalogPage());

        // The next start is clean.
        forms.reset();
        QString again;
        forms = start(&again, 200);
        // Outlasts the 200 ms given to the box watcher, so a late box would still be caught in
        // again.
        QTest::qWait(400);
        QVERIFY(again.isEmpty());
        QVERIFY(forms->fdb->addekl.isOpen());
    }

    void replacementWaitsWhileAnotherProgramHoldsTheOldFile()
    {
        sql(m_declarations + QStringLiteral(".NEW"),
            "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); INSERT INTO dokumenty VALUES ('new.pdf', 'PIT\\')");
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(m_declarations.toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN with an INSERT keeps a write lock until COMMIT. Others can still read the last
        // committed state, so the program can open the old file and sees old.pdf but not this row.
        QCOMPARE(sqlite3_exec(other, "BEGIN; INSERT INTO dokumenty VALUES ('z innego programu', 'VAT\\')",
                              nullptr, nullptr, nullptr), SQLITE_OK);

        QString shown;
        auto forms = start(&shown);
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY2(shown.contains(QStringLiteral("następnym uruchomieniu")), qPrintable(shown));
        QVERIFY(QFile::exists(m_declarations + QStringLiteral(".NEW")));
        verifyStartedWhole(*forms->fdb, forms->gl->catalogPage());
        // The commit needs the file to itself for a moment, so SQLITE_OK also shows that the
        // running program left no read lock on it.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The tests destroy the main window and may open another; losing the last window must not end
    // the application in between.
    app.setQuitOnLastWindowClosed(false);
    TestStartupReplacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startupreplacement.moc"
