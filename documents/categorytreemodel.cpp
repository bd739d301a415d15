/*
 * Serves the parsed category nodes to a view as a one-column tree. setTree sorts the nodes by
 * parent into flat arrays, from which the other methods answer without searching. An index carries
 * its node's position in m_tree.nodes as internal id, so it means nothing after the next setTree.
 */
#include "documents/categorytreemodel.h"

CategoryTreeModel::CategoryTreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Two zeros let childCount(-1) give 0 before a tree is set.
    m_start.assign(2, 0);
}

void CategoryTreeModel::setTree(treefile::Result tree)
{
    beginResetModel();
    m_tree = std::move(tree);
    const std::vector<treefile::Node> &nodes = m_tree.nodes;
    const size_t n = nodes.size();
    // One pass to count children per parent, one to place them in file order.
    m_start.assign(n + 2, 0);
    // Counts go one slot past the parent's own, so the running sum below turns them into start
    // positions. Parents -1, 0, -1 give counts 0, 2, 1, 0, 0, then starts 0, 2, 3, 3, 3, and
    // m_childList becomes 0, 2, 1. A parent must lie between -1 and n - 1.
    for (const treefile::Node &node : nodes)
        ++m_start[size_t(node.parent + 1) + 1];
    for (size_t k = 1; k < m_start.size(); ++k)
        m_start[k] += m_start[k - 1];
    m_childList.assign(n, 0);
    m_row.assign(n, 0);
    std::vector<int> filled(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const size_t key = size_t(nodes[i].parent + 1);
        m_row[i] = filled[key]++;
        m_childList[size_t(m_start[key] + m_row[i])] = int(i);
    }
    endResetModel();
}

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.model() != this))
        return {};
    const int p = nodeOf(parent);
    if (row >= childCount(p))
        return {};
    return createIndex(row, 0, quintptr(childAt(p, row)));
}

QModelIndex CategoryTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // A parent of -1 marks a root node, whose parent is the invalid index.
    const int p = m_tree.nodes[size_t(child.internalId())].parent;
    return p < 0 ? QModelIndex() : createIndex(m_row[size_t(p)], 0, quintptr(p));
}

int CategoryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return childCount(nodeOf(parent));
}

int CategoryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CategoryTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_tree.text(m_tree.nodes[size_t(index.internalId())]).toString();
}

Qt::ItemFlags CategoryTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant CategoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Kategorie");
    return QAbstractItemModel::headerData(section, orientation, role);
}
