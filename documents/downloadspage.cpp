/*
 * Shows the download folder as a tree of folders beside a list of the files in one of them.
 * showDownloadFolder() is the way in: it makes sure the folder exists, lists it, rebuilds the tree
 * through Button5 and, the first time, reopens the folder remembered in the settings. A click or
 * Enter in the tree leads to listFolder(), which sets m_listedFolder. Opening a file, the print
 * title and the content search work from that field, so it must match what the list shows.
 */
#include "documents/downloadspage.h"

#include "dataviews/gridprinter.h"
#include "documents/documentopener.h"
#include "documents/contentsearcharea.h"
#include "documents/filetypeicons.h"
#include "documents/treeclicks.h"
#include "platform/appdir.h"
#include "platform/desktopreport.h"
#include "platform/filereason.h"
#include "platform/usersettings.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Hidden entries are already dropped by QDir's filter; the system attribute
// exists only on Windows.
bool isSystemEntry(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    // The converted path is a temporary that lives until the call returns, so its buffer must not
    // be kept in a variable for later use.
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(
        QDir::toNativeSeparators(info.absoluteFilePath()).utf16()));
    // INVALID_FILE_ATTRIBUTES has every bit set, the system bit too. Without the first test an
    // entry whose attributes cannot be read would count as a system entry and vanish from the
    // view.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM);
#else
    Q_UNUSED(info);
    return false;
#endif
}

// Wait cursor and suspended tree updates, both restored however the rebuild ends.
class BusyTree
{
public:
    // The previous state is remembered rather than assumed, so a tree whose updates were already
    // off stays off afterwards.
    explicit BusyTree(QTreeWidget *tree) : m_tree(tree), m_wasEnabled(tree->updatesEnabled())
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree->setUpdatesEnabled(false);
    }
    ~BusyTree()
    {
        m_tree->setUpdatesEnabled(m_wasEnabled);
        QApplication::restoreOverrideCursor();
    }
    // Override cursors form a stack: a copy would pop it a second time and take away a cursor set
    // by someone else.
    BusyTree(const BusyTree &) = delete;
    BusyTree &operator=(const BusyTree &) = delete;

private:
    QTreeWidget *m_tree;
    bool m_wasEnabled;
};

}

DownloadsPage::DownloadsPage(Desktop &desktop, const QString &appDir, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_appDir(appDir)
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Foldery pobranych plików"));
    TreeView1->setHeaderLabel(QStringLiteral("Foldery"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(19);
    TreeView1->setFixedWidth(385);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setAllColumnsShowFocus(true);

    FileListBoxEx2 = new QListWidget(this);
    FileListBoxEx2->setObjectName(QStringLiteral("FileListBoxEx2"));
    FileListBoxEx2->setAccessibleName(QStringLiteral("Pobrane pliki"));
    FileListBoxEx2->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBoxEx2->setIconSize(QSize(16, 16));
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setStyleHint(QFont::SansSerif);
    listFont.setPixelSize(15);
    FileListBoxEx2->setFont(listFont);
    // A double-click on the blank part of the list acts too, so watch the viewport.
    FileListBoxEx2->viewport()->installEventFilter(this);
    // Passed as a function, not as text, because the title depends on m_listedFolder, which
    // changes as folders are chosen.
    gridprinter::addPrintCommand(FileListBoxEx2, [this] { return printTitle(); });

    // A child of the viewport and not in any layout, so it covers the list's blank area but has to
    // be sized by hand in placeEmptyListNote().
    m_emptyNote = new QLabel(FileListBoxEx2->viewport());
    m_emptyNote->setObjectName(QStringLiteral("EmptyListNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setMargin(24);
    m_emptyNote->setFont(font());
    m_emptyNote->setForegroundRole(QPalette::PlaceholderText);
    m_emptyNote->hide();

    // Never shown, yet still in use: click() works on a hidden button, and showDownloadFolder()
    // rebuilds the tree that way.
    Button5 = new QPushButton(QStringLiteral("Button5"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView1);
    layout->addWidget(FileListBoxEx2, 1);

    connect(Button5, &QPushButton::clicked, this, &DownloadsPage::Button5Click);
    // Every click in the tree lists the selected folder.
    treeclicks::watch(TreeView1, [this] { TreeView1Click(); });
    setUpKeyboard();
}

void DownloadsPage::setUpKeyboard()
{
    // Enter on a folder does what a click does, on a file what a double-click does.
    const auto onEnter = [this](QWidget *widget, void (DownloadsPage::*handler)()) {
        // Qt reports the main Enter key as Key_Return and the one on the numeric pad as Key_Enter,
        // so both are bound.
        for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
            auto *shortcut = new QShortcut(key, widget);
            // Active only while this very widget has the focus. With a wider context the same keys
            // on the tree and the list would be ambiguous, and neither shortcut would be
            // activated.
            shortcut->setContext(Qt::WidgetShortcut);
            connect(shortcut, &QShortcut::activated, this, handler);
        }
    };
    onEnter(TreeView1, &DownloadsPage::TreeView1Click);
    onEnter(FileListBoxEx2, &DownloadsPage::FileListBoxEx2DblClick);
}

QString DownloadsPage::emptyListNote() const
{
    // isVisibleTo() ignores whether the page itself is on screen, so the note is also reported
    // while another page is shown.
    return m_emptyNote->isVisibleTo(FileListBoxEx2) ? m_emptyNote->text() : QString();
}

void DownloadsPage::addContentSearch(ContentIndex &index, const QString &pdfModulePath)
{
    if (m_contentSearch)
        return;
    // The cast relies on the constructor having installed a QHBoxLayout; a change of layout there
    // must be followed here.
    auto *box = static_cast<QHBoxLayout *>(layout());
    // The list gives up its place before it is handed to the search area, which then takes that
    // place with the same stretch, next to the tree of fixed width.
    box->removeWidget(FileListBoxEx2);
    m_contentSearch = new ContentSearchArea(index, m_desktop, FileListBoxEx2, [this] { return m_listedFolder; }, this,
                                            pdfModulePath);
    box->addWidget(m_contentSearch, 1);
}

void DownloadsPage::showEmptyListNote(const QString &folder)
{
    if (FileListBoxEx2->count() > 0) {
        m_emptyNote->hide();
        return;
    }
    const QString downloadFolder = appdir::join(m_appDir, QStringLiteral("\\Pobrane\\"));
    // Compared as QDir, not as text, so that "C:/app/Pobrane/" and "C:/app/Pobrane" are the same
    // folder.
    const bool isDownloadFolder = QDir(folder) == QDir(downloadFolder);
    // Folders and hidden entries count as content here, so the long hint appears only when the
    // download folder holds nothing. Other folders skip this disk access.
    const bool nothingDownloaded =
        isDownloadFolder && QDir(downloadFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (nothingDownloaded)
        m_emptyNote->setText(QStringLiteral(
            "Nie pobrano jeszcze żadnego dokumentu.\n\n"
            "Aby pobrać dokument, kliknij na wstążce „Dokumenty” albo „Szukaj dokumentu”, "
            "a potem kliknij dwukrotnie dokument na liście (lub zaznacz go i naciśnij Enter). "
            "Pobrane dokumenty i e-deklaracje pojawią się tutaj."));
    else if (isDownloadFolder)
        m_emptyNote->setText(QStringLiteral(
            "W tym folderze nie ma plików.\n\nPobrane dokumenty leżą w folderach: wybierz folder z lewej strony."));
    else
        m_emptyNote->setText(QStringLiteral("W tym folderze nie ma plików."));
    placeEmptyListNote();
    m_emptyNote->show();
}

void DownloadsPage::placeEmptyListNote()
{
    m_emptyNote->setGeometry(FileListBoxEx2->viewport()->rect());
}

bool DownloadsPage::showDownloadFolder()
{
    const QString downloadFolder = appdir::join(m_appDir, QStringLiteral("\\Pobrane\\"));
    // On a fresh install nothing has been fetched yet; an empty folder beats an error box.
    if (!QDir().mkpath(downloadFolder)) {
        // mkpath() also succeeds for a folder that already exists, so this box appears only if
        // there is none and it cannot be made.
        QMessageBox::critical(window(), QStringLiteral("Błąd"),
                              QStringLiteral("Nie można utworzyć folderu %1: %2.")
                                  .arg(QDir::toNativeSeparators(downloadFolder), filereason::whyNoFolder(downloadFolder)));
        return false;
    }
    listFolder(downloadFolder);
    // Must come before openRememberedFolder(), which searches the tree's nodes.
    Button5->click();
    // Once per page object: later calls leave the download folder itself listed. The flag is set
    // first, so a remembered folder that is gone is not looked for again.
    if (!m_rememberedFolderOpened) {
        m_rememberedFolderOpened = true;
        openRememberedFolder();
    }
    return true;
}

void DownloadsPage::openRememberedFolder()
{
    const QString path = usersettings::value(folderSettingKey(), QString()).toString();
    // Followed through the tree just built, so that it can only lead to a
    // folder of the tree, whatever the settings file holds.
    QTreeWidgetItem *node = nullptr;
    for (const QString &name : path.split(u'\\')) {
        QTreeWidgetItem *below = nullptr;
        const int count = node ? node->childCount() : TreeView1->topLevelItemCount();
        for (int i = 0; i < count && !below; ++i) {
            QTreeWidgetItem *child = node ? node->child(i) : TreeView1->topLevelItem(i);
            if (child->text(0) == name)
                below = child;
        }
        if (!below)
            return; // gone since: the download folder itself stays listed
        node = below;
    }
    if (!node)
        return;
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    // Also selects the node, which TreeView1Click() requires before it lists anything.
    TreeView1->setCurrentItem(node);
    TreeView1->scrollToItem(node);
    TreeView1Click();
}

QString DownloadsPage::printTitle() const
{
    const QString downloadFolder = appdir::join(m_appDir, QStringLiteral("\\Pobrane\\"));
    const QString below = QDir(downloadFolder).relativeFilePath(m_listedFolder);
    const QString folder = below.isEmpty() || below == QLatin1String(".")
                               ? QStringLiteral("Pobrane")
                               : QStringLiteral("Pobrane\\") + QString(below).replace(u'/', u'\\');
    return FileListBoxEx2->accessibleName() + QStringLiteral(" – ") + folder;
}

void DownloadsPage::Button5Click()
{
    BusyTree busy(TreeView1);
    TreeView1->clear();
    GetDirectories2(TreeView1, appdir::join(m_appDir, QStringLiteral("\\Pobrane")), nullptr, true);
    // Without Qt::MatchRecursive only top-level items are searched, so a deeper folder of the same
    // name gets no tooltip.
    const auto web = TreeView1->findItems(documentopener::webDownloadsFolderName(), Qt::MatchExactly);
    for (QTreeWidgetItem *node : web)
        node->setToolTip(0, QStringLiteral("Pliki pobrane ze stron internetowych"));
}

// Walks the folders depth first. A null Item means the top level, whose nodes go into the tree
// itself; deeper calls hang theirs on a node that is still detached.
void DownloadsPage::GetDirectories2(QTreeWidget *tree, const QString &Directory, QTreeWidgetItem *Item,
                                    bool IncludeFiles)
{
    // Children are built detached and attached in one step: the tree's model
    // then reports one insertion per folder instead of one per node.
    const QDir dir(Directory);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<QTreeWidgetItem *> children;
    children.reserve(entries.size());
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Windows does not treat a leading dot as hidden, so QDir would still deliver such folders
        // there.
        if (name.startsWith(QLatin1Char('.')) || isSystemEntry(entry))
            continue;
        auto *node = new QTreeWidgetItem(QStringList{name});
        // A link back up the tree would make the walk endless: linked folders
        // are shown but not entered.
        if (!entry.isSymLink() && !entry.isJunction())
            GetDirectories2(tree, entry.filePath(), node, IncludeFiles);
        children.append(node);
    }
    // Nodes without a parent belong to nobody until they are attached below, so no return may be
    // added between filling the list and that step.
    if (children.isEmpty())
        return;
    if (Item)
        Item->addChildren(children);
    else
        tree->addTopLevelItems(children);
}

void DownloadsPage::TreeView1Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    // A node can stay current without being selected, for instance after a click on the blank part
    // of the tree; such a click must not list it again.
    if (!node || !node->isSelected())
        return;
    // Top-level folders are not listed, save the one whose files a web page
    // downloaded: those lie in it directly, and would otherwise show nowhere.
    if (!node->parent() && node->text(0) != documentopener::webDownloadsFolderName())
        return;
    QString path = node->text(0);
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        path = up->text(0) + QLatin1Char('\\') + path;
    m_ss = path;
    const QString folder = appdir::join(m_appDir, QStringLiteral("\\Pobrane\\") + path);
    // A folder deleted since the tree was built leaves the list and the remembered setting as they
    // were.
    if (QDir(folder).exists()) {
        listFolder(folder);
        // Stored relative to the download folder, in the form that openRememberedFolder() splits
        // at the backslashes.
        usersettings::setValue(folderSettingKey(), path);
    }
}

void DownloadsPage::FileListBoxEx2DblClick()
{
    // Serves both Enter and the double-click. The path is put together from the listed folder and
    // the item's text; with nothing selected nothing is opened.
    const QDir folder(m_listedFolder);
    for (int i = 0; i < FileListBoxEx2->count(); ++i) {
        const QListWidgetItem *item = FileListBoxEx2->item(i);
        if (item->isSelected())
            desktopreport::openFile(m_desktop, folder.filePath(item->text()), window(), window());
    }
}

bool DownloadsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FileListBoxEx2->viewport() && event->type() == QEvent::MouseButtonDblClick)
        FileListBoxEx2DblClick();
    if (watched == FileListBoxEx2->viewport() && event->type() == QEvent::Resize)
        placeEmptyListNote();
    // The base class returns false, so the list still receives the events handled above and keeps
    // its own reaction to them.
    return QWidget::eventFilter(watched, event);
}

void DownloadsPage::listFolder(const QString &folder)
{
    // Set before the list is filled, so that the folder and the items shown belong together once
    // this returns.
    m_listedFolder = folder;
    FileListBoxEx2->clear();
    // QDir::Hidden is not asked for, so hidden files are left out; system files are dropped in the
    // loop.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const int height = 18;
    for (const QFileInfo &file : files) {
        if (isSystemEntry(file))
            continue;
        // The text must stay the full file name, since FileListBoxEx2DblClick() builds the path to
        // open from it.
        auto *item = new QListWidgetItem(filetypeicons::forFile(file.fileName()), file.fileName());
        // The 24 pixels beside the text hold the 16-pixel icon and 8 for spacing. A width too
        // small would cut long names instead of letting the list scroll sideways.
        item->setSizeHint(QSize(FileListBoxEx2->fontMetrics().horizontalAdvance(file.fileName()) + 24, height));
        FileListBoxEx2->addItem(item);
    }
    // Last, because it goes by the item count: a folder holding only skipped files also gets the
    // note.
    showEmptyListNote(folder);
}
