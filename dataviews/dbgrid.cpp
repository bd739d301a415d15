#include "dataviews/dbgrid.h"

#include "data/dataset.h"
#include "dataviews/datecelldelegate.h"
#include "data/datasource.h"
#include "dataviews/errorbox.h"
#include "dataviews/gridexport.h"
#include "dataviews/gridprinter.h"
#include "dataviews/rowindicatorheader.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QToolTip>

DBGrid::DBGrid(DataSource *source, QList<DatasetModel::Column> columns, QWidget *parent)
    : QTableView(parent), m_model(new DatasetModel(source, std::move(columns), this))
{
    setVerticalHeader(new RowIndicatorHeader(this));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    if (Dataset *d = m_model->dataset()) {
        // The model connected first, so it has reset before the grid re-selects.
        connect(d, &Dataset::rowsReset, this, &DBGrid::followDataset);
        connect(d, &Dataset::currentChanged, this, &DBGrid::followDataset);
        // A row this grid wrote when the user left it, and the file refused.
        connect(d, &Dataset::writeRefused, this, [this](const QString &why) {
            if (m_cellEditing)
                errorbox::showNotStored(this, why);
        });
    }
    // Queued: the refusal may come from inside an editor's commit or a scroll,
    // which a modal box must not interrupt.
    connect(m_model, &DatasetModel::refused, this, [this](const QString &message) { errorbox::show(this, message); },
            Qt::QueuedConnection);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit gridClicked();
    });
    followDataset();
    GridExport::install(this); // "Kopiuj" and "Zapisz jako CSV…" in the context menu
    gridprinter::addPrintCommand(this); // and "Drukuj…"
    setUpKeyboard();
    setUpColumnFitting();
    setUpArrangement();
}

// ---- keyboard -----------------------------------------------------------------

void DBGrid::setUpKeyboard()
{
    // Tab walks the page's controls, not the cells.
    setTabKeyNavigation(false);
    // Enter does what a double-click does; while a cell editor is open it has
    // the focus, so Enter then only commits the edit.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &DBGrid::gridDoubleClicked);
    }
}

// ---- column widths --------------------------------------------------------------

namespace {

constexpr int kWidestFit = 400;     // a column wider than this by its values alone is cut
constexpr int kBlankColumnWidth = 14;
constexpr int kRowsMeasuredUnseen = 50;
constexpr qsizetype kWidthsKept = 4096; // a bound for grids scrolled through many rows

}

void DBGrid::setUpColumnFitting()
{
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::fitColumnsWhenShown);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_fitting && m_headerPressed)
            m_userWidths.insert(column, size);
    });
    fitColumnsWhenShown();
}

void DBGrid::fitColumnsWhenShown()
{
    // The rows in view are known only once the grid is laid out on screen.
    if (isVisible())
        fitColumns();
    else
        m_fitPending = true;
}

int DBGrid::cellWidthNeeded(const QModelIndex &index) const
{
    int width = textWidth(index.data(Qt::DisplayRole).toString());
    if (!index.data(Qt::DecorationRole).isNull())
        width += iconSize().isValid() ? iconSize().width() + 4 : 20;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // Fractional glyph advances round down in the measure but not in the cell,
    // where a text a pixel too wide wraps and is cut at a word: a little slack.
    constexpr int slack = 3;
    return width + 2 * margin + (showGrid() ? 1 : 0) + slack;
}

int DBGrid::textWidth(const QString &text) const
{
    if (const auto known = m_textWidths.constFind(text); known != m_textWidths.cend())
        return *known;
    if (m_textWidths.size() >= kWidthsKept)
        m_textWidths.clear();
    const int width = fontMetrics().horizontalAdvance(text);
    m_textWidths.insert(text, width);
    return width;
}

int DBGrid::contentWidth(int column) const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return 0;
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = std::min(rows - 1, first + kRowsMeasuredUnseen);
    int widest = 0;
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, cellWidthNeeded(model()->index(row, column)));
    return widest;
}

void DBGrid::fitColumns()
{
    if (m_fitting)
        return;
    QScopedValueRollback guard(m_fitting, true);
    m_fitPending = false;
    QHeaderView *header = horizontalHeader();
    const int columns = m_model->columnCount();
    QList<int> widths(columns);
    int longest = -1;
    int longestWidth = 0;
    for (int c = 0; c < columns; ++c) {
        if (m_model->fieldColumn(c) < 0) {
            widths[c] = kBlankColumnWidth;
            continue;
        }
        const int title = header->sectionSizeHint(c);
        const int content = contentWidth(c);
        if (content > longestWidth && !m_userWidths.contains(c)) {
            longestWidth = content;
            longest = c;
        }
        widths[c] = m_userWidths.value(c, std::max(title, std::min(content, kWidestFit)));
    }
    int used = 0;
    for (int w : widths)
        used += w;
    if (longest < 0) {
        // No values yet: the spare width goes to the last column the user has not sized.
        for (int c = columns - 1; c >= 0 && longest < 0; --c)
            if (m_model->fieldColumn(c) >= 0 && !m_userWidths.contains(c))
                longest = c;
    }
    const int spare = viewport()->width() - used;
    if (spare > 0 && longest >= 0)
        widths[longest] += spare;
    // The last column fills only what is left after the chosen one has had
    // the spare width; it must not take it, and when the columns overflow,
    // or the user has sized it, it keeps its width as well.
    header->setStretchLastSection(spare >= 0 && columns > 0 && !m_userWidths.contains(columns - 1));
    for (int c = 0; c < columns; ++c)
        if (header->sectionSize(c) != widths[c])
            header->resizeSection(c, widths[c]);
}

bool DBGrid::showCutCellTip(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect cell = visualRect(index);
    if (index.isValid() && cellWidthNeeded(index) > cell.width()) {
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), cell);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (m_fitPending)
        fitColumns();
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textWidths.clear();
        fitColumnsWhenShown();
    }
}

// -------------------------------------------------------------------------------

void DBGrid::setCellEditing(bool on)
{
    m_cellEditing = on;
    m_model->setEditable(on);
    // Date cells take the dialogs' date editor, never free text.
    if (on && !qobject_cast<DateCellDelegate *>(itemDelegate()))
        setItemDelegate(new DateCellDelegate(this));
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

void DBGrid::followDataset()
{
    if (m_syncing)
        return;
    QScopedValueRollback guard(m_syncing, true);
    Dataset *d = m_model->dataset();
    const int row = d ? d->recNo() : -1;
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex target = viewIndex(row, column);
    if (currentIndex() != target || !selectionModel()->isRowSelected(target.row(), {})) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
}

QModelIndex DBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+End means the table's last row, not the last one read so far.
    if (cursorAction == MoveEnd && (modifiers & Qt::ControlModifier))
        errorbox::guard(this, [this] { m_model->readAllRows(); });
    return QTableView::moveCursor(cursorAction, modifiers);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base commits an open cell editor into the row it belongs to first.
    QTableView::currentChanged(current, previous);
    Dataset *d = m_model->dataset();
    if (m_syncing || !current.isValid() || !d || !d->isOpen() || datasetRow(current) == d->recNo())
        return;
    errorbox::guard(this, [&] {
        QScopedValueRollback guard(m_syncing, true);
        const int target = datasetRow(current);
        if (m_cellEditing)
            d->writeEditedRow(); // leaving an edited row writes it, as an in-place editing grid does
        d->setRecNo(std::min(target, d->recordCountSoFar() - 1));
    });
    followDataset();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

bool DBGrid::viewportEvent(QEvent *event)
{
    if (showCutCellTip(event))
        return true;
    // The viewport also narrows when a scroll bar appears, not only with the grid.
    if (event->type() == QEvent::Resize && isVisible())
        fitColumns();
    return QTableView::viewportEvent(event);
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Widths set while a mouse button is down on the titles are the user's own.
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    // Double-clicks on the titles and the row indicator count as grid double-clicks too.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()))
        emit gridDoubleClicked();
    return QTableView::eventFilter(watched, event);
}
