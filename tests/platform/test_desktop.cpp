// The real desktop answers what it can find out itself before asking the
// desktop's launcher, which reports nothing back. Only refusals are tested:
// a request that passes the checks would start a real program.
#include "platform/desktop.h"
#include "platform/mimeassociations.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the folders above the file first, so a test can name a nested path in a fresh directory.
// A failing QVERIFY marks the test as failed but returns only from this helper, so the caller
// still runs on. The extra permissions are added to those the new file already has.
void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions extra = {})
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (extra)
        QVERIFY(file.setPermissions(file.permissions() | extra));
}

// What init() saves and cleanup() puts back. A variable that init() starts to change must be
// listed here too, or its test value stays for whatever runs next in this process.
const char *const xdgVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "PATH"};

}

// Qt Test calls init() and cleanup() around each data row, so each row gets a new folder and may
// write the same file names again. The lookups are steered only through the environment and the
// working directory; a test therefore writes its files before it asks for an answer.
class TestDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QHash<QByteArray, QByteArray> m_saved;

    // Valid only between init() and cleanup(), while m_dir holds a folder.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // A desktop whose only application opens a type nothing here is made of.
    void installDesktop(const QByteArray &entry = "[Desktop Entry]\nType=Application\nName=Inny\nExec=inny %f\n"
                                                  "MimeType=application/x-cos-innego;\n")
    {
        // Lies below the folder XDG_DATA_HOME names, where user applications are looked up.
        writeFile(path(QStringLiteral("share/applications/inny.desktop")), entry);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Must come before the first qputenv, which would overwrite the value to be kept.
        for (const char *name : xdgVariables)
            m_saved.insert(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("share"))));
        // The system's MIME database stays in sight; its applications do not.
        QVERIFY(QDir().mkpath(path(QStringLiteral("system"))));
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), path(QStringLiteral("system/mime"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path(QStringLiteral("system"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        // This folder is never created, so no system-wide associations can add to what a test
        // writes. The same goes for "bin" in PATH below: no program is found by its bare name.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path(QStringLiteral("brak-config"))));
        qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))));
        // Lets a name without a slash, such as "dodatki", be met as an entry of the test folder.
        QDir::setCurrent(m_dir->path());
    }
    void cleanup()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            qputenv(it.key().constData(), it.value());
        // Deletes the folder with everything the row wrote.
        m_dir.reset();
    }

    void refusesWhatCannotBeDone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target"); // relative to the test folder, unless absolute or bare
        QTest::addColumn<QString>("reason");

        QTest::newRow("program missing") << "program" << "dodatki/plenko/plenkotor.exe" << "nie znaleziono programu";
        QTest::newRow("bare name found nowhere") << "program" << "notepad.exe" << "nie znaleziono programu";
        // Passed on without a path, as it has no slash; the folder exists because delvo.exe is
        // written into it.
        QTest::newRow("folder as program") << "program" << "dodatki" << "to jest folder, a nie program";
        // The file exists but gets no execute permission, and the one installed application claims
        // another type.
        QTest::newRow("program that may not run, nothing opens its type")
            << "program" << "dodatki/delvo/delvo.exe" << "plik nie jest programem, który ten system potrafi uruchomić";
        QTest::newRow("file missing") << "file" << "Pobrane/brak.pdf" << "nie znaleziono pliku";
        QTest::newRow("no application for the type")
            << "file" << "Pobrane/umowa.pdf" << "żaden program nie jest skojarzony z plikami tego typu";
        QTest::newRow("local address of a missing file") << "url" << "Pobrane/brak.pdf" << "nie znaleziono pliku";
        QTest::newRow("folder missing") << "folder" << "Pobrane/brak" << "nie znaleziono folderu";
        QTest::newRow("a file as folder") << "folder" << "Pobrane/umowa.pdf" << "to nie jest folder";
        QTest::newRow("no file browser") << "folder" << "Pobrane" << "brak programu do przeglądania folderów";
    }
    void refusesWhatCannotBeDone()
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the desktop's own launcher answers unknown types there");
#endif
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // With one application present the type lookup can answer No; with none it answers
        // Unknown, as the last row of applicationsClaimTypes expects.
        installDesktop();
        writeFile(path(QStringLiteral("Pobrane/umowa.pdf")), "%PDF-1.4\n");
        writeFile(path(QStringLiteral("dodatki/delvo/delvo.exe")), "MZ");
        // Only a program may stay bare: "notepad.exe" goes on as it is, while the folder "Pobrane"
        // becomes a full path in the test folder.
        const QString full = target.contains(QLatin1Char('/')) || kind != QLatin1String("program") ? path(target) : target;

        SystemDesktop desktop;
        DesktopResult result = DesktopResult::done();
        if (kind == QLatin1String("program"))
            result = desktop.startProgram(full);
        else if (kind == QLatin1String("file"))
            result = desktop.openFile(full);
        else if (kind == QLatin1String("url"))
            result = desktop.openUrl(QUrl::fromLocalFile(full));
        else
            result = desktop.openFolder(full);
        QVERIFY(!result.ok());
        // Compares the whole message, so a change of wording must be made in the rows as well.
        QCOMPARE(result.reason(), reason);
    }

    void applicationsClaimTypes_data()
    {
        QTest::addColumn<QByteArray>("entry");     // a desktop entry; empty for none
        QTest::addColumn<QByteArray>("mimeapps");  // the user's mimeapps.list; empty for none
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("answer");

        // Ends with a newline and stays in the same group, so each row can append further keys.
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Edytor\nExec=edytor %f\n";
        const int yes = int(mimeassociations::Answer::Yes), no = int(mimeassociations::Answer::No);
        QTest::newRow("claimed") << head + "MimeType=application/pdf;\n" << QByteArray() << "application/pdf" << yes;
        QTest::newRow("a type it derives from is claimed")
            << head + "MimeType=text/plain;\n" << QByteArray() << "text/x-csrc" << yes;
        QTest::newRow("claimed for another type") << head + "MimeType=image/png;\n" << QByteArray() << "application/pdf" << no;
        QTest::newRow("deleted entry") << head + "Hidden=true\nMimeType=application/pdf;\n" << QByteArray()
                                       << "application/pdf" << no;
        // TryExec is searched in PATH, which holds nothing here. The Exec program is just as
        // absent in the rows that expect Yes, so Exec alone does not rule an entry out.
        QTest::newRow("program not installed") << head + "TryExec=brakujacy-edytor\nMimeType=application/pdf;\n"
                                               << QByteArray() << "application/pdf" << no;
        // The entry itself claims only image/png; the user's list adds the PDF type by the file
        // name edytor.desktop, which must match the name the test writes.
        QTest::newRow("added association")
            << head + "MimeType=image/png;\n" << QByteArray("[Added Associations]\napplication/pdf=edytor.desktop;\n")
            << "application/pdf" << yes;
        QTest::newRow("no applications at all") << QByteArray() << QByteArray() << "application/pdf"
                                                << int(mimeassociations::Answer::Unknown);
    }
    void applicationsClaimTypes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, mimeapps);
        QFETCH(QString, type);
        QFETCH(int, answer);
        if (!entry.isEmpty())
            writeFile(path(QStringLiteral("share/applications/edytor.desktop")), entry);
        if (!mimeapps.isEmpty())
            writeFile(path(QStringLiteral("config/mimeapps.list")), mimeapps);
        // Read through the link to the system's MIME database; a type not known there fails the
        // row at the next check.
        const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
        QVERIFY(mime.isValid());
        QCOMPARE(int(mimeassociations::anyApplicationFor(mime)), answer);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "test_desktop.moc"
