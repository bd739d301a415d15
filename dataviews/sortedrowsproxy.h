#pragma once

#include "dataviews/listorder.h"

#include <QSortFilterProxyModel>

// The rows of a list in the order its sorted column gives (ListOrder on the
// stored values), rows of equal value in their own order; the model under it
// keeps its order. Unsorted (column -1) it shows the rows as they come.
class SortedRowsProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit SortedRowsProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ListOrder m_order;
};
