#pragma once

#include "data/datasetmodel.h"

#include <QTableView>

// A grid bound to a data source: title row, row indicator, resizable columns,
// lines, whole-row selection, read-only unless made editable. The selected row
// and the dataset's current row follow each other.
//
// Signals cellClicked / doubleClicked (QAbstractItemView) fire on rows; the
// grid also emits gridDoubleClicked for a double-click anywhere, titles and the
// blank area below the rows included.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    DBGrid(DataSource *source, QList<DatasetModel::Column> columns, QWidget *parent = nullptr);

    DatasetModel *datasetModel() const { return m_model; }

    // In-cell editing; when the current row leaves an edited row, that row is
    // posted and applied (apply updates) at once.
    void setCellEditing(bool on);

signals:
    void gridDoubleClicked();
    void gridClicked(); // a click on a cell, after the current row has followed it

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDataset();
    DatasetModel *m_model;
    bool m_cellEditing = false;
    bool m_syncing = false;
};
