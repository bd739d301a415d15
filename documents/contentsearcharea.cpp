/*
 * Puts a search field above a list of files and a preview beside it. Typing restarts a short
 * timer; when it runs out, runSearch passes the phrase to the index and keeps the ticket it gets
 * back, and showFound accepts only the answer bearing that ticket. A stack shows either the
 * caller's file list or the results page, and showsResults, which asks the stack, decides which
 * list feeds the preview and whether newly indexed files repeat the search. Emptying the field
 * brings the file list back.
 */
#include "documents/contentsearcharea.h"

#include "dataviews/splittermemory.h"
#include "documents/contentindex/contentindex.h"
#include "documents/filepreview.h"
#include "documents/foundfileslist.h"
#include "platform/desktopreport.h"
#include "platform/usersettings.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A search starts once typing pauses this long.
constexpr int typingPauseMs = 200;

// The form depends on the last two digits: 22 gives "pliki", 12 and 112 give "plików" because 12
// to 14 are exceptions, and 21 gives "plików" since only 1 itself is singular.
QString filesWord(int n)
{
    // Polish plural of "plik".
    if (n == 1)
        return QStringLiteral("plik");
    const int tens = n % 100, units = n % 10;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return QStringLiteral("pliki");
    return QStringLiteral("plików");
}

// Until the user has pressed the button there is no stored value, and the preview is shown.
bool previewSetting()
{
    return usersettings::value(ContentSearchArea::previewSettingKey(), true).toBool();
}

}

ContentSearchArea::ContentSearchArea(ContentIndex &index, Desktop &desktop, QListWidget *fileList,
                                     std::function<QString()> listedFolder, QWidget *parent,
                                     const QString &pdfModulePath)
    : QWidget(parent), m_index(index), m_desktop(desktop), m_fileList(fileList),
      m_listedFolder(std::move(listedFolder))
{
    setObjectName(QStringLiteral("ContentSearchArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar comes first: buildBar creates m_field, m_progress and m_previewButton, which the tab
    // order and the connections below use.
    layout->addWidget(buildBar());

    m_stack = new QStackedWidget(this);
    // Adding the caller's list to the stack makes it a child of the stack, so it is deleted
    // together with this area.
    m_stack->addWidget(m_fileList);
    m_resultsPage = new QWidget(m_stack);
    auto *resultsLayout = new QVBoxLayout(m_resultsPage);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
    m_summary = new QLabel(m_resultsPage);
    m_summary->setObjectName(QStringLiteral("SearchSummary"));
    m_summary->setAccessibleName(QStringLiteral("Wynik wyszukiwania"));
    m_summary->setWordWrap(true);
    m_summary->setContentsMargins(6, 3, 6, 3);
    m_results = new FoundFilesList(index.downloadFolder(), m_resultsPage);
    resultsLayout->addWidget(m_summary);
    resultsLayout->addWidget(m_results, 1);
    m_stack->addWidget(m_resultsPage);

    m_preview = new FilePreview(pdfModulePath, this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("PreviewSplitter"));
    // Dragging the handle cannot squeeze the preview away; hiding it is left to the button, which
    // keeps the button's state true.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_stack);
    m_splitter->addWidget(m_preview);
    // The list keeps most of the width: its line of context is what the user reads.
    m_preview->setMinimumWidth(220);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // The splitter scales these to its real width, so the preview starts with about a quarter of
    // it (340 of 1340).
    m_splitter->setSizes({1000, 340});
    new SplitterMemory(m_splitter);
    layout->addWidget(m_splitter, 1);
    // The lists stand below the field: Tab goes into them before the button beside it.
    setTabOrder(m_field, m_fileList);
    setTabOrder(m_fileList, m_results);
    setTabOrder(m_results, m_previewButton);

    m_typing = new QTimer(this);
    // Each start() begins the wait again, so a run of quick keystrokes leads to one search after
    // the last of them.
    m_typing->setSingleShot(true);
    m_typing->setInterval(typingPauseMs);
    connect(m_typing, &QTimer::timeout, this, &ContentSearchArea::runSearch);
    connect(m_field, &QLineEdit::textChanged, this, &ContentSearchArea::phraseChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &ContentSearchArea::runSearch);
    // Down from the field goes into the files found, as in a browser's address bar.
    m_field->installEventFilter(this);

    connect(&m_index, &ContentIndex::found, this, &ContentSearchArea::showFound);
    connect(&m_index, &ContentIndex::progress, this, &ContentSearchArea::showProgress);
    // The message shares the label with the progress, so the next showProgress call replaces or
    // hides it.
    connect(&m_index, &ContentIndex::failed, this, [this](const QString &reason) {
        m_progress->setText(QStringLiteral("Wyszukiwanie w treści jest niedostępne: %1").arg(reason));
        m_progress->show();
    });
    // Files read meanwhile join the results shown.
    const auto refreshResults = [this] {
        // A running timer is left alone. Restarting it on every report would put the search off
        // for as long as files keep arriving faster than the pause; this way a burst of reports
        // shares one search.
        if (showsResults() && !m_typing->isActive())
            m_typing->start();
    };
    connect(&m_index, &ContentIndex::indexed, this, refreshResults);
    connect(&m_index, &ContentIndex::updated, this, refreshResults);

    connect(m_results, &FoundFilesList::openRequested, this,
            [this](const QString &path) { desktopreport::openFile(m_desktop, path, window(), window()); });
    connect(m_results, &FoundFilesList::selectedPathChanged, this, [this](const QString &path) {
        if (path.isEmpty())
            m_preview->clear();
        else
            m_preview->showFile(path);
    });
    // Both signals are needed: the selection can be cleared while the current item stays, and
    // previewFileListSelection looks at both.
    connect(m_fileList, &QListWidget::currentItemChanged, this, &ContentSearchArea::previewFileListSelection);
    connect(m_fileList, &QListWidget::itemSelectionChanged, this, &ContentSearchArea::previewFileListSelection);
    // The list is refilled when a folder is chosen: the search gives way to it.
    connect(m_fileList->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (!m_field->text().isEmpty())
            m_field->clear();
    });

    // Runs last because it reads the stack, the preview and the file list, all of which must exist
    // by now.
    setPreviewShown(previewSetting());
    // An update that began before this area existed has already sent reports nobody here received,
    // so its state is asked for once.
    if (m_index.isUpdating())
        showProgress(m_index.done(), m_index.total());
}

// The children are deleted in ~QWidget, when members such as m_listedFolder are already destroyed
// but the connections still stand; ~QObject would cut them only later.
ContentSearchArea::~ContentSearchArea()
{
    // The lists tell of their last changes while the children are deleted,
    // after the parts those reports would reach are gone.
    disconnect(m_fileList, nullptr, this, nullptr);
    disconnect(m_fileList->model(), nullptr, this, nullptr);
    disconnect(m_results, nullptr, this, nullptr);
}

QWidget *ContentSearchArea::buildBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ContentSearchBar"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 3, 4, 3);
    h->setSpacing(6);
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("SzukajWTresci"));
    m_field->setAccessibleName(QStringLiteral("Szukaj w treści"));
    m_field->setPlaceholderText(QStringLiteral("Szukaj w treści pobranych plików"));
    m_field->setClearButtonEnabled(true);
    m_progress = new QLabel(bar);
    m_progress->setObjectName(QStringLiteral("IndexProgress"));
    m_progress->setAccessibleName(QStringLiteral("Postęp indeksowania"));
    m_progress->hide();
    m_previewButton = new QToolButton(bar);
    m_previewButton->setObjectName(QStringLiteral("PreviewButton"));
    m_previewButton->setText(QStringLiteral("Podgląd"));
    m_previewButton->setAccessibleName(QStringLiteral("Pokaż podgląd"));
    m_previewButton->setToolTip(QStringLiteral("Pokaż lub ukryj podgląd wybranego pliku"));
    m_previewButton->setCheckable(true);
    m_previewButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The setting is written only here, on a real toggle; setPreviewShown blocks the button's
    // signal, so applying the stored value does not write it back.
    connect(m_previewButton, &QToolButton::toggled, this, [this](bool shown) {
        setPreviewShown(shown);
        usersettings::setValue(previewSettingKey(), shown);
    });
    h->addWidget(m_field, 1);
    h->addWidget(m_progress);
    h->addWidget(m_previewButton);
    return bar;
}

bool ContentSearchArea::eventFilter(QObject *watched, QEvent *event)
{
    // Down is taken only when there is a result to go to; otherwise the field handles the key as
    // usual. Returning true keeps the field from seeing it too.
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && showsResults()
        && m_results->topLevelItemCount() > 0) {
        if (!m_results->currentItem())
            m_results->setCurrentItem(m_results->topLevelItem(0));
        // An item can be current without being selected, and the user should land on a visible
        // choice.
        m_results->currentItem()->setSelected(true);
        m_results->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ContentSearchArea::showsResults() const
{
    return m_stack->currentWidget() == m_resultsPage;
}

// White space alone counts as an empty phrase. With a real phrase the page shown stays as it is
// until the answer comes, so the lists do not flicker between keystrokes.
void ContentSearchArea::phraseChanged()
{
    if (m_field->text().trimmed().isEmpty()) {
        m_typing->stop();
        ++m_ticket; // an answer still on its way is not shown
        // The page changes before the preview is refreshed, because previewFileListSelection does
        // nothing while the results are showing.
        m_stack->setCurrentWidget(m_fileList);
        previewFileListSelection();
        return;
    }
    m_typing->start();
}

void ContentSearchArea::runSearch()
{
    // Return can come before the timer runs out; without the stop the same phrase would be
    // searched a second time.
    m_typing->stop();
    if (m_field->text().trimmed().isEmpty())
        return;
    m_ticket = m_index.search(m_field->text());
}

void ContentSearchArea::showFound(int ticket, const contentsearch::Result &result)
{
    // An answer to an earlier phrase is dropped: while ticket 8 is awaited, ticket 7 no longer
    // matches.
    if (ticket != m_ticket || m_field->text().trimmed().isEmpty())
        return;
    // Taken before the new result goes into the list, since the loop below looks for this path
    // among the new items.
    const QString kept = m_results->selectedPath();
    m_results->show(result);
    QString summary;
    if (result.hits.isEmpty())
        summary = QStringLiteral("Nie znaleziono plików zawierających „%1”.").arg(result.phrase.trimmed());
    else if (result.total > result.hits.size())
        summary = QStringLiteral("Pokazano %1 pierwszych z %2 znalezionych plików. Dłuższa fraza zawęzi wyniki.")
                      .arg(result.hits.size())
                      .arg(result.total);
    else
        summary = QStringLiteral("Znaleziono: %1 %2.").arg(result.hits.size()).arg(filesWord(int(result.hits.size())));
    if (result.unsearched > 0)
        summary += QStringLiteral(" Treści %1 %2 nie przeszukano (stary format .doc/.xls, plik uszkodzony, "
                                  "zablokowany albo większy niż 50 MB); takie pliki są wyszukiwane po nazwie.")
                       .arg(result.unsearched)
                       .arg(result.unsearched == 1 ? QStringLiteral("pliku") : QStringLiteral("plików"));
    if (m_index.isUpdating())
        summary += QStringLiteral(" Indeksowanie trwa: wyniki mogą być niepełne.");
    m_summary->setText(summary);
    m_stack->setCurrentWidget(m_resultsPage);
    // The file chosen before a refresh stays chosen.
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_results->topLevelItem(i);
        // With nothing chosen before, kept is empty and must not match an item that carries no
        // path.
        if (!kept.isEmpty() && item->data(0, FoundFilesList::PathRole).toString() == kept) {
            m_results->setCurrentItem(item);
            return;
        }
    }
    // Reached when nothing was chosen or the chosen file is no longer among the hits; the preview
    // would otherwise keep showing a file that is not selected here.
    m_preview->clear();
}

void ContentSearchArea::showProgress(int done, int total)
{
    // Also covers 0 of 0, when there is nothing to read. The noun follows the total: "0 z 1
    // pliku", but "3 z 12 plików".
    if (done >= total) {
        m_progress->hide();
        return;
    }
    m_progress->setText(QStringLiteral("Indeksowanie: %1 z %2 %3")
                            .arg(done)
                            .arg(total)
                            .arg(total == 1 ? QStringLiteral("pliku") : QStringLiteral("plików")));
    m_progress->show();
}

void ContentSearchArea::setPreviewShown(bool shown)
{
    {
        // Without the blocker setChecked would emit toggled, whose handler calls this method again
        // and stores the setting.
        const QSignalBlocker quiet(m_previewButton);
        m_previewButton->setChecked(shown);
    }
    // The name tells what the next press will do, not the present state.
    m_previewButton->setAccessibleName(shown ? QStringLiteral("Ukryj podgląd") : QStringLiteral("Pokaż podgląd"));
    // Must come before the refresh below: previewFileListSelection returns at once while the
    // preview is hidden, which is also why a choice made in the file list meanwhile has to be
    // caught up with here.
    m_preview->setVisible(shown);
    if (shown) {
        if (showsResults() && !m_results->selectedPath().isEmpty())
            m_preview->showFile(m_results->selectedPath());
        else
            previewFileListSelection();
    }
}

void ContentSearchArea::previewFileListSelection()
{
    // isVisibleTo(this) holds even before the window is on screen, so the constructor's call
    // works; isVisible() would be false then.
    if (showsResults() || !m_preview->isVisibleTo(this))
        return;
    const QListWidgetItem *item = m_fileList->currentItem();
    if (!item || !item->isSelected()) {
        m_preview->clear();
        return;
    }
    // The items hold bare file names, so the folder is asked for at each call and always fits the
    // list as it is now.
    m_preview->showFile(QDir(m_listedFolder()).filePath(item->text()));
}
