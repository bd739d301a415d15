// A start after an update was cut short: the files are one whole version
// again before the data module opens any of them, and what could not be put
// back is told.
#include "app/application.h"
#include "app/startup.h"
#include "data/tfdb.h"
#include "extras/fileinstall.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// SQLite creates a missing file but not a missing folder, so a staged path can be passed here only
// after prepare() has succeeded.
void sql(const QString &path, const char *statement)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What a kill at this moment would leave on disk. The lock of the killed
// process would name a process that is gone, which is as good as none.
void copyTree(const QString &from, const QString &to)
{
    // Hidden entries are asked for explicitly; the iterator would otherwise leave them out and the
    // copy would not be the full state on disk.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // Makes the parent folder for files as well, so the copy does not depend on the iterator
        // giving a folder before its contents.
        QDir().mkpath(it.fileInfo().isDir() ? copy : QFileInfo(copy).absolutePath());
        if (!it.fileInfo().isDir() && it.fileName() != QLatin1String("blokada"))
            QFile::copy(path, copy);
    }
}

// The two paths below are relative to the installation folder, so the same string serves for the
// installed, staged and copied file.
const QString edition = QStringLiteral("SELDAR 2015 - DEDORADIZ");
const QString catalogue = QStringLiteral("dedoradiz.db");
const QString tool = QStringLiteral("dodatki/delvo/delvo.exe");

}

class TestStartupUpdate : public QObject
{
    Q_OBJECT

    RecordingDesktop m_desktop;
    // A member, not a local: the box watcher gets its address with a 3000 ms wait, and the row
    // that expects no box can finish sooner than that.
    QString m_shown;

private slots:
    void cutShortUpdateIsTakenBackFirst_data()
    {
        QTest::addColumn<bool>("toolInTheWay"); // a folder now stands where the old tool is to go back
        QTest::newRow("killed as the install was completing") << false;
        QTest::newRow("and one file cannot go back") << true;
    }

    void cutShortUpdateIsTakenBackFirst()
    {
        QFETCH(bool, toolInTheWay);
        // The update runs in installed and is allowed to finish there. Only killed, the copy taken
        // midway, is started afterwards.
        QTemporaryDir installed, killed;
        QVERIFY(installed.isValid() && killed.isValid());
        sql(installed.filePath(catalogue), "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); "
                                           "INSERT INTO dokumenty VALUES ('stary.pdf', '')");
        writeFile(installed.filePath(tool), "stare narzędzie");
        {
            // Both new files in place, the journal not yet gone.
            FileInstall install(installed.path());
            // Called from within install(). At Complete both new files are in their final places,
            // so the copy holds the new version together with what is needed to go back.
            install.setStepHook([&](FileInstall::Step step, const QString &) {
                if (step == FileInstall::Step::Complete)
                    copyTree(installed.path(), killed.path());
            });
            QString why;
            QVERIFY2(install.prepare(&why), qPrintable(why));
            sql(install.stagedPath(catalogue), "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); "
                                               "INSERT INTO dokumenty VALUES ('nowy.pdf', '')");
            writeFile(install.stagedPath(tool), "nowe narzędzie");
            QVERIFY2(install.install({catalogue, tool}, &why), qPrintable(why));
        }
        // Checks the premise: if the copy already held the old tool, the later comparison would
        // pass without anything being taken back.
        QFile newTool(killed.filePath(tool));
        QVERIFY(newTool.open(QIODevice::ReadOnly));
        QCOMPARE(newTool.readAll(), QStringLiteral("nowe narzędzie").toUtf8());
        newTool.close();
        if (toolInTheWay) {
            // A folder under the tool's own name keeps the old file from being put back there,
            // while the catalogue's path stays free.
            QVERIFY(QFile::remove(killed.filePath(tool)));
            QVERIFY(QDir().mkpath(killed.filePath(tool)));
        }

        m_shown.clear();
        testutil::acceptNextMessageBox(&m_shown, 3000);
        QDir::setCurrent(killed.path());
        // The cast holds because main() creates an Application. The forms are declared after both
        // folders, so they are destroyed before the folders are removed.
        auto forms = startup::showMainWindow(*static_cast<Application *>(qApp), m_desktop, killed.path(), edition);

        QVERIFY(forms->gl->isVisible());
        QVERIFY(forms->fdb->addok.isOpen());
        QCOMPARE(forms->fdb->addok.recordCount(), 1);
        // Expected in both rows: one file that cannot go back must not stop the catalogue from
        // returning to the old version. Both versions have one record, so only the name tells them
        // apart.
        QCOMPARE(forms->fdb->addok.fieldValue(QStringLiteral("nazwa")).toString(), QStringLiteral("stary.pdf"));
        if (toolInTheWay) {
            // Read without waiting, so the box must have been raised and accepted before
            // showMainWindow returned.
            QVERIFY2(m_shown.contains(tool) && m_shown.contains(QStringLiteral("Nie udało się przywrócić")),
                     qPrintable(m_shown));
        } else {
            QCOMPARE(m_shown, QString());
            QFile oldTool(killed.filePath(tool));
            QVERIFY(oldTool.open(QIODevice::ReadOnly));
            QCOMPARE(oldTool.readAll(), QStringLiteral("stare narzędzie").toUtf8());
            // The install folder has to be gone only when everything went back; the other row
            // makes no demand on it.
            QVERIFY(!QFileInfo::exists(killed.filePath(QLatin1String(fileinstall::folderName))));
        }
        // Steps out of killed before its destructor deletes it, so the process is not left in a
        // removed folder.
        QDir::setCurrent(QDir::tempPath());
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestStartupUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startupupdate.moc"
