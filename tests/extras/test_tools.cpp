/*
 * Checks which program the tools code asks the desktop to start, reading the requests back from a
 * RecordingDesktop. Companion tools are expected at fixed paths below the application directory.
 * The text editor is looked up in an environment the test builds for itself: a temporary PATH
 * folder with dummy executables and, in some rows, a fake xdg-mime with a desktop entry.
 * Environment variables belong to the whole process, so the values saved when the test object is
 * made are put back by cleanup(). The last test makes the desktop refuse and compares the message
 * box with the reason given.
 */
#include "extras/tools.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using tools::Tool;
Q_DECLARE_METATYPE(tools::Tool)

class TestTools : public QObject
{
    Q_OBJECT
private slots:
    void companionToolIsStartedFromTheAppDirectory_data();
    void companionToolIsStartedFromTheAppDirectory();
    void textEditorIsTheDesktopsOwn_data();
    void textEditorIsTheDesktopsOwn();
    void programThatCannotStartIsReported_data();
    void programThatCannotStartIsReported();
    void cleanup();

private:
    QByteArray m_savedPath = qgetenv("PATH");
    QByteArray m_savedDataHome = qgetenv("XDG_DATA_HOME");
    QByteArray m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
};

// Qt Test calls this after each data row, also after one that failed, so a changed PATH does not
// reach the next row.
void TestTools::cleanup()
{
    qputenv("PATH", m_savedPath);
    qputenv("XDG_DATA_HOME", m_savedDataHome);
    qputenv("XDG_DATA_DIRS", m_savedDataDirs);
}

void TestTools::companionToolIsStartedFromTheAppDirectory_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QString>("program");
    QTest::newRow("scheduler") << Tool::Scheduler << "/opt/biuro/dodatki/plenko/plenkotor.exe";
    QTest::newRow("cost estimating") << Tool::CostEstimating << "/opt/biuro/dodatki/KOSMIRAXQ/KOSMIRAXQ.exe";
    QTest::newRow("calculations") << Tool::Calculations << "/opt/biuro/dodatki/delvo/delvo.exe";
}

void TestTools::companionToolIsStartedFromTheAppDirectory()
{
    QFETCH(Tool, tool);
    QFETCH(QString, program);
    RecordingDesktop desktop;
    tools::start(desktop, QStringLiteral("/opt/biuro"), tool, nullptr);
    tools::start(desktop, QStringLiteral("/opt/biuro"), tool, nullptr);
    // Each request starts another instance; nothing is remembered between them.
    QCOMPARE(desktop.targets(QStringLiteral("program")), QStringList({program, program}));
    // targets() was asked for programs alone; the total shows that no request of another kind was
    // made besides these two.
    QCOMPARE(desktop.requests.size(), 2);
}

// A QVERIFY that fails here leaves only this helper: the failure is recorded, but the calling test
// runs on.
static void writeExecutable(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

void TestTools::textEditorIsTheDesktopsOwn_data()
{
    QTest::addColumn<QString>("defaultEntry"); // Exec line of the text/plain default, empty for none
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<QString>("expected");     // a name in the PATH folder, or a bare name

    QTest::newRow("nothing found") << "" << QStringList() << "notepad.exe";
    QTest::newRow("known editor on path") << "" << QStringList{"kwrite"} << "kwrite";
    // The row lists leafpad first and still expects gedit, so the order of preference is the
    // lookup's own, not that of the files.
    QTest::newRow("first of the known editors") << "" << QStringList{"leafpad", "gedit"} << "gedit";
    QTest::newRow("desktop default wins") << "Exec=mojedytor %U" << QStringList{"mojedytor", "gedit"} << "mojedytor";
    // flatpak itself is on the PATH here, so finding the first word of the Exec line is not enough
    // to have it chosen.
    QTest::newRow("launcher with arguments is passed over")
        << "Exec=flatpak run org.example.Edytor" << QStringList{"flatpak", "mousepad"} << "mousepad";
    QTest::newRow("default not installed") << "Exec=brakujacy %F" << QStringList{"xed"} << "xed";
}

void TestTools::textEditorIsTheDesktopsOwn()
{
#ifdef Q_OS_WIN
    QSKIP("Windows always uses notepad.exe from the Windows directory");
#endif
    QFETCH(QString, defaultEntry);
    QFETCH(QStringList, onPath);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString dataHome = root.filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(dataHome + QStringLiteral("/applications")));
    for (const QString &name : onPath)
        writeExecutable(bin + QLatin1Char('/') + name, "#!/bin/sh\n");
    if (!defaultEntry.isEmpty()) {
        // Stands in for the system's xdg-mime, found through the PATH set below. It prints the
        // same entry name whatever it is asked.
        writeExecutable(bin + QStringLiteral("/xdg-mime"), "#!/bin/sh\necho moj-edytor.desktop\n");
        // The file is closed at the end of this block, so the entry is on disk before the lookup
        // reads it.
        QFile entry(dataHome + QStringLiteral("/applications/moj-edytor.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Edytor\n" + defaultEntry.toUtf8() + "\n");
    }
    // With only the temporary folder on the PATH, and a data directory that is never created,
    // editors installed on the machine running the test cannot change the result.
    qputenv("PATH", QFile::encodeName(bin));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("empty"))));

    RecordingDesktop desktop;
    tools::startTextEditor(desktop, nullptr);
    // An editor that was found is expected by full path, "kwrite" as <root>/bin/kwrite; the
    // fallback notepad.exe is expected as a bare name.
    const QString want = expected.endsWith(QLatin1String(".exe")) ? expected : bin + QLatin1Char('/') + expected;
    QCOMPARE(desktop.targets(QStringLiteral("program")), QStringList{want});
}

void TestTools::programThatCannotStartIsReported_data()
{
    QTest::addColumn<bool>("textEditor");
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QString>("program");
    QTest::newRow("scheduler") << false << Tool::Scheduler << "/opt/biuro/dodatki/plenko/plenkotor.exe";
    QTest::newRow("cost estimating") << false << Tool::CostEstimating << "/opt/biuro/dodatki/KOSMIRAXQ/KOSMIRAXQ.exe";
    QTest::newRow("calculations") << false << Tool::Calculations << "/opt/biuro/dodatki/delvo/delvo.exe";
    // The tool is not used in this row, but a row must fill each column.
    QTest::newRow("text editor") << true << Tool::Scheduler << "notepad.exe";
}

void TestTools::programThatCannotStartIsReported()
{
    QFETCH(bool, textEditor);
    QFETCH(Tool, tool);
    QFETCH(QString, program);
    qputenv("PATH", QFile::encodeName(QDir::tempPath() + QStringLiteral("/brak-programow"))); // no editor found
    RecordingDesktop desktop;
    desktop.failWith(QStringLiteral("nie znaleziono programu"));
    QWidget window;
    QString shown;
    // Set up before the call, because the box is expected to appear while the call is still
    // running.
    testutil::acceptNextMessageBox(&shown);
    if (textEditor)
        tools::startTextEditor(desktop, &window);
    else
        tools::start(desktop, QStringLiteral("/opt/biuro"), tool, &window);
    QCOMPARE(desktop.targets(QStringLiteral("program")), QStringList{program});
    QCOMPARE(shown, QStringLiteral("Nie można uruchomić programu %1: nie znaleziono programu.")
                        .arg(QDir::toNativeSeparators(program)));
}

QTEST_MAIN(TestTools)
#include "test_tools.moc"
