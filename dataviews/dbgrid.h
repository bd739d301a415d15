#pragma once

#include "dataviews/datasetmodel.h"

#include <QHash>
#include <QTableView>

class SortedRowsProxy;

// A grid bound to a data source: title row, row indicator, resizable columns,
// lines, whole-row selection, read-only unless made editable. The selected row
// and the dataset's current row follow each other.
//
// Signals cellClicked / doubleClicked (QAbstractItemView) fire on rows; the
// grid also emits gridDoubleClicked for a double-click anywhere, titles and the
// blank area below the rows included, and for Enter, which does what a
// double-click does. Tab leaves the grid for the next control. What the data
// layer refuses while the grid works for the user (moving off an edited row,
// an in-cell edit, reading the rest of the rows) is shown in the standard
// error box.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    DBGrid(DataSource *source, QList<DatasetModel::Column> columns, QWidget *parent = nullptr);

    DatasetModel *datasetModel() const { return m_model; }

    // In-cell editing; when the current row leaves an edited row, that row is
    // posted and applied (apply updates) at once.
    void setCellEditing(bool on);

    // Column widths: each column as wide as its title and the values of the
    // rows in view (within a cap), the spare width to the column with the
    // longest values. Runs by itself whenever the rows are re-read, the grid
    // is shown or resized, or its font changes; a width the user has set by
    // hand is kept from then on. A cut value shows whole as a tooltip.
    void fitColumns();
    // Width a cell needs to show its value uncut.
    int cellWidthNeeded(const QModelIndex &index) const;
    // Widths the user has set by hand, by column; set ones count as the user's.
    QHash<int, int> userColumnWidths() const { return m_userWidths; }
    void setUserColumnWidths(const QHash<int, int> &widths);

    // A click on a column title sorts the rows shown by that column, a second
    // click the other way, the mark on the title showing which. Only the view
    // is sorted: the dataset keeps its order and its current row, and the
    // selected row still follows the current row and back.
    void setSortable();
    bool isSortable() const { return m_sorted != nullptr; }
    // The view's row of a dataset row and back (the same unless sorted).
    QModelIndex viewIndex(int datasetRow, int column) const;
    int datasetRow(const QModelIndex &viewIndex) const;

signals:
    void gridDoubleClicked();
    void gridClicked(); // a click on a cell, after the current row has followed it

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDataset();
    void setUpKeyboard();
    void setUpColumnFitting();
    void setUpArrangement(); // column layout remembered for a named grid
    void fitColumnsWhenShown();
    bool showCutCellTip(QEvent *event);
    int contentWidth(int column) const;
    int textWidth(const QString &text) const;
    DatasetModel *m_model;
    SortedRowsProxy *m_sorted = nullptr;
    bool m_cellEditing = false;
    bool m_syncing = false;
    bool m_fitting = false;
    bool m_fitPending = false;
    bool m_headerPressed = false;
    QHash<int, int> m_userWidths; // column -> width the user dragged it to
    // Advance of each value measured in the current font: a show or a resize
    // fits the columns again, and shaping the same texts anew each time was
    // most of a grid's cost before its first paint.
    mutable QHash<QString, int> m_textWidths;
};
