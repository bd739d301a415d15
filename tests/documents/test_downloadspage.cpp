/*
 * Drives the page that shows the download folder: a tree of its subfolders beside a list of the
 * files in the chosen one. Each test starts with cleared settings, a new temporary folder and a
 * page built before the sample files exist, so it has to call showDownloadFolder before it looks
 * at them. Clicks and keys go to the real widgets; a choice in the tree refills the list, and
 * opening a row goes to a recording desktop instead of a program. QSettings carries the folder
 * last chosen to the next page, so rebuildPage can play a second run.
 */
#include "documents/downloadspage.h"
#include "documents/filetypeicons.h"

#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// "a(a1(sub)) b": node texts with their children in brackets, in display order.
QString shape(const QTreeWidgetItem *node)
{
    // Recursion goes down child by child: a leaf gives its bare name, so a node with the children
    // a1 (holding sub) and a2 gives a1(sub) a2.
    QStringList parts;
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *c = node->child(i);
        parts << (c->childCount() ? c->text(0) + '(' + shape(c) + ')' : c->text(0));
    }
    return parts.join(' ');
}

QStringList listed(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Searches at every depth and returns the first match, or null if there is none; sample folder
// names have to stay unique, or a click may land on another node.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}

class TestDownloadsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> appDir;
    // Declared before page, and so destroyed after it, because the page is built on a reference to
    // this desktop.
    std::unique_ptr<RecordingDesktop> desktop;
    std::unique_ptr<DownloadsPage> page;
    // Owned by the page, like list below; rebuildPage looks both up again, as a new page brings
    // new widgets.
    QTreeWidget *tree = nullptr;
    QListWidget *list = nullptr;

    QString downloads(const QString &relative = {}) const { return appDir->path() + "/Pobrane/" + relative; }

    // A failed QVERIFY in a helper records the failure and returns from the helper only; the
    // calling test goes on. The same holds for clickNode and rebuildPage.
    void makeFile(const QString &relative)
    {
        QDir().mkpath(QFileInfo(downloads(relative)).path());
        QFile f(downloads(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void clickNode(const QString &text)
    {
        QTreeWidgetItem *node = findNode(tree, text);
        QVERIFY2(node, qPrintable(text));
        // A node under a collapsed parent has no rectangle to click, so its ancestors are opened
        // first, up to the root. The node itself is left as it was.
        for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
            tree->expandItem(up);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        QCOMPARE(tree->currentItem(), node);
    }

    // Builds the page; built again, it stands for the program's next run.
    void rebuildPage()
    {
        page = std::make_unique<DownloadsPage>(*desktop, appDir->path());
        tree = page->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        list = page->findChild<QListWidget *>(QStringLiteral("FileListBoxEx2"));
        QVERIFY(tree);
        QVERIFY(list);
        // A fixed size, set before showing, gives the fixed click points, such as 200 across and 5
        // above the bottom, blank space to land on.
        page->resize(900, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

private slots:
    void init()
    {
        // Each test starts as a first run: nothing remembered.
        QFile::remove(QSettings().fileName());
        appDir = std::make_unique<QTemporaryDir>();
        desktop = std::make_unique<RecordingDesktop>();
        rebuildPage();

        // Names in both cases, files at several depths and names with a leading dot serve the
        // checks of listing, nesting and hidden entries.
        for (const char *f : {"top.pdf", ".ukryty.txt", "a/a.txt", "a/a1/b.TXT", "a/a1/A.doc", "a/a1/c.pdf",
                              "a/a1/sub/gleboki.pdf", "a/a2/x.pdf", "b/y.pdf", ".cache/c1/z.pdf",
                              "e-deklaracje/PIT/2015/PIT-37.pdf"})
            makeFile(QString::fromLatin1(f));
        QDir().mkpath(downloads("a/.git/objects"));
    }
    void cleanup()
    {
        // The page goes first, while the folder it was built on still exists.
        page.reset();
        appDir.reset();
    }

    void treeHoldsFoldersBelowTheDownloadFolder()
    {
        page->showDownloadFolder();
        QCOMPARE(shape(tree->invisibleRootItem()), QStringLiteral("a(a1(sub) a2) b e-deklaracje(PIT(2015))"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            QVERIFY(!tree->topLevelItem(i)->isExpanded());
        // Plain files of the download folder itself; hidden files and folders never listed.
        QCOMPARE(listed(list), QStringList{"top.pdf"});

        // A folder made after the first showing appears only if the second call reads the disk
        // again.
        QDir().mkpath(downloads("nowy"));
        page->showDownloadFolder();
        QCOMPARE(shape(tree->invisibleRootItem()),
                 QStringLiteral("a(a1(sub) a2) b e-deklaracje(PIT(2015)) nowy"));
    }

    void linkBackUpTheTreeIsShownButNotEntered()
    {
        // wstecz points back to its grandparent a, so following it would go on for ever:
        // a/a2/wstecz/a2/wstecz and so on. It must stay a leaf.
        QVERIFY(QFile::link(downloads("a"), downloads("a/a2/wstecz")));
        page->showDownloadFolder();
        QCOMPARE(shape(tree->invisibleRootItem()),
                 QStringLiteral("a(a1(sub) a2(wstecz)) b e-deklaracje(PIT(2015))"));
    }

    void clickOnNestedFolderListsItsFiles()
    {
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        QCOMPARE(page->ss(), QStringLiteral("a\\a1"));
        QCOMPARE(listed(list), (QStringList{"A.doc", "b.TXT", "c.pdf"}));

        clickNode(QStringLiteral("2015"));
        QCOMPARE(page->ss(), QStringLiteral("e-deklaracje\\PIT\\2015"));
        QCOMPARE(listed(list), QStringList{"PIT-37.pdf"});
    }

    void clicksThatLeaveTheListAsItWas_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("removeFolderFirst");
        // b holds y.pdf, yet a click on this top-level folder doesn't list it. The other row
        // clicks a node whose folder is gone from disk but still in the tree.
        QTest::newRow("top-level folder") << "b" << false;
        QTest::newRow("vanished folder") << "a2" << true;
    }
    void clicksThatLeaveTheListAsItWas()
    {
        QFETCH(QString, node);
        QFETCH(bool, removeFolderFirst);
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        const QStringList before = listed(list);
        if (removeFolderFirst)
            QVERIFY(QDir(downloads("a/" + node)).removeRecursively());
        clickNode(node);
        QCOMPARE(listed(list), before);
        QCOMPARE(page->listedFolder(), QDir::cleanPath(downloads("a/a1")));
    }

    void clicksBesideNodesListTheSelectedFolder_data()
    {
        QTest::addColumn<bool>("onExpandSign");
        QTest::newRow("blank space below the nodes") << false;
        QTest::newRow("expand sign of another node") << true;
    }
    void clicksBesideNodesListTheSelectedFolder()
    {
        QFETCH(bool, onExpandSign);
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        QTreeWidgetItem *selected = tree->currentItem();
        // A file fetched since shows only if the click lists the folder again.
        makeFile(QStringLiteral("a/a1/nowy.pdf"));
        QTreeWidgetItem *other = findNode(tree, QStringLiteral("e-deklaracje"));
        const QRect rect = tree->visualItemRect(other);
        // visualItemRect starts right of the branch area, so 10 pixels left of it is the expand
        // sign. The other point is 5 pixels above the bottom edge, below the last node.
        const QPoint at = onExpandSign ? QPoint(rect.left() - 10, rect.center().y())
                                       : QPoint(200, tree->viewport()->height() - 5);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(listed(list), (QStringList{"A.doc", "b.TXT", "c.pdf", "nowy.pdf"}));
        QCOMPARE(tree->currentItem(), selected);
        QVERIFY(selected->isSelected());
        QCOMPARE(other->isExpanded(), onExpandSign);

        // The node is still selected, so the next such click lists it again.
        makeFile(QStringLiteral("a/a1/drugi.pdf"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(200, tree->viewport()->height() - 5));
        QCOMPARE(listed(list), (QStringList{"A.doc", "b.TXT", "c.pdf", "drugi.pdf", "nowy.pdf"}));
    }

    void clickOnBlankTreeWithNothingSelectedDoesNothing()
    {
        page->showDownloadFolder();
        tree->setCurrentItem(nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(200, tree->viewport()->height() - 5));
        // Called directly as well, so that the missing current item is met whether or not the
        // click above reached the handler.
        page->TreeView1Click();
        QCOMPARE(listed(list), QStringList{"top.pdf"});
    }

    void doubleClickOpensSelectedFile()
    {
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        QListWidgetItem *item = list->findItems(QStringLiteral("c.pdf"), Qt::MatchExactly).value(0);
        QVERIFY(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(desktop->targets(QStringLiteral("file")), QStringList{QDir::cleanPath(downloads("a/a1/c.pdf"))});

        desktop->requests.clear();
        list->clearSelection();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(300, list->viewport()->height() - 5));
        QVERIFY(desktop->requests.isEmpty());
    }

    void webPageDownloadsAreListedFromTheirTopLevelFolder()
    {
        makeFile(QStringLiteral("Internet/SIWZ.pdf"));
        makeFile(QStringLiteral("Internet/SIWZ (2).pdf"));
        page->showDownloadFolder();
        clickNode(QStringLiteral("Internet"));
        QCOMPARE(page->ss(), QStringLiteral("Internet"));
        // Internet is a top-level folder that does get listed, unlike b below. The blank in "SIWZ
        // (2).pdf" sorts before the dot in "SIWZ.pdf", so the numbered copy comes first.
        QCOMPARE(listed(list), (QStringList{"SIWZ (2).pdf", "SIWZ.pdf"}));
        QVERIFY(!findNode(tree, QStringLiteral("Internet"))->toolTip(0).isEmpty());

        // The catalogue's own top-level folders still leave the list as it was.
        clickNode(QStringLiteral("b"));
        QCOMPARE(listed(list), (QStringList{"SIWZ (2).pdf", "SIWZ.pdf"}));
    }

    void refusedOpenIsReported()
    {
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        desktop->failWith(QStringLiteral("nie znaleziono pliku"));
        list->setCurrentRow(2);
        QString shown;
        testutil::acceptNextMessageBox(&shown);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(shown, QStringLiteral("Nie można otworzyć pliku %1: nie znaleziono pliku.")
                            .arg(QDir::toNativeSeparators(QDir::cleanPath(downloads("a/a1/c.pdf")))));
    }

    void downloadFolderThatCannotBeMadeIsReported()
    {
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        QVERIFY(QDir(downloads()).removeRecursively());
        // A plain file with the folder's name makes creating the folder fail; being there is
        // enough, so nothing is written to it.
        QFile blocker(appDir->path() + QStringLiteral("/Pobrane"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QString shown;
        testutil::acceptNextMessageBox(&shown);
        QVERIFY(!page->showDownloadFolder());
        // %1 is the wanted folder with its closing separator, %2 the place where the file stands,
        // without one.
        QCOMPARE(shown, QStringLiteral("Nie można utworzyć folderu %1: w miejscu folderu %2 jest plik.")
                            .arg(QDir::toNativeSeparators(downloads()),
                                 QDir::toNativeSeparators(appDir->path() + QStringLiteral("/Pobrane"))));
        // Nothing else is done: the tree and the list stay as they were.
        QVERIFY(findNode(tree, QStringLiteral("a1")));
        QCOMPARE(listed(list), (QStringList{"A.doc", "b.TXT", "c.pdf"}));
    }

    void missingDownloadFolderIsCreated()
    {
        QVERIFY(QDir(downloads()).removeRecursively());
        page->showDownloadFolder();
        QVERIFY(QFileInfo(downloads()).isDir());
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(list->count(), 0);
    }

    void keyboardOpensFoldersAndFiles()
    {
        page->showDownloadFolder();
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        // Down to "a", expand it, down to "a1": Enter lists it as a click does.
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
        // Checks where the keys led before Enter is sent, so a change in key handling shows here
        // and not as a wrong list.
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("a1"));
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(listed(list), (QStringList{"A.doc", "b.TXT", "c.pdf"}));

        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(desktop->targets(QStringLiteral("file")), QStringList{QDir::cleanPath(downloads("a/a1/c.pdf"))});
    }

    void filesShowTheIconOfTheirType()
    {
        // The files go two levels deep, because a click on a top-level q would leave the list as
        // it was. PDF in capitals and a name without extension need an icon too.
        for (const char *f : {"umowa.PDF", "pismo.docx", "stary.doc", "tabela.xlsx", "arkusz.ods", "paczka.zip",
                              "skan.jpg", "notatka.txt", "bez_rozszerzenia"})
            makeFile(QStringLiteral("q/r/") + QString::fromLatin1(f));
        page->showDownloadFolder();
        clickNode(QStringLiteral("r"));
        QCOMPARE(list->count(), 9);
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            QVERIFY2(!item->icon().pixmap(16, 16).isNull(), qPrintable(item->text()));
            // Equal cache keys mean the same shared icon, so forFile has to hand out an icon it
            // keeps and not a fresh drawing on each call.
            QCOMPARE(item->icon().cacheKey(), filetypeicons::forFile(item->text()).cacheKey());
        }
    }

    void nextRunOpensTheFolderLastChosen_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QStringList>("expectedFiles");
        const QStringList inA1{"A.doc", "b.TXT", "c.pdf"};
        // An empty meanwhile changes nothing between the runs. Each of the other rows must fall
        // back to the download folder itself: an empty path and top.pdf as the only file.
        QTest::newRow("still there") << "" << "a\\a1" << inA1;
        QTest::newRow("folder gone") << "remove a1" << "" << QStringList{"top.pdf"};
        QTest::newRow("damaged settings file") << "damage file" << "" << QStringList{"top.pdf"};
        QTest::newRow("path leading out") << "store ..\\..\\a\\a1" << "" << QStringList{"top.pdf"};
        QTest::newRow("another program's value") << "store 12" << "" << QStringList{"top.pdf"};
    }

    void nextRunOpensTheFolderLastChosen()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, expectedPath);
        QFETCH(QStringList, expectedFiles);
        page->showDownloadFolder();
        clickNode(QStringLiteral("a2"));
        clickNode(QStringLiteral("a1"));
        // The first run ends here, before its traces are altered; tree and list are unusable until
        // rebuildPage.
        page.reset();
        if (meanwhile == QLatin1String("remove a1")) {
            QVERIFY(QDir(downloads("a/a1")).removeRecursively());
        } else if (meanwhile == QLatin1String("damage file")) {
            QFile file(QSettings().fileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(testutil::unreadableSettingsBytes());
        } else if (meanwhile.startsWith(QLatin1String("store "))) {
            // Six characters are cut off as the prefix, so "store 12" stores "12". The temporary
            // QSettings is destroyed at the end of the statement, which writes the value out.
            QSettings().setValue(DownloadsPage::folderSettingKey(), meanwhile.mid(6));
        }
        rebuildPage();

        page->showDownloadFolder();
        // The first showing of a run goes to the remembered folder and ss() tells which; empty
        // means the download folder itself.
        QCOMPARE(page->ss(), expectedPath);
        QCOMPARE(listed(list), expectedFiles);
        if (!expectedPath.isEmpty()) {
            // Chosen and in sight in the tree.
            QTreeWidgetItem *node = findNode(tree, QStringLiteral("a1"));
            QCOMPARE(tree->currentItem(), node);
            QVERIFY(node->isSelected());
            QVERIFY(node->parent()->isExpanded());
        }
        // Later in the same run "Moje dokumenty" lists the download folder itself, as ever.
        page->showDownloadFolder();
        QCOMPARE(listed(list), QStringList{"top.pdf"});
    }

    void fileListOffersPrinting()
    {
        page->showDownloadFolder();
        clickNode(QStringLiteral("a1"));
        QStringList texts;
        for (QAction *a : list->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList{"Drukuj…"});
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        QString title;
        // Set before the trigger, which doesn't return while the modal window is open; closing the
        // window there lets the test go on.
        testutil::onNextModal([&title](QWidget *modal) {
            title = modal->windowTitle();
            modal->close();
        });
        list->actions().first()->trigger();
        QCOMPARE(title, QStringLiteral("Pobrane pliki – Pobrane\\a\\a1"));
    }

    void emptyListSaysWhy()
    {
        // A fresh install: nothing downloaded at all.
        QVERIFY(QDir(downloads()).removeRecursively());
        page->showDownloadFolder();
        QCOMPARE(list->count(), 0);
        auto *note = list->findChild<QLabel *>(QStringLiteral("EmptyListNote"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY(page->emptyListNote().startsWith(QStringLiteral("Nie pobrano jeszcze żadnego dokumentu.")));
        QVERIFY(page->emptyListNote().contains(QStringLiteral("kliknij dwukrotnie dokument")));

        // Folders but no loose files: the note points to the tree instead.
        QDir().mkpath(downloads("Umowy"));
        page->showDownloadFolder();
        QVERIFY(page->emptyListNote().startsWith(QStringLiteral("W tym folderze nie ma plików.")));
        QVERIFY(!page->emptyListNote().contains(QStringLiteral("Nie pobrano")));

        // Files listed: no note.
        makeFile(QStringLiteral("Umowy/2015/umowa.pdf"));
        // Made below Umowy, since a click on that top-level folder would not refill the list.
        page->showDownloadFolder();
        clickNode(QStringLiteral("2015"));
        QCOMPARE(list->count(), 1);
        // The same label as before, looked up once: later refills hide it and don't replace it.
        QVERIFY(!note->isVisible());
        QVERIFY(page->emptyListNote().isEmpty());
    }
};

QTEST_MAIN(TestDownloadsPage)
#include "test_downloadspage.moc"
