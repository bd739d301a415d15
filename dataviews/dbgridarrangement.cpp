// DBGrid: sorting by the column titles and the column layout kept between runs.
#include "dataviews/dbgrid.h"

#include "dataviews/listmemory.h"
#include "dataviews/sortedrowsproxy.h"

#include <QHeaderView>

void DBGrid::setUpArrangement()
{
    new ListMemory(this, horizontalHeader(),
                   {[this] { return m_userWidths; }, [this](const QHash<int, int> &w) { setUserColumnWidths(w); }});
}

void DBGrid::setUserColumnWidths(const QHash<int, int> &widths)
{
    m_userWidths = widths;
    fitColumnsWhenShown();
}

void DBGrid::setSortable()
{
    if (m_sorted)
        return;
    m_sorted = new SortedRowsProxy(this);
    m_sorted->setSourceModel(m_model);
    QItemSelectionModel *unsorted = selectionModel();
    setModel(m_sorted);
    delete unsorted;
    // Unsorted until the user clicks a title: the rows as the dataset has them.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    // The current row stays current wherever the sort puts it, and in view.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    });
    followDataset();
    fitColumnsWhenShown();
}

QModelIndex DBGrid::viewIndex(int datasetRow, int column) const
{
    const QModelIndex index = m_model->index(datasetRow, column);
    return m_sorted ? m_sorted->mapFromSource(index) : index;
}

int DBGrid::datasetRow(const QModelIndex &viewIndex) const
{
    return m_sorted ? m_sorted->mapToSource(viewIndex).row() : viewIndex.row();
}
