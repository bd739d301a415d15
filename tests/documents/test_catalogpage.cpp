/*
 * Drives the document catalogue page with real clicks and keys, over a database in a temporary
 * folder and a desktop that records what it is asked to open. init() fills the database, opens its
 * datasets and builds the page last; cleanup() takes things apart the other way round. Category
 * clicks and searches meet in the filter of one dataset, addok, so the cases read that dataset as
 * well as the widgets. The process's current directory and the stored settings are shared too: the
 * first is switched for each case and put back, the second removed before it.
 */
#include "dataviews/dbgrid.h"
#include "data/tfdb.h"
#include "documents/catalogpage.h"
#include "documents/documentfilter.h"
#include "documents/filetypeicons.h"
#include "documents/slideswitch.h"
#include "documents/webcopy.h"
#include "tests/common/listtesting.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Pairs of document name and folder. An empty folder and a missing one are different: nullptr is
// stored as NULL. Umowy occurs in two branches, and 100% sits beside 1000, to show what a category
// matches. Expected lists further down name these rows, so a new row may have to be added there.
const char *const catalogue[][2] = {
    {"Specyfikacja robót.doc", "Przetargi\\Specyfikacje\\Roboty budowlane\\"},
    {"SIWZ dostawy.docx", "Przetargi\\Specyfikacje\\Dostawy\\"},
    {"Umowa o roboty.doc", "Przetargi\\Umowy\\"},
    {"Umowa zlecenia.odt", "Kadry\\Umowy\\"},
    {"Świadectwo pracy.doc", "Kadry\\Świadectwa pracy\\"},
    {"Oferta D'Artagnana.pdf", "Korespondencja\\D'Artagnan\\"},
    {"Wzór 100%.xls", "Rabaty\\100%\\"},
    {"Cennik.xls", "Rabaty\\1000\\"},
    {"Regulamin.pdf", ""},
    {"Bez folderu.pdf", nullptr},
};

// UTF-8 with BOM, as the demo tree file is written.
const QByteArray treeText = QByteArray("\xEF\xBB\xBF") + QStringLiteral(
    "Przetargi\n\tSpecyfikacje\n\t\tRoboty budowlane\n\t\tDostawy\n\tUmowy\n"
    "Kadry\n\tUmowy\n\tŚWIADECTWA\nD'Artagnan\n100%\n\n").toUtf8();

// A bare file name lands in the current directory, which init() points at the case's temporary
// folder. An existing file is overwritten. A failed check here marks the case as failed but
// returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The tree as an outline: one dot per level below the roots, nodes joined by '|'.
QString outline(const QAbstractItemModel *model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex child = model->index(r, 0, parent);
        out << QString(depth, u'.') + child.data().toString();
        const QString below = outline(model, child, depth + 1);
        // A leaf gives an empty text; adding it would leave a stray separator in the outline.
        if (!below.isEmpty())
            out << below;
    }
    return out.join(u'|');
}

// Reads the dataset and not the grid. The sort compares character codes, so SIWZ comes before
// Specyfikacja and Świadectwo after Wzór; expected lists must be written in that order.
QStringList visibleNames(Dataset &ds)
{
    QStringList names;
    for (int r = 0; r < ds.recordCount(); ++r)
        names << ds.value(r, ds.fieldIndex(QStringLiteral("nazwa"))).toString();
    names.sort();
    return names;
}

// Finds a node by its texts from the root, e.g. "Kadry/Umowy".
QModelIndex node(QTreeView *tree, const QString &path)
{
    const QAbstractItemModel *model = tree->model();
    QModelIndex item;
    // An empty path splits into one empty part, so it finds the root node without a text, which
    // the blank last line of the demo tree provides. Among equal siblings the first one wins.
    for (const QString &part : path.split(u'/')) {
        QModelIndex found;
        for (int r = 0; r < model->rowCount(item) && !found.isValid(); ++r)
            if (model->index(r, 0, item).data().toString() == part)
                found = model->index(r, 0, item);
        // One missing part ends the search with an invalid index; clickNode() checks for it before
        // clicking.
        if (!found.isValid())
            return {};
        item = found;
    }
    return item;
}

// Looks below folded nodes too, because a folded parent can hide a child that is still expanded.
bool anyExpanded(QTreeView *tree, const QModelIndex &parent = {})
{
    for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
        const QModelIndex child = tree->model()->index(r, 0, parent);
        if (tree->isExpanded(child) || anyExpanded(tree, child))
            return true;
    }
    return false;
}

}

class TestCatalogPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndNames();
    void loadTree_data();
    void loadTree();
    void clickFiltersByCategory_data();
    void clickFiltersByCategory();
    void clickOutsideNodesReappliesSelected_data();
    void clickOutsideNodesReappliesSelected();
    void clickWithoutSelectionDoesNothing();
    void foldingKeepsFilter();
    void polishLettersNoteFollowsFilter();
    void switchTogglesOnEveryClick_data();
    void switchTogglesOnEveryClick();
    void doubleClickOpensLocalCopy();
    void doubleClickWithoutRowDoesNothing();
    void keyboardOpensDocumentAndLeavesTheList();
    void documentsShowTheirFileTypeIcon();
    void layoutComesBackButTheListKeepsItsOrder();

private:
    void clickNode(const QString &path);
    void loadDemoTree();
    void buildPage();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Tfdb> m_fdb;
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<WebCopy> m_webCopy;
    // Built from the objects declared above it, so it has to be destroyed before them.
    std::unique_ptr<CatalogPage> m_page;
    // The directory to return to in cleanup(), before the temporary one is deleted.
    QString m_oldCurrent;
};

void TestCatalogPage::init()
{
    // Every case starts as a first run, with nothing remembered.
    QFile::remove(QSettings().fileName());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString dir = m_dir->path();
    m_fdb = std::make_unique<Tfdb>();
    TempFdb::openFiles(*m_fdb, dir);
    // One transaction around the inserts, so the rows are committed together and not one by one.
    m_fdb->adConnection1.exec(QStringLiteral("BEGIN"));
    // The folder is bound as a null QVariant when the pointer is null, but as an empty text for
    // Regulamin.pdf. The case of the empty category node depends on that difference.
    for (const auto &row : catalogue)
        m_fdb->adConnection1.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)"),
                                  {QString::fromUtf8(row[0]),
                                   row[1] ? QVariant(QString::fromUtf8(row[1])) : QVariant()});
    m_fdb->adConnection1.exec(QStringLiteral("COMMIT"));
    // Opened only now, so that the datasets read the complete catalogue.
    m_fdb->openDatasets();

    m_desktop = std::make_unique<RecordingDesktop>();
    m_webCopy = std::make_unique<WebCopy>(*m_desktop);
    buildPage();

    // The tree file is looked up by its bare name in the current directory.
    m_oldCurrent = QDir::currentPath();
    // From here on writeFile() and loadCategoryTree() resolve bare names inside the temporary
    // folder.
    QDir::setCurrent(dir);
}

void TestCatalogPage::cleanup()
{
    // A message box watcher left armed by a case that expected no box.
    for (QTimer *t : qApp->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        delete t;
    // Leaves the temporary folder before it is removed, since some systems refuse to delete a
    // current directory.
    QDir::setCurrent(m_oldCurrent);
    // The page goes first because it works on the other objects, and the database before the
    // folder that holds its files. The desktop stays until the next init() replaces it, when the
    // WebCopy built on it is already gone.
    m_page.reset();
    m_webCopy.reset();
    m_fdb.reset();
    m_dir.reset();
}

void TestCatalogPage::buildPage()
{
    // Destroys the old page before the new one is constructed. Assignment alone would build the
    // new page while the old one still lived, so a layout written on closing would come too late
    // to be read.
    m_page.reset();
    m_page = std::make_unique<CatalogPage>(*m_fdb, *m_webCopy, *m_desktop, m_dir->path(),
                                           QStringLiteral("http://127.0.0.1:9"),
                                           [] { return QStringLiteral("SELDAR 2015 - DEDORADIZ"); });
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestCatalogPage::loadDemoTree()
{
    writeFile(QStringLiteral("tree2.txt"), treeText);
    m_page->loadCategoryTree(QStringLiteral("tree2.txt"));
    // Node rectangles exist only for rows that are laid out, so clickNode() needs the ancestors of
    // its node expanded.
    m_page->TreeView2->expandAll();
}

void TestCatalogPage::clickNode(const QString &path)
{
    QTreeView *tree = m_page->findChild<QTreeView *>(QStringLiteral("TreeView2"));
    QVERIFY(tree);
    const QModelIndex item = node(tree, path);
    // Without this check a wrong path would turn into a click at some unrelated spot and fail
    // later with a misleading result.
    QVERIFY2(item.isValid(), qPrintable(path));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item).center());
}

void TestCatalogPage::layoutAndNames()
{
    // The other cases, and the keys for remembered layouts, reach widgets by object name, so a
    // renamed widget should show up here first.
    for (const char *name : {"Panel8", "Panel9", "Panel10", "Panel5", "Label2", "TreeView2", "DBGrid2",
                             "AdvSmoothSlider2", "AdvSmoothSlider1", "AdvGlowButton7", "AdvGlowButton2"})
        QVERIFY2(m_page->findChild<QWidget *>(QLatin1String(name)), name);

    auto *panel8 = m_page->findChild<QWidget *>(QStringLiteral("Panel8"));
    QCOMPARE(panel8->width(), 337);
    QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("Panel10"))->height(), 67);
    QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("Panel5"))->isVisible());

    auto *grid = m_page->findChild<DBGrid *>(QStringLiteral("DBGrid2"));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwa dokumentu"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("patch"));
    // With no filter set the list shows the whole catalogue, including the document whose folder
    // is NULL.
    QCOMPARE(grid->model()->rowCount(), int(std::size(catalogue)));
    QCOMPARE(m_page->TreeView2->font().pointSize(), 10);
    QCOMPARE(m_page->TreeView2->indentation(), 19);
}

void TestCatalogPage::loadTree_data()
{
    QTest::addColumn<QString>("setup"); // "missing", "dir" or the file's content
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    // A missing file is not an error: the tree stays empty and no message appears.
    QTest::newRow("missing file") << "missing" << "" << "";
    QTest::newRow("valid") << "A\n\tB\nC\n" << "A|.B|C" << "";
    // C is indented three levels under B at level 1, so level 2 is skipped. Reading stops there: A
    // and B stay, and D, though valid, is not added.
    QTest::newRow("too deep keeps the partial tree") << "A\n\tB\n\t\t\tC\nD\n" << "A|.B"
                                                     << "Invalid level (3) for item \"C\"";
    // A folder named tree.txt does exist but cannot be read as a file, which sets this apart from
    // the missing file. The message has to name it.
    QTest::newRow("unreadable") << "dir" << "" << "tree.txt";
}

void TestCatalogPage::loadTree()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    if (setup == QLatin1String("dir"))
        QVERIFY(QDir().mkdir(QStringLiteral("tree.txt")));
    else if (setup != QLatin1String("missing"))
        writeFile(QStringLiteral("tree.txt"), setup.toUtf8());
    // Starts away from size 10, so that the last check can tell whether a successful load set it
    // back.
    m_page->setTextSize(13);

    QString shown;
    // Armed before the load, because a message box blocks the call that opens it until someone
    // answers. If none appears, the text stays empty and cleanup() removes the watcher.
    testutil::acceptNextMessageBox(&shown);
    m_page->loadCategoryTree(QStringLiteral("tree.txt"));

    QTreeView *tree = m_page->findChild<QTreeView *>(QStringLiteral("TreeView2"));
    QVERIFY(tree);
    QCOMPARE(outline(tree->model()), expected);
    if (message.isEmpty())
        QCOMPARE(shown, QString());
    else
        QVERIFY2(shown.contains(message), qPrintable(shown));
    if (setup != QLatin1String("missing") && message.isEmpty())
        QCOMPARE(tree->font().pointSize(), 10);
}

void TestCatalogPage::clickFiltersByCategory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");

    // The category is looked for anywhere in the folder text, so documents in Specyfikacje and
    // Umowy below Przetargi are found too.
    QTest::newRow("parent lists its sub-folders")
        << "Przetargi" << QStringList{"SIWZ dostawy.docx", "Specyfikacja robót.doc", "Umowa o roboty.doc"};
    // Only the clicked node's own text counts: Umowy also matches the folder under Przetargi,
    // although the node clicked is the one under Kadry.
    QTest::newRow("name in two branches, ancestors ignored")
        << "Kadry/Umowy" << QStringList{"Umowa o roboty.doc", "Umowa zlecenia.odt"};
    // The node is in capitals and the folder is Świadectwa pracy, so case must be ignored for Ś as
    // well as for the plain letters.
    QTest::newRow("Polish capitals") << "Kadry/ŚWIADECTWA" << QStringList{"Świadectwo pracy.doc"};
    // The apostrophe must reach the filter as part of the text and not end a quoted string.
    QTest::newRow("apostrophe") << "D'Artagnan" << QStringList{"Oferta D'Artagnana.pdf"};
    // The percent sign stands for any run of characters, so the folder 1000 matches as well as
    // 100%.
    QTest::newRow("percent keeps its pattern meaning") << "100%" << QStringList{"Cennik.xls", "Wzór 100%.xls"};
    // An empty text matches any folder that has a value, even the empty one of Regulamin.pdf. Bez
    // folderu.pdf is left out because NULL matches no pattern.
    QTest::newRow("empty node: every non-null folder")
        << "" << QStringList{"Cennik.xls", "Oferta D'Artagnana.pdf", "Regulamin.pdf", "SIWZ dostawy.docx",
                             "Specyfikacja robót.doc", "Umowa o roboty.doc", "Umowa zlecenia.odt",
                             "Wzór 100%.xls", "Świadectwo pracy.doc"};
}

void TestCatalogPage::clickFiltersByCategory()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);

    loadDemoTree();
    clickNode(path);

    auto *grid = m_page->findChild<DBGrid *>(QStringLiteral("DBGrid2"));
    QVERIFY(grid);
    // Checked in the dataset and then in the grid, as the filter is set on the dataset and the
    // grid has to follow it.
    QCOMPARE(visibleNames(m_fdb->addok), expected);
    QCOMPARE(grid->model()->rowCount(), expected.size());
    QCOMPARE(m_page->TreeView2->currentIndex(), node(m_page->TreeView2, path));
}

void TestCatalogPage::clickOutsideNodesReappliesSelected_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("blank area below the nodes") << "blank";
    QTest::newRow("expand sign of another node") << "expandSign";
}

void TestCatalogPage::clickOutsideNodesReappliesSelected()
{
    QFETCH(QString, where);

    loadDemoTree();
    // Folding everything leaves blank space below the roots and gives Przetargi a sign that
    // expands it, the two places this case clicks.
    m_page->TreeView2->collapseAll();
    clickNode(QStringLiteral("Kadry"));
    // Kept as a persistent index, so it still names the same node if the model's rows should
    // shift.
    const QPersistentModelIndex selected = m_page->TreeView2->currentIndex();
    QVERIFY(selected.isValid());
    // Something else (a search) replaced the filter meanwhile.
    documentfilter::apply(m_fdb->addok, documentfilter::byPhrase(QStringLiteral("zzz")));
    // The search leaves no rows, so any rows seen later can only come from the category being
    // applied again.
    QCOMPARE(m_fdb->addok.recordCount(), 0);

    QWidget *viewport = m_page->TreeView2->viewport();
    const QModelIndex przetargi = node(m_page->TreeView2, QStringLiteral("Przetargi"));
    const QRect rect = m_page->TreeView2->visualRect(przetargi);
    // visualRect() begins to the right of the expand sign, so ten pixels left of it hits the sign.
    // The blank spot is five pixels above the bottom edge, clear of the few folded roots.
    const QPoint at = where == QLatin1String("blank") ? QPoint(50, viewport->height() - 5)
                                                      : QPoint(rect.left() - 10, rect.center().y());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);

    QCOMPARE(QPersistentModelIndex(m_page->TreeView2->currentIndex()), selected);
    QCOMPARE(m_fdb->addok.filterText(), documentfilter::byCategory(QStringLiteral("Kadry")));
    QCOMPARE(visibleNames(m_fdb->addok), (QStringList{"Umowa zlecenia.odt", "Świadectwo pracy.doc"}));
    // The node stays selected, so the next such click re-applies it again.
    QVERIFY(m_page->TreeView2->selectionModel()->isSelected(selected));
    // The second round clicks the blank area in both variants.
    documentfilter::apply(m_fdb->addok, documentfilter::byPhrase(QStringLiteral("zzz")));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, viewport->height() - 5));
    QCOMPARE(m_fdb->addok.filterText(), documentfilter::byCategory(QStringLiteral("Kadry")));
    QVERIFY(m_page->TreeView2->selectionModel()->isSelected(selected));
    // Applying the category again must not swallow the click: the sign still unfolds its own node,
    // and the node stays unfolded after the second click.
    if (where == QLatin1String("expandSign"))
        QVERIFY(m_page->TreeView2->isExpanded(przetargi));
}

void TestCatalogPage::polishLettersNoteFollowsFilter()
{
    auto *note = m_page->findChild<QLabel *>(QStringLiteral("LabelPolishLetters"));
    QVERIFY(note);
    QVERIFY(!note->accessibleName().isEmpty());
    QVERIFY(note->text().startsWith(QStringLiteral("Nie znalazłem dokładnie tej frazy – ")));
    QVERIFY(note->isHidden());

    // The phrase is typed without Polish letters and still finds Świadectwo; it is this kind of
    // filter that brings up the note.
    documentfilter::apply(m_fdb->addok, documentfilter::byPhraseIgnoringPolishLetters(QStringLiteral("swiadectwo")));
    QCOMPARE(visibleNames(m_fdb->addok), QStringList{"Świadectwo pracy.doc"});
    QVERIFY(note->isVisible());
    QVERIFY(note->y() < m_page->DBGrid2->y());

    // A category with the very same rows still removes the note.
    loadDemoTree();
    clickNode(QStringLiteral("Kadry/ŚWIADECTWA"));
    QCOMPARE(visibleNames(m_fdb->addok), QStringList{"Świadectwo pracy.doc"});
    QVERIFY(note->isHidden());
}

void TestCatalogPage::clickWithoutSelectionDoesNothing()
{
    loadDemoTree();
    // No node has been chosen yet, so there is no category to apply again and the dataset must
    // stay unfiltered.
    QTest::mouseClick(m_page->TreeView2->viewport(), Qt::LeftButton, {},
                      QPoint(50, m_page->TreeView2->viewport()->height() - 5));
    QVERIFY(!m_fdb->addok.filtered());
    QCOMPARE(m_fdb->addok.recordCount(), int(std::size(catalogue)));
}

void TestCatalogPage::foldingKeepsFilter()
{
    loadDemoTree();
    // A node on the third level, so folding hides it. If the selection slipped up to Przetargi,
    // three documents would be listed in place of one.
    clickNode(QStringLiteral("Przetargi/Specyfikacje/Dostawy"));
    const QPersistentModelIndex selected = m_page->TreeView2->currentIndex();
    const QString filter = m_fdb->addok.filterText();

    auto *button = m_page->findChild<QPushButton *>(QStringLiteral("AdvGlowButton7"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Zwiń kategorie"));
    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(!anyExpanded(m_page->TreeView2));
    QCOMPARE(QPersistentModelIndex(m_page->TreeView2->currentIndex()), selected);
    QCOMPARE(m_fdb->addok.filterText(), filter);
    QCOMPARE(visibleNames(m_fdb->addok), QStringList{"SIWZ dostawy.docx"});
}

void TestCatalogPage::switchTogglesOnEveryClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftHalf");

    QTest::newRow("visible switch, small-text half") << "AdvSmoothSlider2" << true;
    QTest::newRow("visible switch, large-text half") << "AdvSmoothSlider2" << false;
    QTest::newRow("hidden copy") << "AdvSmoothSlider1" << true;
}

void TestCatalogPage::switchTogglesOnEveryClick()
{
    QFETCH(QString, name);
    QFETCH(bool, leftHalf);

    auto *slider = m_page->findChild<SlideSwitch *>(name);
    QVERIFY(slider);
    QCOMPARE(slider->size(), QSize(80, 30));
    QVERIFY(!slider->isOn());
    // The switch is 80 pixels wide, so 15 lies in the left half and 65 in the right.
    const QPoint at(leftHalf ? 15 : 65, 15);

    // Both clicks hit the same spot. The text size still changes each time, from 10 to 13 and
    // back, while the position shown depends only on the half clicked: left reads as on after both
    // clicks, right as off.
    for (int expected : {13, 10}) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->isOn(), leftHalf);
        QCOMPARE(m_page->TreeView2->font().pointSize(), expected);
        QCOMPARE(m_page->DBGrid2->font().pointSize(), expected);
    }
}

void TestCatalogPage::doubleClickOpensLocalCopy()
{
    // The local copy lies under Pobrane, in the document's catalogue folder with the backslashes
    // as path separators, followed by its name.
    const QString local = m_dir->path() + QStringLiteral("/Pobrane/Przetargi/Umowy/Umowa o roboty.doc");
    QVERIFY(QDir().mkpath(QFileInfo(local).path()));
    writeFile(local, "x");
    // Leaves a single row, so row 0 of the grid is certainly the document whose copy was just
    // written.
    documentfilter::apply(m_fdb->addok, documentfilter::byPhrase(QStringLiteral("o roboty")));
    QCOMPARE(m_fdb->addok.recordCount(), 1);

    auto *grid = m_page->findChild<DBGrid *>(QStringLiteral("DBGrid2"));
    QVERIFY(grid);
    const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);

    const QStringList opened = m_desktop->targets(QStringLiteral("file"));
    QCOMPARE(opened.size(), 1);
    // Canonical paths are compared, because the same file can be spelled differently, for instance
    // through a linked temporary folder.
    QCOMPARE(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(local).canonicalFilePath());
    // With a copy on disk nothing may be requested from the server.
    QVERIFY(m_webCopy->requests().isEmpty());
}

void TestCatalogPage::doubleClickWithoutRowDoesNothing()
{
    documentfilter::apply(m_fdb->addok, documentfilter::byPhrase(QStringLiteral("zzz")));
    auto *grid = m_page->findChild<DBGrid *>(QStringLiteral("DBGrid2"));
    QVERIFY(grid);
    // The filter matched nothing, so this point has no row under it; neither the desktop nor the
    // download side may be asked for anything.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(m_desktop->requests.isEmpty());
    QVERIFY(m_webCopy->requests().isEmpty());
}

void TestCatalogPage::keyboardOpensDocumentAndLeavesTheList()
{
    const QString local = m_dir->path() + QStringLiteral("/Pobrane/Przetargi/Umowy/Umowa o roboty.doc");
    QVERIFY(QDir().mkpath(QFileInfo(local).path()));
    writeFile(local, "x");
    documentfilter::apply(m_fdb->addok, documentfilter::byPhrase(QStringLiteral("o roboty")));
    DBGrid *grid = m_page->DBGrid2;
    grid->setFocus();
    // Focus may arrive only after the window system has activated the window, so this waits for it
    // before the key is sent.
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Return);
    const QStringList opened = m_desktop->targets(QStringLiteral("file"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(local).canonicalFilePath());

    // Tab leaves the list and reaches the bar below it.
    QList<QWidget *> reached;
    // Collects where six presses of Tab lead and then looks for two widgets among them, so their
    // exact place in the tab order is left open. The key goes to whichever widget has the focus at
    // that moment.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QVERIFY(reached.contains(m_page->AdvSmoothSlider2));
    QVERIFY(reached.contains(m_page->AdvGlowButton7));
}

void TestCatalogPage::documentsShowTheirFileTypeIcon()
{
    QAbstractItemModel *m = m_page->DBGrid2->model();
    QVERIFY(m->rowCount() > 0);
    for (int row = 0; row < m->rowCount(); ++row) {
        const QString name = m->index(row, 0).data().toString();
        const QIcon icon = m->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        // QIcon has no equality operator. Equal cache keys mean both share the same icon data, so
        // forFile() has to hand out the same icon again for a given name.
        QCOMPARE(icon.cacheKey(), filetypeicons::forFile(name).cacheKey());
        // The icon belongs to the name column only; the folder column has none.
        QVERIFY(m->index(row, 1).data(Qt::DecorationRole).isNull());
    }
}

// The splitter and the list's columns as the user left them come back when the
// page is built again (the next run); the titles never sort the catalogue,
// which is read progressively and shown as the dataset delivers it.
void TestCatalogPage::layoutComesBackButTheListKeepsItsOrder()
{
    DBGrid *grid = m_page->DBGrid2;
    QVERIFY(!grid->isSortable());
    // The grid shows the dataset's model directly, with no sorting model in between, so view rows
    // are dataset rows.
    QCOMPARE(grid->model(), grid->datasetModel());
    const QStringList before = listtesting::columnTexts(grid->model(), 0);
    QHeaderView *titles = grid->horizontalHeader();
    listtesting::clickTitle(titles, 0);
    QCOMPARE(listtesting::columnTexts(grid->model(), 0), before);

    listtesting::dragSplitter(m_page->Splitter1, 120);
    const int treeWidth = m_page->Panel8->width();
    // Confirms the drag: 337 and 120 more is 457, well above the starting width.
    QVERIFY2(treeWidth > 400, qPrintable(QString::number(treeWidth)));
    titles->moveSection(1, 0);
    // Lets pending events run, so that any storing put off by the drag and the move is done before
    // the page is destroyed.
    QCoreApplication::processEvents();

    buildPage();
    QCOMPARE(m_page->Panel8->width(), treeWidth);
    // The second column was moved to the front, so the first place shown now holds logical column
    // 1. The grid is reached through m_page again, since the earlier pointers died with the old
    // page.
    QCOMPARE(m_page->DBGrid2->horizontalHeader()->logicalIndex(0), 1);
    QCOMPARE(m_page->DBGrid2->model()->rowCount(), int(std::size(catalogue)));
}

QTEST_MAIN(TestCatalogPage)
#include "test_catalogpage.moc"
