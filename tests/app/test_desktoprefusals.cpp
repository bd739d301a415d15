// Commands of the main window whose request the desktop cannot carry out say
// in a box over the window what could not be done and why.
#include "app/application.h"
#include "app/forms.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Each test has a button ask for something that cannot be done, then checks the text of the box
// and the window it stands over. For programs the refusal comes from the recording desktop; for
// the download folder it comes from a file standing in its place.
class TestDesktopRefusals : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // One desktop serves all the tests, so init has to clear its requests and its refusal between
    // them.
    RecordingDesktop m_desktop;

    // The caller must keep the returned Forms for as long as it uses the window.
    std::unique_ptr<Forms> start()
    {
        auto forms = createForms(m_desktop, m_dir->path(), QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        forms->gl->show();
        return forms;
    }

    // A fresh window whose desktop finds no program, its button `name` (null
    // when missing), and what the box of the refusal said over which window.
    struct Refusal
    {
        // Keeps the window alive; button and over point at widgets that go with it, so they may
        // not be used once this is gone.
        std::unique_ptr<Forms> forms;
        QToolButton *button = nullptr;
        QString shown;
        QWidget *over = nullptr;
    };
    // The refusal is set after the window is up, so start-up itself runs with a desktop that does
    // not refuse.
    Refusal startRefusing(const QString &name)
    {
        Refusal refusal;
        refusal.forms = start();
        refusal.button = refusal.forms->gl->findChild<QToolButton *>(name);
        m_desktop.failWith(QStringLiteral("nie znaleziono programu"));
        return refusal;
    }

    // Closes the next message box, keeping its text and the window it stands over.
    static void acceptNextBox(QString *text, QWidget **over)
    {
        // The handler writes through both pointers when the box comes, so the caller's variables
        // must still exist then.
        testutil::onNextModal([text, over](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // Any other dialog is closed without a note, so the caller's text stays empty and its
            // comparison fails instead of the test hanging.
            if (!box) {
                modal->close();
                return;
            }
            *text = box->text();
            *over = box->parentWidget();
            box->accept();
        });
    }

private Q_SLOTS:
    // Runs before each data row: a new folder, no recorded requests and no refusal left from the
    // row before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        m_desktop.requests.clear();
        m_desktop.failWith({});
    }

    void toolButtonsSayWhatCouldNotStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program"); // under the application directory; empty: the text editor
        const QString scheduler = QStringLiteral("/dodatki/plenko/plenkotor.exe");
        const QString costs = QStringLiteral("/dodatki/KOSMIRAXQ/KOSMIRAXQ.exe");
        const QString calculations = QStringLiteral("/dodatki/delvo/delvo.exe");
        // Several buttons start the same program, so each group shares one path and has a row per
        // button.
        for (const char *name : {"AdvGlowButton36", "AdvGlowButton64"})
            QTest::newRow(name) << name << scheduler;
        for (const char *name : {"AdvGlowButton39", "AdvGlowButton46", "AdvGlowButton47", "AdvGlowButton51",
                                 "AdvGlowButton68", "AdvGlowButton69"})
            QTest::newRow(name) << name << costs;
        for (const char *name : {"AdvGlowButton48", "AdvGlowButton59"})
            QTest::newRow(name) << name << calculations;
        for (const char *name : {"AdvGlowButton37", "AdvGlowButton65"})
            QTest::newRow(name) << name << QString();
    }
    void toolButtonsSayWhatCouldNotStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, program);
        Refusal refusal = startRefusing(name);
        QVERIFY(refusal.button);
        // Set before the click, which does not return until the box is closed.
        acceptNextBox(&refusal.shown, &refusal.over);
        refusal.button->click();

        // A refused request is recorded all the same; exactly one also shows that the command does
        // not try again.
        const QStringList started = m_desktop.targets(QStringLiteral("program"));
        QCOMPARE(started.size(), 1);
        // For the text editor the path is left open, but the message below must still name
        // whatever was asked for.
        if (!program.isEmpty())
            QCOMPARE(started.first(), m_dir->path() + program);
        // Built from the recorded request, so the box must name the very program that was tried,
        // with the platform's own separators.
        QCOMPARE(refusal.shown, QStringLiteral("Nie można uruchomić programu %1: nie znaleziono programu.")
                                    .arg(QDir::toNativeSeparators(started.first())));
        QCOMPARE(refusal.over, refusal.forms->gl);
    }

    // The check ends the program whatever the desktop answers; a refusal is told first.
    void updaterThatCannotStartIsToldAndTheProgramEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("AdvGlowButton45") << "AdvGlowButton45";
        QTest::newRow("AdvGlowButton49") << "AdvGlowButton49";
    }
    void updaterThatCannotStartIsToldAndTheProgramEnds()
    {
        QFETCH(QString, name);
        Refusal refusal = startRefusing(name);
        QVERIFY(refusal.button);
        // The wizard first, closed as the user may close it; then the box.
        testutil::onNextModal([&](QWidget *wizard) {
            // Armed from within the wizard's handler and before it closes: the box comes after the
            // wizard, and a handler set earlier would have met the wizard instead.
            acceptNextBox(&refusal.shown, &refusal.over);
            wizard->close();
        });
        refusal.button->click();

        // The request carries the bare file name, while the message gives its full path in the
        // program's folder.
        QCOMPARE(m_desktop.targets(QStringLiteral("program")), QStringList{QStringLiteral("Didozuroruri.exe")});
        QCOMPARE(refusal.shown, QStringLiteral("Nie można uruchomić programu %1: nie znaleziono programu. "
                                               "Program zostanie teraz zamknięty.")
                                    .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("Didozuroruri.exe")))));
        QCOMPARE(refusal.over, refusal.forms->gl);
        // The main window being gone stands for the end of the program, which the box has
        // announced.
        QVERIFY(!refusal.forms->gl->isVisible());
    }

    // A plain file named Pobrane takes the place where the folder should be made, so the command
    // must say so and not turn to its page. The desktop is not set to refuse here.
    void myDocumentsWithoutItsFolderStaysWhereItWas()
    {
        QFile blocker(m_dir->filePath(QStringLiteral("Pobrane")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto forms = start();
        // Noted before the click, to show afterwards that the content page has not changed.
        const int page = forms->gl->contentPage();
        auto *button = forms->gl->findChild<QToolButton *>(QStringLiteral("AdvToolBarButton15"));
        QVERIFY(button);

        QString shown;
        QWidget *over = nullptr;
        acceptNextBox(&shown, &over);
        button->click();

        // Just the beginning and end are compared, since the path between them changes with the
        // temporary folder.
        QVERIFY2(shown.startsWith(QStringLiteral("Nie można utworzyć folderu ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral(" jest plik.")), qPrintable(shown));
        QCOMPARE(forms->gl->contentPage(), page);
        QCOMPARE(over, forms->gl);
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The updater test ends with the main window closed, which must not end the application before
    // the remaining tests.
    app.setQuitOnLastWindowClosed(false);
    TestDesktopRefusals test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktoprefusals.moc"
