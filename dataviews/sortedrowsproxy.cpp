#include "dataviews/sortedrowsproxy.h"

SortedRowsProxy::SortedRowsProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The stored value: a date or a number, not the text it is shown as.
    setSortRole(Qt::EditRole);
}

bool SortedRowsProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_order.less(left.data(sortRole()), right.data(sortRole()));
}
