/*
 * Builds the page for browsing documents by category: a splitter with the category tree on the
 * left and the document list on the right, above a bar that switches the text size. The
 * constructor builds both columns, then the bars, and sets the text size last because that touches
 * widgets from all of them. Choosing a category puts a filter on m_fdb.addok; that dataset's
 * signals then show or hide the note above the list, and a double click opens its current row. The
 * tree has no categories until loadCategoryTree reads them from a file.
 */
#include "documents/catalogpage.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "dataviews/splittermemory.h"
#include "data/tfdb.h"
#include "documents/categorytreemodel.h"
#include "documents/documentfilter.h"
#include "documents/documentopener.h"
#include "documents/filetypeicons.h"
#include "documents/slideswitch.h"
#include "documents/treefile.h"
#include "documents/treeclicks.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString fontFamily = QStringLiteral("Tahoma");

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

}

// Only references to fdb, webCopy and desktop are kept, so these must outlive the page.
// windowCaption must not be an empty function: DBGrid2DblClick calls it.
CatalogPage::CatalogPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                         const QString &documentServer, std::function<QString()> windowCaption,
                         QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_webCopy(webCopy), m_desktop(desktop), m_appDir(appDir),
      m_documentServer(documentServer), m_windowCaption(std::move(windowCaption))
{
    setObjectName(QStringLiteral("TabSheet1"));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    buildTreeColumn();
    buildGridColumn();
    Splitter1->addWidget(Panel8);
    Splitter1->addWidget(Panel9);
    // Extra width goes to the list; the tree column keeps its 337 pixels.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    new SplitterMemory(Splitter1);

    Panel10 = buildSizeBar(QStringLiteral("Panel10"), QStringLiteral("AdvSmoothSlider2"),
                           QStringLiteral("AdvGlowButton7"), &AdvSmoothSlider2, &AdvGlowButton7);
    // buildSizeBar does not hand its label back, so it is looked up by type; another QLabel put
    // directly into the bar would make this lookup ambiguous.
    Label2 = Panel10->findChild<QLabel *>();
    Label2->setObjectName(QStringLiteral("Label2"));
    Panel5 = buildSizeBar(QStringLiteral("Panel5"), QStringLiteral("AdvSmoothSlider1"),
                          QStringLiteral("AdvGlowButton2"), &AdvSmoothSlider1, &AdvGlowButton2);
    // This bar is in no layout; if not hidden, it would appear with the page and lie over the
    // splitter.
    Panel5->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(Panel10);

    setTextSize(10);
}

void CatalogPage::buildTreeColumn()
{
    Panel8 = panel(QStringLiteral("Panel8"), this);
    Panel8->resize(337, Panel8->height());
    Panel8->setMinimumWidth(60);
    TreeView2 = new QTreeView(Panel8);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setAccessibleName(QStringLiteral("Kategorie dokumentów"));
    categories = new CategoryTreeModel(TreeView2);
    TreeView2->setModel(categories);
    TreeView2->setHeaderHidden(true);
    TreeView2->setFrameShape(QFrame::NoFrame);
    TreeView2->setIndentation(19);
    TreeView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView2->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView2->setAllColumnsShowFocus(true);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setUniformRowHeights(true);
    // Every click re-applies the selected category.
    treeclicks::watch(TreeView2, [this] { TreeView2Click(); });
    // Enter on a category does what a click does.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, TreeView2);
        // Fires only while the tree itself has the focus, so Enter pressed in the list is not
        // taken for a category click. Return is the main key, Enter the one on the keypad.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &CatalogPage::TreeView2Click);
    }
    auto *layout = new QVBoxLayout(Panel8);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView2);
}

void CatalogPage::buildGridColumn()
{
    Panel9 = panel(QStringLiteral("Panel9"), this);
    DBGrid2 = new DBGrid(&m_fdb.Datadok,
                         {{QStringLiteral("nazwa"), QStringLiteral("Nazwa dokumentu")},
                          {QStringLiteral("patch"), QString()}},
                         Panel9);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Lista dokumentów"));
    DBGrid2->datasetModel()->setColumnIcon(QStringLiteral("nazwa"), filetypeicons::forFile);
    // The headers get a font of their own, so the size that setTextSize gives the grid does not
    // pass down to them.
    DBGrid2->horizontalHeader()->setFont(QFont(fontFamily, 8));
    DBGrid2->verticalHeader()->setFont(QFont(fontFamily, 8));
    DBGrid2->horizontalHeader()->setHighlightSections(true);
    DBGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(DBGrid2, &DBGrid::gridDoubleClicked, this, &CatalogPage::DBGrid2DblClick);

    LabelPolishLetters = new QLabel(
        QStringLiteral("Nie znalazłem dokładnie tej frazy – pokazuję wyniki bez uwzględnienia polskich liter "
                       "(ą, ć, ę, ł, ń, ó, ś, ź, ż)."),
        Panel9);
    LabelPolishLetters->setObjectName(QStringLiteral("LabelPolishLetters"));
    LabelPolishLetters->setAccessibleName(QStringLiteral("Wyniki bez uwzględnienia polskich liter"));
    LabelPolishLetters->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; padding: 3px 6px; }"));
    LabelPolishLetters->hide();
    // Follows the list's filter, so whatever replaces the search also removes the note.
    connect(&m_fdb.addok, &Dataset::rowsReset, this, &CatalogPage::updatePolishLettersNote);
    connect(&m_fdb.addok, &Dataset::rowChanged, this, &CatalogPage::updatePolishLettersNote);

    auto *layout = new QVBoxLayout(Panel9);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(LabelPolishLetters);
    layout->addWidget(DBGrid2);
}

// Worked out afresh from addok at each of these signals, so no flag has to be kept in step. A
// filter text counts only while the filter is switched on.
void CatalogPage::updatePolishLettersNote()
{
    const Dataset &addok = m_fdb.addok;
    LabelPolishLetters->setVisible(addok.filtered() && documentfilter::ignoresPolishLetters(addok.filterText()));
}

// Hands the slider and button back through the two pointers, which must not be null. Both bars'
// controls are wired to the same two slots; placing the returned bar in a layout is left to the
// caller.
QFrame *CatalogPage::buildSizeBar(const QString &panelName, const QString &sliderName,
                                  const QString &buttonName, SlideSwitch **slider, QPushButton **button)
{
    QFrame *bar = panel(panelName, this);
    bar->setFixedHeight(67);
    bar->setFrameShape(QFrame::StyledPanel);

    auto *label = new QLabel(QStringLiteral("Wielkość liter"), bar);
    *slider = new SlideSwitch(bar);
    (*slider)->setObjectName(sliderName);
    (*slider)->setAccessibleName(label->text());
    (*slider)->setAccessibleDescription(QStringLiteral("Przełącza wielkość liter kategorii i listy dokumentów"));
    label->setBuddy(*slider);
    *button = new QPushButton(QStringLiteral("Zwiń kategorie"), bar);
    (*button)->setObjectName(buttonName);
    (*button)->setMinimumHeight(40);
    connect(*slider, &SlideSwitch::clicked, this, &CatalogPage::AdvSmoothSlider1Click);
    connect(*button, &QPushButton::clicked, this, &CatalogPage::AdvGlowButton2Click);

    auto *sizeColumn = new QVBoxLayout;
    sizeColumn->setSpacing(2);
    sizeColumn->addWidget(label);
    sizeColumn->addWidget(*slider);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addLayout(sizeColumn);
    layout->addSpacing(16);
    layout->addWidget(*button);
    layout->addStretch(1);
    return bar;
}

// A file that cannot be read empties the tree and shows a message, while a parse error is shown
// only after the parser's result has gone into the model.
void CatalogPage::loadCategoryTree(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // readAll cannot report a failure itself, so the file's error state tells a broken read from
    // an empty file.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        categories->clear();
        QMessageBox::critical(this, window()->windowTitle(),
                              QStringLiteral("Nie można odczytać pliku kategorii „%1”.").arg(fileName));
        return;
    }

    treefile::Result tree = treefile::parse(bytes);
    // Copied out before the tree is moved into the model; afterwards tree.error could not be
    // relied on.
    const std::optional<QString> error = tree.error;
    TreeView2->setUpdatesEnabled(false);
    categories->setTree(std::move(tree));
    TreeView2->setUpdatesEnabled(true);
    if (error) {
        QMessageBox::critical(this, window()->windowTitle(), *error);
        return;
    }
    if (TreeView2->font().pointSize() != 10)
        TreeView2->setFont(QFont(fontFamily, 10));
}

void CatalogPage::setTextSize(int points)
{
    TreeView2->setFont(QFont(fontFamily, points));
    DBGrid2->setFont(QFont(fontFamily, points));
    // Needs the new font in place: the row height is the font's height plus 6 pixels, so a font 16
    // pixels high gives rows of 22.
    DBGrid2->verticalHeader()->setDefaultSectionSize(QFontMetrics(DBGrid2->font()).height() + 6);
    const QString size = points >= 13 ? QStringLiteral("duże litery") : QStringLiteral("małe litery");
    for (SlideSwitch *slider : {AdvSmoothSlider2, AdvSmoothSlider1})
        if (slider)
            slider->setValueText(size);
}

// The filter is made from the shown text of the first selected cell, so the category's place in
// the tree plays no part. With nothing selected the present filter stays.
void CatalogPage::TreeView2Click()
{
    const QModelIndexList selected = TreeView2->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    errorbox::guard(this, [&] {
        documentfilter::apply(m_fdb.addok, documentfilter::byCategory(selected.first().data().toString()));
    });
}

void CatalogPage::AdvGlowButton2Click()
{
    TreeView2->collapseAll();
}

// The tree's own font serves as the switch's memory: 13 points goes to 10, any other size to 13.
// Starting at 10, two clicks give 13 and then 10 again.
void CatalogPage::AdvSmoothSlider1Click()
{
    setTextSize(TreeView2->font().pointSize() == 13 ? 10 : 13);
}

// The caption is asked for at the moment of the double click, so the base path follows a title
// that has changed since the page was built.
void CatalogPage::DBGrid2DblClick()
{
    errorbox::guard(this, [&] {
        documentopener::openCurrentRow(m_desktop, m_webCopy, documentopener::documentsRoot(m_appDir),
                                       m_documentServer, documentopener::basePathForCaption(m_windowCaption()),
                                       m_fdb.addok, this);
    });
}
