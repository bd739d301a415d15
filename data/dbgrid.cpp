/*
 * Keeps the selected table row and the dataset's current row in step, in both directions. Dataset
 * signals run followDataset, which moves the selection; a user's move arrives in currentChanged,
 * which may first write an edited row and then moves the dataset. Both raise m_syncing while they
 * work, so a change made by one does not come back through the other.
 */
#include "data/dbgrid.h"

#include "data/dataset.h"
#include "data/datasource.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopedValueRollback>

DBGrid::DBGrid(DataSource *source, QList<DatasetModel::Column> columns, QWidget *parent)
    : QTableView(parent), m_model(new DatasetModel(source, std::move(columns), this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The headers receive mouse events on their own viewports, so mouseDoubleClickEvent does not
    // see them; the filter does.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    if (Dataset *d = m_model->dataset()) {
        // The model connected first, so it has reset before the grid re-selects.
        connect(d, &Dataset::rowsReset, this, &DBGrid::followDataset);
        connect(d, &Dataset::currentChanged, this, &DBGrid::followDataset);
    }
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit gridClicked();
    });
    followDataset();
}

void DBGrid::setCellEditing(bool on)
{
    m_cellEditing = on;
    m_model->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

void DBGrid::followDataset()
{
    if (m_syncing)
        return;
    // setCurrentIndex below calls currentChanged synchronously; the flag makes it stop after the
    // base call. The guard also resets it on the early return.
    QScopedValueRollback guard(m_syncing, true);
    Dataset *d = m_model->dataset();
    const int row = d ? d->recNo() : -1;
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    // Stays in the user's column. An invalid current index has column -1, which becomes 0.
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex target = m_model->index(row, column);
    if (currentIndex() != target || !selectionModel()->isRowSelected(row, {})) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base commits an open cell editor into the row it belongs to first.
    QTableView::currentChanged(current, previous);
    Dataset *d = m_model->dataset();
    // A move between cells of the same row ends here, so it does not post the row being edited.
    if (m_syncing || !current.isValid() || !d || !d->isOpen() || current.row() == d->recNo())
        return;
    {
        QScopedValueRollback guard(m_syncing, true);
        // Kept as a plain number, because a model index does not survive a model reset.
        const int target = current.row();
        if (m_cellEditing && (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert)) {
            // Leaving an edited row writes it, as an in-place editing grid does.
            d->post();
            if (d->applyUpdates(-1) > 0)
                QMessageBox::critical(this, QStringLiteral("Błąd"),
                                      QStringLiteral("Rekord nie został zapisany.\n\nPrzyczyna: %1").arg(d->applyError()));
        }
        // The row count may have shrunk since the click: target 5 with 5 records left becomes row
        // 4.
        d->setRecNo(std::min(target, d->recordCount() - 1));
    }
    // The guard is gone by now, so this call takes effect and realigns the selection if the
    // dataset ended on another row.
    followDataset();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

bool DBGrid::viewportEvent(QEvent *event)
{
    return QTableView::viewportEvent(event);
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicks on the titles and the row indicator count as grid double-clicks too.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()))
        emit gridDoubleClicked();
    // The event is passed on rather than consumed, so the headers still handle the double-click
    // themselves.
    return QTableView::eventFilter(watched, event);
}
