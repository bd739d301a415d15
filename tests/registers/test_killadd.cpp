// The program killed at random moments while it adds employees and vehicles
// through their dialogs' "Ok": no key is ever handed out twice and every
// database file stays sound.
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "registers/tdauta.h"
#include "registers/tdprac.h"
#include "tests/registers/tempfdb.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The child: adds records for ever, the way "Dodaj" and "Ok" do.
int addRecordsUntilKilled(const QString &dir)
{
    Tfdb fdb;
    TempFdb::open(fdb, dir);
    Tdprac dprac(fdb);
    Tdauta dauta(fdb);
    std::puts("ready");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        fdb.adprac.insert();
        fdb.adprac.setFieldValue(QStringLiteral("id"), idcounter::takeKey(fdb));
        fdb.adprac.setFieldValue(QStringLiteral("NAZWISKOIMIE"), QStringLiteral("Pracownik %1").arg(n));
        dprac.AdvGlowButton2Click();

        fdb.adauta.insert();
        fdb.adauta.setFieldValue(QStringLiteral("id"), idcounter::takeKey(fdb));
        fdb.adauta.setFieldValue(QStringLiteral("NRREJ"), QStringLiteral("WX %1").arg(n));
        dauta.AdvGlowButton25Click();
    }
}

// The rows of one query, blank-separated; `attach` names a second file, "v".
QString queryText(const QString &path, const char *sql, const QString &attach = {})
{
    sqlite3 *db = nullptr;
    QString out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        if (!attach.isEmpty())
            sqlite3_exec(db, qPrintable(QStringLiteral("ATTACH '%1' AS v").arg(attach)), nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + QLatin1Char(' ');
        } else {
            out = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out.trimmed();
}

} // namespace

class TestKillAdd : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileAddingNeverReusesAKeyNorDamagesAFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mainDb = dir.filePath(QStringLiteral("dedoradiz.db"));
        const QString vehiclesDb = dir.filePath(QStringLiteral("auta.db"));
        int added = 0;
        for (int run = 0; run < 30; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--add-records"), dir.path()});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(20000), "the child did not start adding");
            QTest::qSleep(int(QRandomGenerator::global()->bounded(100, 500)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));

            for (const char *file : {"dedoradiz.db", "tarkel.db", "deklaracje.db", "auta.db"})
                QCOMPARE(queryText(dir.filePath(QLatin1String(file)), "PRAGMA integrity_check"), QStringLiteral("ok"));
            // Employees and vehicles share the counter, so their ids are unique across both files.
            const QString duplicates = queryText(mainDb,
                                                 "SELECT id FROM (SELECT id FROM pracownicy UNION ALL SELECT id FROM"
                                                 " v.auta) GROUP BY id HAVING count(*) > 1",
                                                 vehiclesDb);
            QVERIFY2(duplicates.isEmpty(), qPrintable(QStringLiteral("run %1: ids used twice: %2").arg(run).arg(duplicates)));
        }
        added = queryText(mainDb, "SELECT count(DISTINCT id) FROM (SELECT id FROM pracownicy UNION ALL"
                                  " SELECT id FROM v.auta)", vehiclesDb).toInt();
        QVERIFY2(added >= 30, "the children hardly added anything: the kills proved little");
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--add-records") == 0) {
        QApplication app(argc, argv);
        return addRecordsUntilKilled(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestKillAdd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_killadd.moc"
