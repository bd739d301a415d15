// The program killed at random moments while it adds employees, personnel
// files and vehicles through their dialogs' "Ok", with rows written under
// each new key before or after its "Ok": no key is ever handed out twice, no
// record inherits rows written for another, and every database file stays sound.
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "registers/takta.h"
#include "registers/tzatrud.h"
#include "registers/tdauta.h"
#include "registers/tdprac.h"
#include "tests/common/tempfdb.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// The child: adds records for ever, the way "Dodaj" and "Ok" do.
int addRecordsUntilKilled(const QString &dir)
{
    Tfdb fdb;
    TempFdb::open(fdb, dir);
    Tdprac dprac(fdb);
    Tzatrud zatrud(fdb);
    Takta akta(fdb, zatrud);
    Tdauta dauta(fdb);
    std::puts("ready");
    std::fflush(stdout);
    // Each detail row carries the name of the record it was written for.
    const auto addRow = [](Dataset &rows, const char *link, qint64 key, const char *column, const QString &tag) {
        rows.insert();
        rows.setFieldValue(QLatin1String(link), key);
        rows.setFieldValue(QLatin1String(column), tag);
        rows.applyUpdates(-1);
    };
    for (int n = 0;; ++n) {
        const QString employee = QStringLiteral("Pracownik %1").arg(n);
        const qint64 employeeKey = idcounter::takeKey(fdb);
        fdb.adprac.insert();
        fdb.adprac.setFieldValue(QStringLiteral("id"), employeeKey);
        fdb.adprac.setFieldValue(QStringLiteral("NAZWISKOIMIE"), employee);
        dprac.AdvGlowButton2Click();
        addRow(fdb.adspoz, "idprac", employeeKey, "OPIS", employee);

        // Employment rows are stored at their own "Ok", before the file's.
        const QString file = QStringLiteral("Akta %1").arg(n);
        const qint64 fileKey = idcounter::takeKey(fdb);
        fdb.adakta.insert();
        fdb.adakta.setFieldValue(QStringLiteral("id"), fileKey);
        fdb.adakta.setFieldValue(QStringLiteral("NAZWISKOIMIE"), file);
        addRow(fdb.adzatr, "id", fileKey, "PRACODAWCA", file);
        akta.AdvGlowButton2Click();

        // So are policies, before the vehicle's.
        const QString vehicle = QStringLiteral("WX %1").arg(n);
        const qint64 vehicleKey = idcounter::takeKey(fdb);
        fdb.adauta.insert();
        fdb.adauta.setFieldValue(QStringLiteral("id"), vehicleKey);
        fdb.adauta.setFieldValue(QStringLiteral("NRREJ"), vehicle);
        addRow(fdb.adoc, "IDAUTA", vehicleKey, "NRPOLISY", vehicle);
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
    void rowsUnderAKeyKeepItFromTheNextRecord_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("startedAgain");
        for (const char *left : {"employment row of a file not yet stored", "policy of a vehicle not yet stored",
                                 "file stored, counter not moved"}) {
            QTest::addRow("%s", left) << QString::fromLatin1(left) << false;
            QTest::addRow("%s, program started again", left) << QString::fromLatin1(left) << true;
        }
    }
    // What a kill between the row's write and the record's "Ok" leaves behind.
    void rowsUnderAKeyKeepItFromTheNextRecord()
    {
        QFETCH(QString, left);
        QFETCH(bool, startedAgain);
        QTemporaryDir dir;
        auto db = std::make_unique<TempFdb>(dir.path());
        Tfdb &fdb = db->fdb;
        const qint64 key = idcounter::takeKey(fdb);
        QCOMPARE(key, 1);
        Dataset &rows = left.startsWith(QLatin1String("employment")) ? fdb.adzatr
                        : left.startsWith(QLatin1String("policy"))   ? fdb.adoc
                                                                       : fdb.adakta;
        rows.insert();
        rows.setFieldValue(&rows == &fdb.adoc ? QStringLiteral("IDAUTA") : QStringLiteral("id"), key);
        QCOMPARE(rows.applyUpdates(-1), 0);
        if (startedAgain) {
            db.reset();
            db = std::make_unique<TempFdb>(dir.path());
            // Start-up brings the counter past the key, so deleting those rows cannot free it.
            QCOMPARE(db->fdb.adConnection2.scalar(QStringLiteral("SELECT id FROM id")).toLongLong(), key + 1);
        }
        QCOMPARE(idcounter::takeKey(db->fdb), key + 1);
    }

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
            // Employees, personnel files and vehicles share the counter, so their
            // ids are unique across both files.
            const QString duplicates = queryText(mainDb,
                                                 "SELECT id FROM (SELECT id FROM pracownicy UNION ALL SELECT id FROM"
                                                 " akta UNION ALL SELECT id FROM v.auta) GROUP BY id HAVING count(*) > 1",
                                                 vehiclesDb);
            QVERIFY2(duplicates.isEmpty(), qPrintable(QStringLiteral("run %1: ids used twice: %2").arg(run).arg(duplicates)));
            // A row left under a key by a killed add belongs to no later record.
            const QString inherited = queryText(
                mainDb,
                "WITH records(id, tag) AS (SELECT id, NAZWISKOIMIE FROM pracownicy UNION ALL"
                "   SELECT id, NAZWISKOIMIE FROM akta UNION ALL SELECT id, NRREJ FROM v.auta),"
                " rows(id, tag) AS (SELECT idprac, OPIS FROM spoznienia UNION ALL"
                "   SELECT id, PRACODAWCA FROM zatrudnienie UNION ALL SELECT IDAUTA, NRPOLISY FROM v.oc)"
                " SELECT records.tag || ' <- ' || rows.tag FROM rows JOIN records ON records.id = rows.id"
                " WHERE records.tag <> rows.tag",
                vehiclesDb);
            QVERIFY2(inherited.isEmpty(), qPrintable(QStringLiteral("run %1: rows of another record: %2").arg(run).arg(inherited)));
        }
        added = queryText(mainDb, "SELECT count(DISTINCT id) FROM (SELECT id FROM pracownicy UNION ALL"
                                  " SELECT id FROM akta UNION ALL SELECT id FROM v.auta)", vehiclesDb).toInt();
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
