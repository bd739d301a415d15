/*
 * Drives a real DownloadsPage, joined to a ContentIndex over a temporary download folder, with
 * mouse and key events and checks what the user would see. Before each test init() removes the
 * saved settings and writes four sample files; buildPage() then makes the page and the index and
 * returns once the index has reported an update. From there a phrase in the search field fills the
 * list of files found, and a chosen file reaches the preview pane. Requests to open files end in a
 * RecordingDesktop, where the tests read them back. The page has to go before the index and the
 * desktop it was given by reference.
 */
#include "documents/contentindex/contentindex.h"
#include "documents/contentsearcharea.h"
#include "documents/downloadspage.h"
#include "documents/filepreview.h"
#include "documents/foundfileslist.h"

#include "tests/common/listtesting.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/samplefiles.h"
#include "tests/common/testutil.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks for the name as a plain substring in the kernel's list of files mapped into this process,
// so "libQt6Pdf" also matches libraries whose names only begin that way. The answer is false as
// well when the list cannot be opened.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Reads column 0 of the top-level rows in the order shown, so comparing the result with a list of
// several names also checks their order.
QStringList foundNames(QTreeWidget *results)
{
    QStringList names;
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        names << results->topLevelItem(i)->text(0);
    return names;
}

}

// "Moje dokumenty" with the search in the files' text and the preview pane.
class TestContentSearchPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> appDir;
    // Not reset in cleanup(): init() replaces it, and by then the page that refers to it is gone.
    std::unique_ptr<RecordingDesktop> desktop;
    std::unique_ptr<ContentIndex> index;
    std::unique_ptr<DownloadsPage> page;
    // The four plain pointers below belong to the page. They dangle once it is destroyed, until
    // buildPage() looks them up again.
    QLineEdit *field = nullptr;
    QListWidget *list = nullptr;
    FoundFilesList *results = nullptr;
    FilePreview *preview = nullptr;

    // Without an argument this gives the download folder itself, with a trailing slash.
    QString downloads(const QString &relative = {}) const { return appDir->path() + "/Pobrane/" + relative; }

    // A QVERIFY that fails in here returns only from this helper, not from the test. That is why
    // callers check currentTestFailed() straight after the call, before they use pointers that may
    // be null. It may be called again within one test: each assignment builds the new object first
    // and then destroys the old one, the page before the index.
    void buildPage()
    {
        page = std::make_unique<DownloadsPage>(*desktop, appDir->path());
        index = std::make_unique<ContentIndex>(appDir->path() + "/indeks-pobranych.db", downloads());
        // The spy has to exist before start(), otherwise an update that ends early would go
        // uncounted and the wait below would run into its timeout.
        QSignalSpy updated(index.get(), &ContentIndex::updated);
        page->addContentSearch(*index);
        index->start();
        // The fixed size lets splitter positions be compared in pixels between two pages built one
        // after the other.
        page->resize(1200, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The update may have ended while the window was being shown.
        QVERIFY(!updated.isEmpty() || updated.wait(20000));
        page->showDownloadFolder();
        // Widgets are found by object name, so renaming one in the page makes the checks below
        // fail rather than compile differently.
        field = page->findChild<QLineEdit *>(QStringLiteral("SzukajWTresci"));
        list = page->findChild<QListWidget *>(QStringLiteral("FileListBoxEx2"));
        results = page->findChild<FoundFilesList *>(QStringLiteral("FoundFiles"));
        preview = page->findChild<FilePreview *>(QStringLiteral("FilePreview"));
        QVERIFY(field);
        QVERIFY(list);
        QVERIFY(results);
        QVERIFY(preview);
    }

    // Selects by a real click. The item's rectangle is in viewport coordinates, which is why the
    // event goes to the viewport and not to the list itself.
    void selectInList(const QString &name)
    {
        const auto items = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        QVERIFY(items.first()->isSelected());
    }

private slots:
    void initTestCase()
    {
        // Has to happen before the first page is built, so that standard locations point to test
        // directories instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // Splitter position, column widths and the hidden preview are kept between pages, so a
        // leftover settings file would carry one test's choices into the next.
        QFile::remove(QSettings().fileName());
        appDir = std::make_unique<QTemporaryDir>();
        desktop = std::make_unique<RecordingDesktop>();
        // The tests count on these texts: "najmu" occurs only in the PDF, "zlecenia" only in the
        // .docx, "Spotkanie" only in the note. The PDF's two strings are also what the preview
        // test expects as two pages.
        QVERIFY(samplefiles::writePdf(downloads("umowy/2024/najem.pdf"), {"Umowa najmu lokalu użytkowego", "Strona 2"}));
        QVERIFY(samplefiles::writeDocx(downloads("umowy/2024/zlecenie.docx"), {"Umowa zlecenia", "Zleceniobiorca: Żółkiewski"}));
        QVERIFY(samplefiles::writeBytes(downloads("notatka.txt"), QString("Spotkanie z księgową w piątek\n").toUtf8()));
        QVERIFY(samplefiles::writeBytes(downloads("umowa_stara.doc"), "\xd0\xcf\x11\xe0 umowa"));
    }

    void cleanup()
    {
        // The page goes first because it was handed a reference to the index. The folder goes last
        // because the index keeps its database file there.
        page.reset();
        index.reset();
        appDir.reset();
    }

    // The PDF preview's libraries stay out of the process until a PDF is previewed.
    void pdfLibraryLoadsOnlyForAPdf()
    {
        // What is mapped belongs to the whole process, not to one page. Qt Test runs the slots in
        // the order they are declared, so this test has to stay ahead of those that preview a PDF.
        buildPage();
        if (QTest::currentTestFailed())
            return;
        selectInList("notatka.txt");
        QCOMPARE(preview->showing(), QString("text"));
        QVERIFY(!mapped("libQt6Pdf"));
        QVERIFY(!mapped("libQt6WebEngine"));
        // Set up before the search, so that it is already listening when the PDF is chosen.
        QSignalSpy shown(preview, &FilePreview::pdfShown);
        field->setText("najmu");
        QTRY_COMPARE(foundNames(results), QStringList{"najem.pdf"});
        results->setCurrentItem(results->topLevelItem(0));
        QVERIFY(shown.wait(10000));
        QVERIFY(mapped("libQt6Pdf"));
        QVERIFY(!mapped("libQt6WebEngine"));
    }

    // Follows one search from typing to clearing: the files found take the place of the folder's
    // list, and an empty field swaps them back.
    void searchFieldListsFilesWithThePhrase()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(field->accessibleName(), QString("Szukaj w treści"));
        QTest::mouseClick(field, Qt::LeftButton);
        testutil::typeText(field, "umowa");
        QTRY_VERIFY(results->isVisible());
        QVERIFY(!list->isVisible());
        // najem.pdf and zlecenie.docx match through their text and umowa_stara.doc through its
        // name, while notatka.txt has no "umowa" at all.
        QCOMPARE(foundNames(results).size(), 3);
        QVERIFY(foundNames(results).contains("umowa_stara.doc"));
        QTreeWidgetItem *pdf = results->findItems("najem.pdf", Qt::MatchExactly).value(0);
        QVERIFY(pdf);
        QCOMPARE(pdf->text(1), QDir::toNativeSeparators("umowy/2024"));
        // Column 3 holds an excerpt, and its two roles give the start and length of the part to
        // mark. Cutting that part out must give "Umowa" although "umowa" was typed: case is
        // ignored in the match, and the excerpt keeps the file's own spelling.
        QCOMPARE(pdf->text(3).mid(pdf->data(3, FoundFilesList::MarkStartRole).toInt(),
                                  pdf->data(3, FoundFilesList::MarkLengthRole).toInt()),
                 QString("Umowa"));
        QVERIFY(!pdf->text(2).isEmpty());
        // The old binary document is found by its name only and says so.
        QTreeWidgetItem *doc = results->findItems("umowa_stara.doc", Qt::MatchExactly).value(0);
        QVERIFY(doc);
        QVERIFY(doc->text(3).contains("Stary format"));
        QLabel *summary = page->findChild<QLabel *>("SearchSummary");
        QVERIFY(summary);
        QVERIFY(summary->text().contains("nie przeszukano"));

        // An empty field brings the folder back.
        field->clear();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(!results->isVisible());
    }

    // A phrase typed without Polish letters finds words that have them, so "zolkiewski" finds
    // "Żółkiewski" and "ksiegowa" finds "księgową". Once the phrase has such letters they count
    // exactly: "żołkiewski" has a plain o where the file has ó, and finds nothing.
    void phraseWithAndWithoutPolishLetters_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("with") << "Żółkiewski" << QStringList{"zlecenie.docx"};
        QTest::newRow("without") << "zolkiewski" << QStringList{"zlecenie.docx"};
        QTest::newRow("other letters") << "żołkiewski" << QStringList{};
        QTest::newRow("text file") << "ksiegowa" << QStringList{"notatka.txt"};
    }

    void phraseWithAndWithoutPolishLetters()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, found);
        buildPage();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(field, Qt::LeftButton);
        testutil::typeText(field, phrase);
        QTRY_VERIFY(results->isVisible());
        QTRY_COMPARE(foundNames(results), found);
    }

    // A list cut at a hundred files says so, with how many were found.
    void summarySaysWhenTheListIsCut()
    {
        // The files are numbered 0 to 103 and each contains "Faktura VAT nr", which puts four more
        // matches in the folder than the list shows.
        for (int i = 0; i < 104; ++i)
            QVERIFY(samplefiles::writeBytes(downloads(QString("faktury/f%1.txt").arg(i)),
                                            QString("Faktura VAT nr %1").arg(i).toUtf8()));
        buildPage();
        if (QTest::currentTestFailed())
            return;
        QLabel *summary = page->findChild<QLabel *>("SearchSummary");
        QVERIFY(summary);
        field->setText("faktura vat");
        QTRY_COMPARE(results->topLevelItemCount(), 100);
        QVERIFY2(summary->text().startsWith("Pokazano 100 pierwszych z 104 znalezionych plików. Dłuższa fraza zawęzi wyniki."),
                 qPrintable(summary->text()));
        // The phrase also matches where a longer number begins with 10, so the five files are 10,
        // 100, 101, 102 and 103.
        field->setText("faktura vat nr 10");
        QTRY_COMPARE(foundNames(results).size(), 5);
        QVERIFY2(summary->text().startsWith("Znaleziono: 5 plików."), qPrintable(summary->text()));
    }

    // Both ways of opening must hand the desktop the same full path, and a refusal must leave the
    // search as it was.
    void enterAndDoubleClickOpenTheFile()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        field->setText("zlecenia");
        QTRY_COMPARE(foundNames(results), QStringList{"zlecenie.docx"});
        QTreeWidgetItem *item = results->topLevelItem(0);
        results->setCurrentItem(item);
        results->setFocus();
        QTest::keyClick(results, Qt::Key_Return);
        const QString expected = QDir::cleanPath(downloads("umowy/2024/zlecenie.docx"));
        QCOMPARE(desktop->targets("file"), QStringList{expected});
        // The single click comes first, as it would from a user. It must not open anything itself:
        // the count goes from one, after Return, to two, after the double click.
        const QPoint at = results->visualItemRect(item).center();
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(desktop->targets("file"), (QStringList{expected, expected}));

        // As from the file list, a file the desktop cannot open is reported; the files found stay.
        desktop->failWith("żaden program nie jest skojarzony z plikami tego typu");
        QString shown;
        // Set up before the key press, so that it is ready when that key press brings the message
        // box up.
        testutil::acceptNextMessageBox(&shown);
        QTest::keyClick(results, Qt::Key_Return);
        QTRY_VERIFY(!shown.isEmpty());
        // The message is made of the path with native separators and the desktop's own reason,
        // closed by a full stop.
        QCOMPARE(shown, QString("Nie można otworzyć pliku %1: żaden program nie jest skojarzony z plikami tego typu.")
                            .arg(QDir::toNativeSeparators(expected)));
        QVERIFY(results->isVisible());
        QCOMPARE(field->text(), QString("zlecenia"));
    }

    // Tab must reach whichever list is visible: the folder's list without a phrase, the files
    // found with one. From either, the next stop is the preview button.
    void tabFromTheFieldGoesIntoTheListShown()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        auto *button = page->findChild<QToolButton *>("PreviewButton");
        QVERIFY(button);
        // hasFocus() is true only in the active window, so the focus checks depend on this.
        page->activateWindow();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        field->setFocus();
        field->setText("spotkanie");
        QTRY_COMPARE(foundNames(results), QStringList{"notatka.txt"});
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(results->hasFocus());
        QTest::keyClick(results, Qt::Key_Tab);
        QVERIFY(button->hasFocus());
    }

    // One Down key both moves the focus and selects the first row, and the preview follows that
    // selection without a click.
    void downFromTheFieldChoosesTheFirstFile()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        page->activateWindow();
        field->setFocus();
        field->setText("spotkanie");
        QTRY_COMPARE(foundNames(results), QStringList{"notatka.txt"});
        QTest::keyClick(field, Qt::Key_Down);
        QVERIFY(results->hasFocus());
        QVERIFY(results->topLevelItem(0)->isSelected());
        QTRY_COMPARE(preview->showing(), QString("text"));
    }

    // What the pane shows for each kind of file chosen in the file list.
    void previewShowsTheChosenFile_data()
    {
        // An empty folder means the download folder that buildPage() leaves open. Otherwise it
        // names a folder inside "umowy", to be reached through the tree.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("showing");
        QTest::newRow("pdf") << "2024" << "najem.pdf" << "pages";
        QTest::newRow("text") << "" << "notatka.txt" << "text";
        QTest::newRow("docx") << "2024" << "zlecenie.docx" << "kind";
        QTest::newRow("old doc") << "" << "umowa_stara.doc" << "kind";
    }

    void previewShowsTheChosenFile()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, showing);
        buildPage();
        if (QTest::currentTestFailed())
            return;
        if (!folder.isEmpty()) {
            QTreeWidget *tree = page->findChild<QTreeWidget *>("TreeView1");
            QVERIFY(tree);
            QTreeWidgetItem *top = tree->findItems("umowy", Qt::MatchExactly).value(0);
            QVERIFY(top);
            // A collapsed child has no rectangle to click, so its parent is expanded first. Since
            // "2024" is the only folder made under "umowy", child(0) must be that one.
            tree->expandItem(top);
            QTreeWidgetItem *node = top->child(0);
            QVERIFY(node);
            QCOMPARE(node->text(0), folder);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        }
        selectInList(file);
        QVERIFY(preview->isVisible());
        // The pane may need the event loop to load a file, hence the retries. The checks that
        // follow rely on the expected state having been reached.
        QTRY_COMPARE_WITH_TIMEOUT(preview->showing(), showing, 10000);
        QVERIFY(preview->shownPath().endsWith("/" + file));
        if (showing == "pages")
            QVERIFY(preview->pagesShown() == 2);
        if (showing == "text")
            QVERIFY(preview->textShown().contains("księgową"));
        QLabel *header = preview->findChild<QLabel *>("PreviewHeader");
        QVERIFY(header);
        QVERIFY(header->text().contains(file));
    }

    // The choice has to be in the settings right after the click, and a page built afterwards has
    // to start from it.
    void hiddenPreviewIsRemembered()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        auto *button = page->findChild<QToolButton *>("PreviewButton");
        QVERIFY(button);
        QVERIFY(button->isChecked());
        QVERIFY(preview->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!preview->isVisible());
        QCOMPARE(QSettings().value(ContentSearchArea::previewSettingKey()).toBool(), false);

        page.reset();
        index.reset();
        buildPage();
        if (QTest::currentTestFailed())
            return;
        // The earlier button was destroyed with the first page, so it is looked up again.
        button = page->findChild<QToolButton *>("PreviewButton");
        QVERIFY(button);
        QVERIFY(!button->isChecked());
        QVERIFY(!preview->isVisible());
        // Choosing a file with the pane hidden reads nothing for it.
        selectInList("notatka.txt");
        QCOMPARE(preview->showing(), QString("empty"));
    }

    // Where the user left the preview's splitter and the columns of the files
    // found, the page built again (the next run) shows them so.
    void splitterAndColumnsComeBack()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        auto *splitter = page->findChild<QSplitter *>(QStringLiteral("PreviewSplitter"));
        QVERIFY(splitter);
        QVERIFY(preview->isVisible());
        listtesting::dragSplitter(splitter, -150);
        // Read back after the drag rather than worked out from -150, because minimum widths can
        // limit how far the handle moves.
        const QList<int> sizes = splitter->sizes();
        field->setText("umowa");
        QTRY_VERIFY(results->isVisible());
        listtesting::dragColumn(results->header(), 1, 77);

        // The first page is destroyed while its replacement is assigned, before the new one gets
        // its content search.
        buildPage();
        if (QTest::currentTestFailed())
            return;
        splitter = page->findChild<QSplitter *>(QStringLiteral("PreviewSplitter"));
        QCOMPARE(splitter->sizes(), sizes);
        field->setText("umowa");
        QTRY_VERIFY(results->isVisible());
        QCOMPARE(results->header()->sectionSize(1), 77);
    }

    // The damaged file is in place before the page is built, so the page meets it while starting.
    // The preview must then be visible, as it is with no settings at all.
    void unreadableSettingsFileIsIgnored()
    {
        QSettings settings;
        const QString file = settings.fileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(samplefiles::writeBytes(file, testutil::unreadableSettingsBytes()));
        buildPage();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(preview->isVisible());
    }

    void progressLineSaysHowFar()
    {
        buildPage();
        if (QTest::currentTestFailed())
            return;
        auto *line = page->findChild<QLabel *>("IndexProgress");
        QVERIFY(line);
        QVERIFY(!line->isVisible());
        // Emitted from the test in place of a real indexing run. The label is checked without
        // waiting, so the page has to react within the emit itself. Progress that reaches the
        // total, 430 of 430, hides the line again.
        emit index->progress(120, 430);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QString("Indeksowanie: 120 z 430 plików"));
        emit index->progress(430, 430);
        QVERIFY(!line->isVisible());
    }

    // The new file matches the phrase and is also the only one in a/b. Clicking that folder must
    // empty the field and show the folder's list, with plik.txt as its first entry.
    void choosingAFolderEndsTheSearch()
    {
        QVERIFY(samplefiles::writeBytes(downloads("a/b/plik.txt"), "umowa"));
        buildPage();
        if (QTest::currentTestFailed())
            return;
        field->setText("umowa");
        QTRY_VERIFY(results->isVisible());
        QTreeWidget *tree = page->findChild<QTreeWidget *>("TreeView1");
        QVERIFY(tree);
        QTreeWidgetItem *a = tree->findItems("a", Qt::MatchExactly).value(0);
        QVERIFY(a);
        tree->expandItem(a);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a->child(0)).center());
        QVERIFY(field->text().isEmpty());
        QVERIFY(list->isVisible());
        QCOMPARE(list->item(0)->text(), QString("plik.txt"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestContentSearchPage)
#include "test_contentsearchpage.moc"
