/*
 * Reads a list, table or tree view from outside: which columns and rows it shows and what text
 * each cell carries. Callers take the numbers from shownColumns() and shownRows() and hand them to
 * title() and text(). Both lists come back empty for a view without a model, while text() needs a
 * model to be set. The kind of view is settled by qobject_cast; one that is neither table nor tree
 * counts as a single column without titles.
 */
#include "dataviews/listcontents.h"

#include "dataviews/datasetmodel.h"

#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

namespace listcontents {

QHeaderView *columnTitles(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->horizontalHeader();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    return nullptr;
}

bool hasTitles(const QAbstractItemView *view)
{
    const QHeaderView *header = columnTitles(view);
    return header && !header->isHidden();
}

QList<int> shownColumns(const QAbstractItemView *view)
{
    if (!view->model())
        return {};
    const QHeaderView *header = columnTitles(view);
    if (!header) {
        const auto *list = qobject_cast<const QListView *>(view);
        // A list view draws just its modelColumn(); another kind of view without titles falls back
        // to column 0.
        return {list ? list->modelColumn() : 0};
    }
    const DatasetModel *datasetModel = DatasetModel::under(view->model());
    QList<int> columns;
    // Goes by position and translates to the logical column, so a view whose column 2 was dragged
    // to the front gives 2, 0, 1.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The view's columns are the dataset model's: the proxies sort rows only.
        if (datasetModel && datasetModel->fieldColumn(logical) < 0)
            continue;
        columns << logical;
    }
    return columns;
}

QList<int> shownRows(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto *list = qobject_cast<const QListView *>(view);
    const auto *tree = qobject_cast<const QTreeView *>(view);
    QList<int> rows;
    // Counted under the root index, so the children of a tree's items are not entered.
    const int count = model->rowCount(view->rootIndex());
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        const bool hidden = (table && table->isRowHidden(row)) || (list && list->isRowHidden(row))
                            || (tree && tree->isRowHidden(row, view->rootIndex()));
        if (!hidden)
            rows << row;
    }
    return rows;
}

QString title(const QAbstractItemView *view, int column)
{
    return hasTitles(view) ? view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

QString text(const QAbstractItemView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    const QVariant value = index.data(Qt::DisplayRole);
    if (!value.isValid() || value.isNull())
        return QString();
    // Text as stored (the grid shows line breaks as marks); other types as the delegate formats them.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // A delegate of another class has no displayText(), so QVariant's own conversion serves
    // instead.
    if (const auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
        return delegate->displayText(value, view->locale());
    return value.toString();
}

}
