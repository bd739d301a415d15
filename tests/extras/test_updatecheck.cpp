/*
 * Exercises the update check, its wizard and the file installer with Qt Test. The end-to-end cases
 * sign a control file with a freshly generated key, serve it and the offered files from a loopback
 * server, run the check on a temporary application directory, then compare report text, message
 * boxes, recorded program starts and files on disk. Crash recovery uses real processes: the test
 * executable starts itself with --install-step, installs or recovers in a given folder and kills
 * itself at a chosen step. The keys last for the whole run, while init() builds a new application
 * directory for every row. MessageBoxWatcher is set up before a run that should raise message
 * boxes, because it closes them from a timer while the run is still going.
 */
#include "extras/fileinstall.h"
#include "extras/updatecheck.h"
#include "extras/webupdate.h"
#include "extras/webupdatewizard.h"
#include "platform/desktop.h"
#include "tests/common/recordingdesktop.h"
#include "tests/extras/loopbackserver.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <openssl/evp.h>

namespace {

using Key = std::shared_ptr<EVP_PKEY>;

// Gives the key EVP_PKEY_free as its deleter, so it is freed with the last copy. When generation
// fails the pointer is null and tests false, which is what initTestCase() checks.
Key makeKey()
{
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
}

// Gives the raw Ed25519 public key, 32 bytes, as 64 hex digits; the checks under test take the key
// in this form.
QString publicHex(const Key &key)
{
    unsigned char raw[32];
    // OpenSSL reads the buffer's capacity from here and writes back the number of bytes it stored,
    // so it must be set before the call.
    size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key.get(), raw, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(raw), int(length)).toHex());
}

// Signs `message` in one call and returns the raw 64-byte Ed25519 signature; signedFile() turns it
// into hex.
QByteArray signature(const Key &key, const QByteArray &message)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char out[64];
    size_t length = sizeof out;
    // The digest argument stays null because Ed25519 does its own hashing and OpenSSL refuses a
    // separate digest for it. For the same reason the message goes in whole through
    // EVP_DigestSign, not in pieces.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context.get(), out, &length, reinterpret_cast<const unsigned char *>(message.constData()),
                   size_t(message.size()));
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

// Builds one file entry of the control file: size in bytes, SHA-256 in hex, then the name. For the
// content "nowa" the line starts with "file=4 ". Tests pass content here that differs from what
// the server sends when they want a mismatch.
QByteArray fileLine(const QString &name, const QByteArray &content)
{
    return "file=" + QByteArray::number(content.size()) + ' '
           + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + ' ' + name.toUtf8() + '\n';
}

// The signature covers the exact bytes of `body`, its last newline included, so the signature line
// goes after everything else and a later change to one byte of the body makes it invalid.
QByteArray signedFile(const Key &key, const QByteArray &body)
{
    return body + "signature=" + signature(key, body).toHex() + '\n';
}

// Makes missing parent folders and replaces an existing file. A failing QVERIFY leaves only this
// helper: the failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened yields the marker "<brak>", so a missing file and an empty one look
// different in a comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<brak>");
}

// Every entry under `root`, hidden ones included: "name: content" for a file,
// "name/" for a folder, sorted.
QStringList tree(const QString &root)
{
    QStringList entries;
    // Hidden is needed on Unix, where names starting with a dot would be passed over. Links to
    // folders are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        // The slash and the ": " keep a folder and a file of the same name apart, so a folder
        // standing where a file belongs shows up as a difference.
        entries << (it.fileInfo().isDir() ? name + QLatin1Char('/') : name + QStringLiteral(": ") + QString::fromUtf8(readFile(path)));
    }
    // QDirIterator promises no order; without sorting, two lists of the same folder could differ.
    entries.sort();
    return entries;
}

// Closes every message box over the wizard, keeping their texts; the wizard
// itself is left alone.
class MessageBoxWatcher
{
public:
    // A message box runs an event loop of its own inside the code under test, and the timer keeps
    // firing there. Each tick looks at the active modal widget; the cast gives null for the wizard
    // or for none, so only message boxes are closed, one per tick.
    MessageBoxWatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The texts are copied before accept(), since that ends the box and its owner may
                // destroy it straight after.
                texts << box->text();
                details << box->informativeText();
                box->accept();
            }
        });
        m_timer.start();
    }
    // Filled in the order the boxes appear; the entry at the same index in `details` belongs to
    // the same box.
    QStringList texts;
    QStringList details;

private:
    // The connection made in the constructor captures `this`. It ends when this member is
    // destroyed, so no tick can reach a watcher that is gone.
    QTimer m_timer;
};

// The edition that run() is given here and that the control files name. It leads to `controlPath`,
// as the "dedoradiz" row of the edition test checks.
const QString edition = QStringLiteral("SELDAR 2015 - DEDORADIZ");
const QString controlPath = QStringLiteral("/update/sledarprzetargi.txt");
// Relative to the application directory, with forward slashes, because it serves as listed name,
// server path and path on disk alike. It lies two folders deep, so that installing it afresh also
// means making folders.
const QString toolName = QStringLiteral("dodatki/delvo/delvo.exe");
const QByteArray oldContent = "stara wersja";
// The report for a server that cannot be reached, and equally for a control file that is refused:
// a signature that does not fit, another edition, or a file name that is not allowed.
const QString cannotConnect = QStringLiteral("Brak połączenia z serwerem\nbrak aktualizacji na serwerze!");
// Must stay below `edition`: constants at namespace scope in one source file are initialised in
// the order they are defined.
const QByteArray editionLine = "edition=" + edition.toUtf8() + '\n';
const QString installFolder = QString::fromLatin1(fileinstall::folderName);

// The two-file install that the kill test cuts short: a program replaced, a
// tool new in new folders, and the version record. Beside them lies the
// user's own copy named as the old install named its set-aside copies.
const QString programName = QStringLiteral("biuro.exe");
const QString versionName = QStringLiteral("wersja.txt");
// Relative path to content. The tool is absent on purpose: an install that is taken back must
// leave neither the tool nor its two folders.
const QHash<QString, QByteArray> oldVersion = {{programName, "stary program"},
                                               {versionName, "date=01/03/2015\ntime=10:00\n"}};
// Read on both sides: the child process stages these contents, and the parent builds its expected
// tree from them.
const QHash<QString, QByteArray> newVersion = {{programName, "nowy program"},
                                               {toolName, "nowe narzędzie"},
                                               {versionName, "date=15/04/2015\ntime=12:30\n"}};

// Stands for a start of the program, or for the install that the program
// runs, in a process of its own: each step of it is written to standard
// output, and with `killAt` the process is killed as it reaches that step.
// Mode "obstacle": a folder appears where the tool is to go, just before it goes in.
int installStepChild(const QString &mode, const QString &dir, int killAt)
{
    // Counted up before it is compared, so steps are numbered from 1: with `killAt` 1 the process
    // dies at its first step, and with 0 it is never killed.
    int steps = 0;
    const FileInstall::StepHook hook = [&](FileInstall::Step step, const QString &name) {
        std::printf("%d %s\n", int(step), qPrintable(name));
        // Output to a pipe is buffered and SIGKILL gives no chance to flush it. Without this the
        // parent would lose the very line that tells at which step the child died.
        std::fflush(stdout);
        if (++steps == killAt)
            std::raise(SIGKILL);
        // Done inside the hook, so that the path is still free when the install begins and blocked
        // just when the tool is due. The install then has to fail and take back what it did.
        if (mode == QLatin1String("obstacle") && step == FileInstall::Step::PutInPlace && name == toolName)
            QDir().mkpath(QDir(dir).filePath(toolName));
    };
    // Exit codes: 0 for success, 1 for an install that failed, 3 for a recovery that reported a
    // problem or for staging that did not work. The parent accepts only 0 or 1 from an install
    // that was not killed.
    if (mode == QLatin1String("start"))
        return fileinstall::recover(dir, hook).isEmpty() ? 0 : 3;
    FileInstall install(dir);
    install.setStepHook(hook);
    QString why;
    if (!install.prepare(&why))
        return 3;
    // Each QFile is closed at the end of its turn, so the staged contents are written out before
    // install() moves them. Comparing the written size catches a short write.
    for (const QString &name : {programName, toolName, versionName}) {
        QFile staged(install.stagedPath(name));
        if (!staged.open(QIODevice::WriteOnly) || staged.write(newVersion.value(name)) != newVersion.value(name).size())
            return 3;
    }
    return install.install({programName, toolName, versionName}, &why) ? 0 : 1;
}

// The defaults describe a child that did not finish: neither killed nor ended with 0 or 1, which
// the caller's check on the install turns into a failure.
struct ChildRun
{
    bool killed = false;
    int exitCode = -1;
    QString lastStep; // the step it was killed at
};

// Starts this same executable as a child and waits for its end. The program name and these four
// arguments make the five entries that main() looks for.
ChildRun runInstallStepChild(const QString &mode, const QString &dir, int killAt)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--install-step"), mode, dir, QString::number(killAt)});
    ChildRun run;
    // Also true when the child could not be started. One that is still running after 30 seconds is
    // killed as QProcess goes out of scope.
    if (!child.waitForFinished(30000))
        return run;
    // On Unix, QProcess reports a process ended by a signal as CrashExit, so SIGKILL is told apart
    // from an ordinary exit code.
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    // Takes the last line printed. From "0 a\n1 b\n", trimming drops the final newline and section
    // -1 gives "1 b"; a child without steps gives an empty string.
    run.lastStep = QString::fromUtf8(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1);
    return run;
}

// Builds the list that tree() should return, in the same notation. `folders` must name each level
// with its slash, such as "dodatki/" and "dodatki/delvo/". Sorting is needed here too, since QHash
// has no fixed order.
QStringList treeOf(const QHash<QString, QByteArray> &files, const QStringList &folders = {})
{
    QStringList entries = folders;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + QString::fromUtf8(it.value());
    entries.sort();
    return entries;
}

}

// How the control file reaches the check: signed properly, changed after signing, without its
// signature line, or signed with a key other than the one the check was given.
enum class Signing { Good, Tampered, Missing, OtherKey };
// Lets the enum travel in a QVariant, which addColumn and QFETCH rely on. The macro specialises a
// Qt template at global scope, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Signing)

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the private slots by name: initTestCase() runs once ahead of the tests, init()
    // before every test function and data row, and a slot ending in _data fills the rows for its
    // namesake.
    void initTestCase();
    void init();
    void controlFileFollowsTheEdition_data();
    void controlFileFollowsTheEdition();
    void checkEndsByStartingTheUpdater_data();
    void checkEndsByStartingTheUpdater();
    void updaterThatCannotStartIsToldBeforeTheEnd_data();
    void updaterThatCannotStartIsToldBeforeTheEnd();
    void licenceWaitsForTheUsersConsent();
    void wizardLooksAsSet();
    void onlyNewerUpdatesOfThisEdition_data();
    void onlyNewerUpdatesOfThisEdition();
    void failedInstallPutsEverythingBack();
    void linkedFolderTakesNoUpdate();
    void setAsideCopiesTakeNoListedOrUsersName();
    void restoreThatFailsIsToldAndFinishedAtTheNextStart();
    void killAtEveryStepLeavesOneWholeVersion_data();
    void killAtEveryStepLeavesOneWholeVersion();
    void viewInNotepadOpensTheTextOrSaysWhy_data();
    void viewInNotepadOpensTheTextOrSaysWhy();

private:
    // Serves `control` signed with the test key (and the files) and runs the
    // check in the edition "SELDAR 2015 - DEDORADIZ"; returns the report text.
    // `details` receives the message boxes' informative texts.
    QString runCheck(const QByteArray &controlBody, const QHash<QString, QByteArray> &files,
                     QStringList *messages, const QDateTime &built = QDateTime(QDate(2015, 3, 1), QTime(10, 0)),
                     const FileInstall::StepHook &installHook = {}, QStringList *details = nullptr);
    QString appPath() const { return m_appDir->path(); }

    // The checks receive the public half of this key, so what it signs is accepted.
    Key m_key;
    // Only signs a control file that has to be refused; its public half is never handed to a
    // check.
    Key m_otherKey;
    // Replaced by init(), so a path taken from it holds for one row only.
    std::unique_ptr<QTemporaryDir> m_appDir;
};

void TestUpdateCheck::initTestCase()
{
    m_key = makeKey();
    m_otherKey = makeKey();
    // A failure in initTestCase() makes Qt Test skip all the tests, so none of them runs with a
    // null key.
    QVERIFY(m_key && m_otherKey);
}

void TestUpdateCheck::init()
{
    // The assignment destroys the previous QTemporaryDir, which deletes its folder along with
    // whatever the last row left there.
    m_appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appDir->isValid());
    // The installed version is 01/03/2015 10:00. The offers dated 15/04/2015 are newer than this
    // and those dated 20/12/2014 are older.
    writeFile(m_appDir->filePath(QStringLiteral("wersja.txt")), "date=01/03/2015\ntime=10:00\n");
    writeFile(m_appDir->filePath(toolName), oldContent);
}

// The rows pin down a match on the whole name, exact to letter case and blanks. "SELDAR
// 2015-DEKLARACJE" gets its own file, while the same name with blanks around the hyphen falls back
// to /update/tarupt.txt, the path "Tarkel XQ" has as well.
void TestUpdateCheck::controlFileFollowsTheEdition_data()
{
    QTest::addColumn<QString>("soft");
    QTest::addColumn<QString>("path");
    QTest::newRow("Merovin XQ") << "Merovin XQ" << "/update/merupt.txt";
    QTest::newRow("Tarkel XQ") << "Tarkel XQ" << "/update/tarupt.txt";
    QTest::newRow("centrum") << "SELDAR 2015 - CENTRUM DOKUMENTACJI" << "/update/sledarcentrum.txt";
    QTest::newRow("dedoradiz") << "SELDAR 2015 - DEDORADIZ" << "/update/sledarprzetargi.txt";
    QTest::newRow("deklaracje") << "SELDAR 2015-DEKLARACJE" << "/update/sledardeklaracje.txt";
    QTest::newRow("seldar") << "SELDAR 2015" << "/update/sledar.txt";
    QTest::newRow("transport") << "SELDAR 2015 - TRANSPORT" << "/update/sledartransport.txt";
    QTest::newRow("wyceny keeps default") << "SELDAR 2015 - WYCENY I KOSZTORYSY" << "/update/tarupt.txt";
    QTest::newRow("dodatki keeps default") << "SELDAR 2015 - DODATKI" << "/update/tarupt.txt";
    QTest::newRow("letter case differs") << "Seldar 2015 - Dedoradiz" << "/update/tarupt.txt";
    QTest::newRow("spacing differs") << "SELDAR 2015 - DEKLARACJE" << "/update/tarupt.txt";
    QTest::newRow("trailing blank") << "Merovin XQ " << "/update/tarupt.txt";
}

void TestUpdateCheck::controlFileFollowsTheEdition()
{
    QFETCH(QString, soft);
    QFETCH(QString, path);
    RecordingDesktop desktop;
    UpdateCheck check(desktop, appPath(), QStringLiteral("http://aktualizacje.example"), nullptr);
    // Only the address is put together here; run() is not called, so the test needs no server.
    check.chooseControlFile(soft);
    QCOMPARE(check.WebUpdate1()->URL, QStringLiteral("http://aktualizacje.example") + path);
}

void TestUpdateCheck::checkEndsByStartingTheUpdater_data()
{
    QTest::addColumn<QByteArray>("version");   // date and time lines
    QTest::addColumn<QString>("listedName");   // empty: the control file lists no file
    QTest::addColumn<QByteArray>("declared");  // content whose size and digest are listed
    QTest::addColumn<QByteArray>("served");    // empty: the file is not on the server
    QTest::addColumn<Signing>("signing");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("report");       // start of the report page's text
    QTest::addColumn<QString>("message");      // message box shown, if any
    QTest::addColumn<bool>("installed");

    const QByteArray newer = "date=15/04/2015\ntime=12:30\n";
    const QByteArray fresh = "nowa wersja";
    const QString found = QStringLiteral("Znaleziono nową wersję :\nNowa wersja : 15/04/2015 12:30\n"
                                         "Aktualna wersja : 01/03/2015 10:00\nDostępna jest nowsza wersja");
    const QString failed = QStringLiteral("Nie udało sie pobrać aktualizacji");

    QTest::newRow("newer version installed")
        << newer << toolName << fresh << fresh << Signing::Good << true << found << "" << true;
    // Counts upwards, "0 1 2 3 ...", until at least 3 MiB are reached. As the content keeps
    // changing, a piece that is lost or out of place alters the digest.
    QByteArray large;
    for (int i = 0; large.size() < 3 * 1024 * 1024; ++i)
        large += QByteArray::number(i) + ' ';
    QTest::newRow("large file arrives in pieces")
        << newer << toolName << large << large << Signing::Good << true << found << "" << true;
    QTest::newRow("same version")
        << QByteArray("date=01/03/2015\ntime=10:00\n") << toolName << fresh << fresh << Signing::Good << true
        << "Nie znaleziono nowszej wersji\nAktualna wersja : 01/03/2015 10:00" << "" << false;
    QTest::newRow("older version is no rollback")
        << QByteArray("date=20/12/2014\ntime=09:00\n") << toolName << fresh << fresh << Signing::Good << true
        << "Nie znaleziono nowszej wersji" << "" << false;
    // Both contents are 11 bytes long, so the size agrees and only the digest can give the
    // difference away.
    QTest::newRow("wrong digest")
        << newer << toolName << QByteArray("NOWA WERSJA") << fresh << Signing::Good << true << found << failed << false;
    // The control file lists 4 bytes, the length of "nowa", while 11 arrive.
    QTest::newRow("more bytes than listed")
        << newer << toolName << QByteArray("nowa") << fresh << Signing::Good << true << found << failed << false;
    QTest::newRow("file missing on server")
        << newer << toolName << fresh << QByteArray() << Signing::Good << true << found << failed << false;
    // The version counts as newer, so the report still announces it; the missing list of files is
    // told in a message box instead.
    QTest::newRow("no files listed")
        << newer << QString() << fresh << fresh << Signing::Good << true << found
        << "Nie odnaleziono plików na serwerze" << false;
    QTest::newRow("altered after signing")
        << newer << toolName << fresh << fresh << Signing::Tampered << true << cannotConnect << "" << false;
    QTest::newRow("unsigned")
        << newer << toolName << fresh << fresh << Signing::Missing << true << cannotConnect << "" << false;
    QTest::newRow("signed with another key")
        << newer << toolName << fresh << fresh << Signing::OtherKey << true << cannotConnect << "" << false;
    // Properly signed, so it is the name alone that gets the control file refused. The test also
    // checks that no such file appears beside the application directory.
    QTest::newRow("name leaving the application directory")
        << newer << "../poza.exe" << fresh << fresh << Signing::Good << true << cannotConnect << "" << false;
    QTest::newRow("name inside the install's own folder")
        << newer << ".wupdate/dziennik.txt" << fresh << fresh << Signing::Good << true << cannotConnect << "" << false;
    // Windows treats these spellings as the same folder, so the refusal must not depend on letter
    // case or on the kind of slash.
    QTest::newRow("the same in other letters and separators")
        << newer << ".WUpdate\\instalacja-abc\\stare\\biuro.exe" << fresh << fresh << Signing::Good << true
        << cannotConnect << "" << false;
    // Neither folder exists beforehand. Once the digest fails both must be absent again, which the
    // comparison of the trees before and after shows.
    QTest::newRow("wrong digest for a file in new folders")
        << newer << "nowe/narzedzia/plik.exe" << QByteArray("NOWA WERSJA") << fresh << Signing::Good << true << found
        << failed << false;
    QTest::newRow("server unreachable")
        << newer << toolName << fresh << fresh << Signing::Good << false << cannotConnect << "" << false;
}

void TestUpdateCheck::checkEndsByStartingTheUpdater()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, listedName);
    QFETCH(QByteArray, declared);
    QFETCH(QByteArray, served);
    QFETCH(Signing, signing);
    QFETCH(bool, serverUp);
    QFETCH(QString, report);
    QFETCH(QString, message);
    QFETCH(bool, installed);

    LoopbackServer server;
    QVERIFY(server.isListening());
    // The order is edition, version, then the file line, which is left out when the row lists no
    // name.
    QByteArray body = editionLine + version + (listedName.isEmpty() ? QByteArray() : fileLine(listedName, declared));
    QByteArray control = signedFile(signing == Signing::OtherKey ? m_otherKey : m_key, body);
    // Altered after signing, so the signature still belongs to the 15th while the text says the
    // 16th. It works only in a row that offers that date.
    if (signing == Signing::Tampered)
        control.replace("date=15/04/2015", "date=16/04/2015");
    if (signing == Signing::Missing)
        control = body;
    server.serve(controlPath, control);
    if (!served.isEmpty())
        server.serve(QStringLiteral("/update/") + listedName, served);

    QString serverAddress = server.base();
    if (!serverUp) {
        // Listening on port 0 makes the system pick a free port. The server is destroyed at the
        // end of this block, so nothing answers at the address that remains.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        serverAddress = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }

    RecordingDesktop desktop;
    UpdateCheck check(desktop, appPath(), serverAddress, publicHex(m_key), nullptr);
    WebUpdateWizard *wizard = check.WebUpdateWizard1();
    QVERIFY(wizard);
    auto *cancel = wizard->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    bool cancelEverEnabled = false;
    // Samples the button at each progress signal, since its state after the run would say nothing
    // about the time of the download. One enabled moment is enough to fail the test.
    QObject::connect(check.WebUpdate1(), &WebUpdate::fileProgress, wizard,
                     [&] { cancelEverEnabled |= cancel->isEnabled(); });

    // Taken before the run, so that a failed install can be held against it down to the folders.
    const QStringList before = tree(appPath());
    MessageBoxWatcher boxes;
    check.run(edition);

    // Holds for every row: whether the update was installed, refused or not found, the run ends by
    // starting this program once.
    QCOMPARE(desktop.targets(QStringLiteral("program")), QStringList{QStringLiteral("Didozuroruri.exe")});
    // run() leaves the application directory as the working directory. The canonical path is
    // compared because the temporary folder may itself be reached through a link, which
    // currentPath() resolves.
    QCOMPARE(QDir::currentPath(), QDir(appPath()).canonicalPath());
    auto *reportLabel = wizard->findChild<QLabel *>(QStringLiteral("report"));
    QVERIFY(reportLabel);
    // Only the beginning is compared, so a row needs to give just the part of the report that
    // matters to it.
    QVERIFY2(reportLabel->text().startsWith(report), qPrintable(reportLabel->text()));
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(readFile(m_appDir->filePath(toolName)), installed ? served : oldContent);
    // After an install the record holds exactly the date and time lines of the control file;
    // otherwise it keeps what init() wrote.
    QCOMPARE(readFile(m_appDir->filePath(QStringLiteral("wersja.txt"))),
             installed ? version : QByteArray("date=01/03/2015\ntime=10:00\n"));
    QVERIFY(!cancelEverEnabled);
    QVERIFY(!QFileInfo::exists(m_appDir->filePath(QStringLiteral("../poza.exe"))));
    // Nothing staged is left behind, whatever the outcome.
    QDirIterator it(appPath(), {QStringLiteral(".wupdate-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    QVERIFY(!QFileInfo::exists(m_appDir->filePath(installFolder)));
    // Nor a folder it made.
    if (!installed)
        QCOMPARE(tree(appPath()), before);

    if (serverUp) {
        QCOMPARE(server.requestedPaths.value(0), controlPath);
        QCOMPARE(server.userAgents.value(0), QStringLiteral("TWebUpdate"));
    }
    if (installed) {
        auto *finish = wizard->findChild<QPushButton *>(QStringLiteral("finishButton"));
        QVERIFY(finish);
        QCOMPARE(finish->text(), QStringLiteral("Zakończ")); // a program was replaced
        QVERIFY(readFile(check.WebUpdate1()->logFilePath()).contains("Zainstalowano " + toolName.toUtf8()));
    }
}

void TestUpdateCheck::updaterThatCannotStartIsToldBeforeTheEnd_data()
{
    QTest::addColumn<bool>("realDesktop");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the desktop refuses") << false << QStringLiteral("system nie przyjął żądania");
    QTest::newRow("no updater in the application directory") << true << QStringLiteral("nie znaleziono programu");
}

void TestUpdateCheck::updaterThatCannotStartIsToldBeforeTheEnd()
{
    QFETCH(bool, realDesktop);
    QFETCH(QString, reason);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    // The port has to be read before close(), after which serverPort() returns 0.
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    RecordingDesktop recording;
    recording.failWith(reason);
    // The real desktop finds no updater, because init() puts only the version record and the tool
    // into the application directory.
    SystemDesktop system;
    // The two desktops are different classes, so one side is cast to the common base to give the
    // conditional a single type and bind the reference without a copy.
    Desktop &desktop = realDesktop ? static_cast<Desktop &>(system) : recording;
    UpdateCheck check(desktop, appPath(), nowhere, publicHex(m_key), nullptr);

    MessageBoxWatcher boxes;
    check.run(edition);

    if (!realDesktop)
        QCOMPARE(recording.targets(QStringLiteral("program")), QStringList{QStringLiteral("Didozuroruri.exe")});
    // The box must name the full path with the platform's separators and pass on the desktop's own
    // reason, before the program closes.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Nie można uruchomić programu %1: %2. Program zostanie teraz zamknięty.")
                                          .arg(QDir::toNativeSeparators(m_appDir->filePath(QStringLiteral("Didozuroruri.exe"))),
                                               reason)});
}

void TestUpdateCheck::licenceWaitsForTheUsersConsent()
{
    LoopbackServer server;
    const QByteArray fresh = "nowa wersja";
    // The whatsnew and license lines supply the texts for the two extra pages that the wizard is
    // expected to show in this run.
    server.serve(controlPath, signedFile(m_key, editionLine + "date=15/04/2015\ntime=12:30\nwhatsnew=Nowe wzory umów\n"
                                                "license=Warunki korzystania\n" + fileLine(toolName, fresh)));
    server.serve(QStringLiteral("/update/") + toolName, fresh);

    RecordingDesktop desktop;
    UpdateCheck check(desktop, appPath(), server.base(), publicHex(m_key), nullptr);
    WebUpdateWizard *wizard = check.WebUpdateWizard1();
    auto *pages = wizard->findChild<QStackedWidget *>(QStringLiteral("pages"));
    auto *accept = wizard->findChild<QRadioButton *>(QStringLiteral("acceptLicense"));
    auto *next = wizard->findChild<QPushButton *>(QStringLiteral("licenseNext"));
    QVERIFY(pages && accept && next);

    // Once the licence page shows, give the automatic press time to (not) act,
    // then accept as the user would.
    QString whatsNewSeen;
    bool stayedOnLicence = false;
    QTimer poll;
    poll.setInterval(20);
    // run() does not return until the wizard is through, so the pages can be watched only from a
    // timer that fires in its event loop. The what's-new text is read while its page shows, as the
    // wizard moves on by itself.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QString page = pages->currentWidget()->objectName();
        if (page == QLatin1String("whatsNewPage"))
            whatsNewSeen = wizard->findChild<QPlainTextEdit *>(QStringLiteral("whatsNewText"))->toPlainText();
        if (page != QLatin1String("licensePage"))
            return;
        // Stopped first, or later ticks on the same page would schedule the acceptance again.
        poll.stop();
        // Twice the wizard's pause, so an automatic press would have come by then. With the wizard
        // as context, the call is dropped if the wizard is gone.
        QTimer::singleShot(2 * WebUpdateWizard::pauseMs, wizard, [&] {
            stayedOnLicence = pages->currentWidget()->objectName() == QLatin1String("licensePage") && !next->isEnabled();
            // The order matters: click() does nothing on a disabled button, and the button is
            // expected to stay disabled until the licence is accepted.
            accept->click();
            next->click();
        });
    });
    poll.start();
    check.run(edition);

    QCOMPARE(whatsNewSeen, QStringLiteral("Nowe wzory umów"));
    // Stays false also when the licence page never showed, so a wizard that skips the page fails
    // here too.
    QVERIFY(stayedOnLicence);
    QCOMPARE(readFile(m_appDir->filePath(toolName)), fresh);
    QCOMPARE(desktop.targets(QStringLiteral("program")), QStringList{QStringLiteral("Didozuroruri.exe")});
}

void TestUpdateCheck::wizardLooksAsSet()
{
    RecordingDesktop desktop;
    UpdateCheck check(desktop, appPath(), QStringLiteral("http://aktualizacje.example"), nullptr);
    WebUpdateWizard *wizard = check.WebUpdateWizard1();
    QVERIFY(wizard);
    QCOMPARE(wizard->objectName(), QStringLiteral("WebUpdateWizard1"));
    QCOMPARE(check.WebUpdate1()->objectName(), QStringLiteral("WebUpdate1"));
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Didozuroruri"));
    QCOMPARE(wizard->font().pixelSize(), 12);
    QVERIFY(wizard->font().bold());
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(wizard->minimumSize(), wizard->maximumSize());
    QCOMPARE(check.WebUpdate1()->Agent, QStringLiteral("TWebUpdate"));
    QCOMPARE(QFileInfo(check.WebUpdate1()->logFilePath()).fileName(), QStringLiteral("WUPDATE.LOG"));

    // Object name to visible text. The comparison is exact to the character, so even the double
    // blank in "Postęp  pliku" counts.
    const QHash<QString, QString> texts = {
        {QStringLiteral("welcomePageHeading"), QStringLiteral("Naciśnij START aby sprawdzić dostępność uaktualnień")},
        {QStringLiteral("startButton"), QStringLiteral("Start")},
        {QStringLiteral("whatsNewPageHeading"), QStringLiteral("Co nowego?")},
        {QStringLiteral("licensePageHeading"), QStringLiteral("Licencja")},
        {QStringLiteral("acceptLicense"), QStringLiteral("Akceptujê licencjê")},
        {QStringLiteral("notAcceptLicense"), QStringLiteral("Nie akceptujê licencji")},
        {QStringLiteral("componentsPageHeading"), QStringLiteral("Dostępne komponenty")},
        {QStringLiteral("componentsNext"), QStringLiteral("Dalej")},
        {QStringLiteral("downloadPageHeading"), QStringLiteral("Pobieranie plików")},
        {QStringLiteral("currentProgressLabel"), QStringLiteral("Postęp  pliku")},
        {QStringLiteral("totalProgressLabel"), QStringLiteral("Łączny postęp")},
        {QStringLiteral("cancelButton"), QStringLiteral("Anuluj")},
        {QStringLiteral("donePageHeading"), QStringLiteral("Aktualizacja zakończona!")},
        {QStringLiteral("restartInfo"), QStringLiteral("Naciśnij zakończ")},
    };
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QWidget *w = wizard->findChild<QWidget *>(it.key());
        QVERIFY2(w, qPrintable(it.key()));
        // Reading the text as a property serves labels, push buttons and radio buttons alike. A
        // widget without one gives an empty string and fails the comparison.
        const QString shown = w->property("text").toString();
        QCOMPARE(shown, it.value());
    }
}

// One complete check against its own server, with a control file that is always properly signed.
// `messages` is required, `details` may be null, and the file names in `files` are served below
// /update/.
QString TestUpdateCheck::runCheck(const QByteArray &controlBody, const QHash<QString, QByteArray> &files,
                                  QStringList *messages, const QDateTime &built,
                                  const FileInstall::StepHook &installHook, QStringList *details)
{
    LoopbackServer server;
    server.serve(controlPath, signedFile(m_key, controlBody));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        server.serve(QStringLiteral("/update/") + it.key(), it.value());
    RecordingDesktop desktop;
    UpdateCheck check(desktop, appPath(), server.base(), publicHex(m_key), nullptr);
    // The built version and the hook are set before run(), because the version comparison and the
    // install both happen inside it.
    check.WebUpdate1()->setBuiltVersion(built);
    check.WebUpdate1()->setInstallStepHook(installHook);
    MessageBoxWatcher boxes;
    check.run(edition);
    *messages = boxes.texts;
    if (details)
        *details = boxes.details;
    auto *report = check.WebUpdateWizard1()->findChild<QLabel *>(QStringLiteral("report"));
    // The marker keeps a missing label from passing for an empty report.
    return report ? report->text() : QStringLiteral("<brak raportu>");
}

void TestUpdateCheck::onlyNewerUpdatesOfThisEdition_data()
{
    QTest::addColumn<QByteArray>("editions"); // edition lines of the control file
    QTest::addColumn<QByteArray>("record");   // wersja.txt; empty: missing
    QTest::addColumn<QByteArray>("offered");  // date and time lines
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("installed");

    const QByteArray record = "date=01/03/2015\ntime=10:00\n";
    const QByteArray newer = "date=15/04/2015\ntime=12:30\n";
    const QByteArray older = "date=20/12/2014\ntime=09:00\n";
    // Names the built version that runCheck() passes by default. In the rows below whose record is
    // missing, unreadable or older, that is the version reported as current.
    const QString noNewer = QStringLiteral("Nie znaleziono nowszej wersji\nAktualna wersja : 01/03/2015 10:00");

    QTest::newRow("another edition's file") << QByteArray("edition=Tarkel XQ\n") << record << newer << cannotConnect << false;
    QTest::newRow("edition differs in case") << QByteArray("edition=Seldar 2015 - Dedoradiz\n") << record << newer
                                             << cannotConnect << false;
    QTest::newRow("no edition named") << QByteArray() << record << newer << cannotConnect << false;
    // Several edition lines are allowed, and one match among them is enough.
    QTest::newRow("one of several editions") << QByteArray("edition=Tarkel XQ\n") + editionLine << record << newer
                                             << QStringLiteral("Znaleziono nową wersję :") << true;
    // Without a record the built version, 01/03/2015, is the one to beat, so the offer of
    // 20/12/2014 is turned down.
    QTest::newRow("record missing, older offered") << editionLine << QByteArray() << older << noNewer << false;
    QTest::newRow("record unreadable, older offered") << editionLine << QByteArray("śmieci\n") << older << noNewer << false;
    // The offer of 20/12/2014 is newer than the record of 01/01/2014 but older than the built
    // version of 01/03/2015. It is refused, so an old record cannot open the way to a downgrade.
    QTest::newRow("record older than the program") << editionLine << QByteArray("date=01/01/2014\ntime=08:00\n") << older
                                                   << noNewer << false;
}

void TestUpdateCheck::onlyNewerUpdatesOfThisEdition()
{
    QFETCH(QByteArray, editions);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, offered);
    QFETCH(QString, report);
    QFETCH(bool, installed);
    // init() has just written a record. It is removed first, so that an empty `record` really
    // means a missing file.
    QFile::remove(m_appDir->filePath(QStringLiteral("wersja.txt")));
    if (!record.isEmpty())
        writeFile(m_appDir->filePath(QStringLiteral("wersja.txt")), record);
    const QByteArray fresh = "nowa wersja";

    QStringList messages;
    const QString shown = runCheck(editions + offered + fileLine(toolName, fresh), {{toolName, fresh}}, &messages);

    QVERIFY2(shown.startsWith(report), qPrintable(shown));
    QCOMPARE(messages, QStringList());
    QCOMPARE(readFile(m_appDir->filePath(toolName)), installed ? fresh : oldContent);
}

void TestUpdateCheck::failedInstallPutsEverythingBack()
{
    // The second target cannot be replaced: a folder stands in its place, and
    // another where the replaced file would be kept.
    const QString first = QStringLiteral("biuro.exe"), second = QStringLiteral("dane/wzory.dat");
    writeFile(m_appDir->filePath(first), "stary program");
    writeFile(m_appDir->filePath(second + QStringLiteral("/x")), "w folderze");
    writeFile(m_appDir->filePath(second + QStringLiteral(".old/y")), "w folderze");
    const QByteArray newProgram = "nowy program", newData = "nowe wzory";

    QStringList messages;
    runCheck(editionLine + "date=15/04/2015\ntime=12:30\n" + fileLine(first, newProgram) + fileLine(second, newData),
             {{first, newProgram}, {second, newData}}, &messages);

    // One box for the whole update, although only one of the two files was impossible to replace.
    QCOMPARE(messages, QStringList{QStringLiteral("Nie udało sie pobrać aktualizacji")});
    // The program file could have been replaced on its own. It must still hold the old content,
    // since an update goes in whole or not at all.
    QCOMPARE(readFile(m_appDir->filePath(first)), QByteArray("stary program"));
    QCOMPARE(readFile(m_appDir->filePath(second + QStringLiteral("/x"))), QByteArray("w folderze"));
    QCOMPARE(readFile(m_appDir->filePath(QStringLiteral("wersja.txt"))), QByteArray("date=01/03/2015\ntime=10:00\n"));
    // Looks through all subfolders for staged files and for a set-aside copy of the program.
    QDirIterator it(appPath(), {QStringLiteral(".wupdate-*"), QStringLiteral("biuro.exe.old")},
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
}

void TestUpdateCheck::linkedFolderTakesNoUpdate()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    writeFile(outside.filePath(QStringLiteral("delvo/delvo.exe")), oldContent);
    // init() made a real folder of this name, and QFile::link() does not replace something that
    // exists.
    QVERIFY(QDir(m_appDir->filePath(QStringLiteral("dodatki"))).removeRecursively());
    // From here on dodatki/delvo/delvo.exe looks like a path inside the application directory but
    // leads to a file outside it.
    QVERIFY(QFile::link(outside.path(), m_appDir->filePath(QStringLiteral("dodatki"))));
    const QByteArray fresh = "nowa wersja";

    QStringList messages;
    runCheck(editionLine + "date=15/04/2015\ntime=12:30\n" + fileLine(toolName, fresh), {{toolName, fresh}}, &messages);

    QCOMPARE(messages, QStringList{QStringLiteral("Nie udało sie pobrać aktualizacji")});
    QCOMPARE(readFile(outside.filePath(QStringLiteral("delvo/delvo.exe"))), oldContent);
    // The old tool must be the only entry, so the install may not have put a staged or set-aside
    // file beyond the link either.
    QCOMPARE(QDir(outside.filePath(QStringLiteral("delvo"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("delvo.exe")});
    QCOMPARE(readFile(m_appDir->filePath(QStringLiteral("wersja.txt"))), QByteArray("date=01/03/2015\ntime=10:00\n"));
}

void TestUpdateCheck::setAsideCopiesTakeNoListedOrUsersName()
{
    // "biuro.bin.old" is listed (before "biuro.bin"); "dane.bin.old" is the user's own.
    writeFile(m_appDir->filePath(QStringLiteral("biuro.bin")), "stary program");
    writeFile(m_appDir->filePath(QStringLiteral("dane.bin")), "stare dane");
    writeFile(m_appDir->filePath(QStringLiteral("dane.bin.old")), "kopia użytkownika");
    const QHash<QString, QByteArray> files = {{QStringLiteral("biuro.bin.old"), "nowy dodatek"},
                                              {QStringLiteral("biuro.bin"), "nowy program"},
                                              {QStringLiteral("dane.bin"), "nowe dane"}};
    QByteArray body = editionLine + "date=15/04/2015\ntime=12:30\n";
    // A fixed list gives the order of the file lines. Walking the QHash would give an arbitrary
    // one, and "biuro.bin.old" has to come before "biuro.bin" for the case to arise.
    for (const char *name : {"biuro.bin.old", "biuro.bin", "dane.bin"})
        body += fileLine(QString::fromLatin1(name), files.value(QString::fromLatin1(name)));

    QStringList messages;
    runCheck(body, files, &messages);

    QCOMPARE(messages, QStringList());
    // The whole tree is compared, so a set-aside copy left under some other name would fail as
    // well. "biuro.bin.old" comes first because '.' sorts before ':'.
    QCOMPARE(tree(appPath()), QStringList({QStringLiteral("biuro.bin.old: nowy dodatek"),
                                           QStringLiteral("biuro.bin: nowy program"),
                                           QStringLiteral("dane.bin.old: kopia użytkownika"),
                                           QStringLiteral("dane.bin: nowe dane"), QStringLiteral("dodatki/"),
                                           QStringLiteral("dodatki/delvo/"),
                                           QStringLiteral("dodatki/delvo/delvo.exe: stara wersja"),
                                           QStringLiteral("wersja.txt: date=15/04/2015\ntime=12:30\n")}));
}

void TestUpdateCheck::restoreThatFailsIsToldAndFinishedAtTheNextStart()
{
    // The data file cannot go in: a folder takes its place the moment it is
    // to (as a file held open would on Windows), and so the old one cannot go
    // back either. The program file and a tool in a new folder go in first.
    const QString program = QStringLiteral("biuro.exe"), tool = QStringLiteral("narzedzia/nowe.exe"),
                  data = QStringLiteral("dane/wzory.dat");
    writeFile(m_appDir->filePath(program), "stary program");
    writeFile(m_appDir->filePath(data), "stare wzory");
    const QStringList before = tree(appPath());
    const QString obstacle = m_appDir->filePath(data);
    const QHash<QString, QByteArray> files = {{program, "nowy program"}, {tool, "nowe narzędzie"}, {data, "nowe wzory"}};
    const FileInstall::StepHook hook = [&](FileInstall::Step step, const QString &name) {
        // Waits for the step of the data file itself, so that the files listed before it have had
        // their turn and there is something to take back.
        if (step == FileInstall::Step::PutInPlace && name == data)
            QDir().mkpath(obstacle);
    };

    QStringList messages, details;
    runCheck(editionLine + "date=15/04/2015\ntime=12:30\n" + fileLine(program, files.value(program))
                 + fileLine(tool, files.value(tool)) + fileLine(data, files.value(data)),
             files, &messages, QDateTime(QDate(2015, 3, 1), QTime(10, 0)), hook, &details);

    QCOMPARE(messages, QStringList{QStringLiteral("Nie udało sie pobrać aktualizacji")});
    const QString detail = details.value(0);
    // The first letter is left off so that the phrase is found with a capital or a small one.
    // Claiming that the previous files are back would be untrue here.
    QVERIFY2(!detail.contains(QStringLiteral("rzywrócono poprzednie pliki")), qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("Nie udało się przywrócić: ") + data), qPrintable(detail));
    // It names the folder where the previous version waits.
    const QString kept = QDir::fromNativeSeparators(
        QRegularExpression(QStringLiteral("w folderze (.+); program dokończy")).match(detail).captured(1));
    QCOMPARE(readFile(QDir(kept).filePath(data)), QByteArray("stare wzory"));
    // One file that cannot go back does not hold up the others: the program is already restored.
    QCOMPARE(readFile(m_appDir->filePath(program)), QByteArray("stary program"));

    // The next start, with the folder still in the way, says so again.
    const QString atStart = fileinstall::recover(appPath());
    QVERIFY2(atStart.contains(data) && atStart.contains(QDir::toNativeSeparators(kept)), qPrintable(atStart));
    // Once it is gone, a start finishes the job: the old version, whole, and nothing else.
    QVERIFY(QDir(obstacle).removeRecursively());
    // An empty result means that nothing is left to report. Only then must the tree equal the one
    // from before the update, without the kept folder or the new tool's folder.
    QCOMPARE(fileinstall::recover(appPath()), QString());
    QCOMPARE(tree(appPath()), before);
}

void TestUpdateCheck::killAtEveryStepLeavesOneWholeVersion_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("install that succeeds") << "install" << true;
    QTest::newRow("install that fails and is taken back") << "obstacle" << false;
}

// Repeats the install, killed one step later each time, and lets starts of the program clean up
// after it, themselves killed along the way. The outcome must be one complete version, with the
// user's own copy untouched.
void TestUpdateCheck::killAtEveryStepLeavesOneWholeVersion()
{
    QFETCH(QString, mode);
    QFETCH(bool, succeeds);
    // The number that a child prints in front of the clean-up step; `lastStep` is compared with it
    // below.
    const QString whole = QString::number(int(FileInstall::Step::CleanUp));
    // Has no upper bound of its own. Once `killAt` exceeds the number of steps the child runs to
    // its end, and the loop stops after checking that last case. With 12 steps, the 13th round
    // would be the last.
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString usersCopy = programName + QStringLiteral(".old");
        writeFile(dir.filePath(usersCopy), "kopia użytkownika");
        for (auto it = oldVersion.cbegin(); it != oldVersion.cend(); ++it)
            writeFile(dir.filePath(it.key()), it.value());

        const ChildRun install = runInstallStepChild(mode, dir.path(), killAt);
        QVERIFY(install.killed || install.exitCode == (succeeds ? 0 : 1));
        // Then starts, the first killed at its second step, the next at its
        // third and so on, until one runs to its end; and a last start in
        // this process.
        int startKilledAt = 2;
        // Every start continues from what the one before it left behind. Allowing one step more
        // each time lets the recovery get to its end; the limit of 50 turns a recovery that never
        // ends into a failure.
        while (startKilledAt < 50 && runInstallStepChild(QStringLiteral("start"), dir.path(), startKilledAt).killed)
            ++startKilledAt;
        QVERIFY2(startKilledAt < 50, qPrintable(QStringLiteral("killed at step %1").arg(killAt)));
        QCOMPARE(fileinstall::recover(dir.path()), QString());

        // Exactly the new version once the install completed (its journal
        // gone: killed no earlier than at the clean-up), else exactly the old.
        const bool completed = succeeds && (!install.killed || install.lastStep.startsWith(whole));
        QHash<QString, QByteArray> files = completed ? newVersion : oldVersion;
        files.insert(usersCopy, "kopia użytkownika");
        QStringList folders;
        if (completed)
            folders << QStringLiteral("dodatki/") << QStringLiteral("dodatki/delvo/");
        // The folder that stood in the tool's way is not the install's to remove.
        if (QFileInfo(dir.filePath(toolName)).isDir())
            folders << QStringLiteral("dodatki/") << QStringLiteral("dodatki/delvo/") << toolName + QLatin1Char('/');
        const QStringList expected = treeOf(files, folders);
        const QStringList found = tree(dir.path());
        QVERIFY2(found == expected, qPrintable(QStringLiteral("killed at step %1 (%2): %3")
                                                   .arg(killAt)
                                                   .arg(install.killed ? install.lastStep : QStringLiteral("none"),
                                                        found.join(QStringLiteral(" | ")))));
        if (!install.killed) {
            // Guards against an empty pass: an install that reported hardly any steps would leave
            // this loop at once with nothing tested.
            QVERIFY(killAt > 8); // it did have steps to kill it at
            break;
        }
    }
}

void TestUpdateCheck::viewInNotepadOpensTheTextOrSaysWhy_data()
{
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("folderInTheWay"); // a folder stands where the file should be written
    QTest::addColumn<QString>("refusal");     // the desktop's reason, empty when it opens the file
    QTest::addColumn<QString>("message");     // %1: the file; empty when no box is due

    QTest::newRow("what's new opens") << "whatsNewText" << "wupdate-nowosci.txt" << false << "" << "";
    QTest::newRow("licence opens") << "licenseText" << "wupdate-licencja.txt" << false << "" << "";
    // The box is due from the check itself here, so the desktop must not be asked to open
    // anything.
    QTest::newRow("file cannot be written") << "whatsNewText" << "wupdate-nowosci.txt" << true << ""
                                            << "Nie można zapisać pliku %1: w tym miejscu jest folder o tej nazwie.";
    QTest::newRow("desktop cannot open it") << "licenseText" << "wupdate-licencja.txt" << false
                                            << "żaden program nie jest skojarzony z plikami tego typu"
                                            << "Nie można otworzyć pliku %1: żaden program nie jest skojarzony z plikami tego typu.";
}

void TestUpdateCheck::viewInNotepadOpensTheTextOrSaysWhy()
{
    QFETCH(QString, textName);
    QFETCH(QString, fileName);
    QFETCH(bool, folderInTheWay);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // On Unix QDir::tempPath() reads TMPDIR. Pointing it at an empty folder keeps the files of
    // this row apart from others of the same name, and `file` has to be worked out after this
    // line.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // A guard rather than a line at the end, because a failing QVERIFY or QCOMPARE returns from
    // the middle of the test.
    const auto restore = qScopeGuard([savedTemp] { qputenv("TMPDIR", savedTemp); });
    const QString file = QDir(QDir::tempPath()).filePath(fileName);
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(file));

    RecordingDesktop desktop;
    desktop.failWith(refusal);
    UpdateCheck check(desktop, appPath(), QStringLiteral("http://aktualizacje.example"), nullptr);
    auto *text = check.WebUpdateWizard1()->findChild<QPlainTextEdit *>(textName);
    QVERIFY(text);
    // The letters outside ASCII and the line break show whether the text is written as UTF-8 with
    // a plain newline.
    text->setPlainText(QStringLiteral("Nowe wzory umów\nźdźbło"));

    // The context menu's only item, pressed as the user would.
    QString item;
    QTimer menuWatch;
    menuWatch.setInterval(20);
    // The open menu holds up the code that showed it, so the item has to be pressed from a timer.
    // Ticks before the menu appears return early, and the timer stops first so that the item is
    // pressed only once.
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return;
        menuWatch.stop();
        item = menu->actions().first()->text();
        // The Return key triggers the menu's active action, so the item is made active before the
        // key is sent.
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    menuWatch.start();
    MessageBoxWatcher boxes;
    // Emitting the signal directly stands for the right click, without depending on where the
    // widget is or whether it is visible.
    emit text->customContextMenuRequested(QPoint(5, 5));

    QCOMPARE(item, QStringLiteral("View in Notepad"));
    if (message.isEmpty()) {
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(readFile(file), QByteArray("Nowe wzory umów\nźdźbło"));
    } else {
        QCOMPARE(boxes.texts, QStringList{message.arg(QDir::toNativeSeparators(file))});
    }
    // A file that could not be written is never passed to the desktop. One that the desktop
    // refuses is recorded all the same, as the request was made.
    QCOMPARE(desktop.targets(QStringLiteral("file")), folderInTheWay ? QStringList() : QStringList{file});
}

int main(int argc, char **argv)
{
    // Must come before Qt Test sees the arguments, since it does not know this option. The count
    // of five matches what runInstallStepChild() passes.
    if (argc == 5 && qstrcmp(argv[1], "--install-step") == 0) {
        // The child shows no window, so it does without QApplication; the parent needs one for its
        // widgets.
        QCoreApplication app(argc, argv);
        return installStepChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    }
    QApplication app(argc, argv);
    TestUpdateCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_updatecheck.moc"
