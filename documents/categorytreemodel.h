#pragma once

#include "documents/treefile.h"

#include <QAbstractItemModel>
#include <vector>

// The category tree as a read-only model over the reader's nodes. Loading a
// file is then one model reset: item objects per node would cost far more than
// reading the file.
class CategoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit CategoryTreeModel(QObject *parent = nullptr);

    void setTree(treefile::Result tree);
    void clear() { setTree({}); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // "Kategorie": the hidden header still names the column for assistive tools.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Children of every parent lie side by side in m_childList: those of node
    // p at [m_start[p + 1], m_start[p + 2]), the roots at [m_start[0], m_start[1]).
    int childAt(int parentNode, int row) const { return m_childList[size_t(m_start[size_t(parentNode + 1)] + row)]; }
    int childCount(int parentNode) const
    {
        return m_start[size_t(parentNode + 2)] - m_start[size_t(parentNode + 1)];
    }
    static int nodeOf(const QModelIndex &index) { return index.isValid() ? int(index.internalId()) : -1; }

    treefile::Result m_tree;
    std::vector<int> m_start;
    std::vector<int> m_childList;
    std::vector<int> m_row; // each node's row under its parent
};
