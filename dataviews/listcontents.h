#pragma once

#include <QList>
#include <QString>

class QAbstractItemView;
class QHeaderView;

// What a list shows, as its user sees it, for taking it out of the program
// (copy, CSV, print): the columns in their on-screen order, hidden ones and
// the blank marker column of the record grids left out; the rows in the
// order of the view (sorted, when it is), hidden ones left out; every value
// as the list shows it. Tables, lists and trees that list rows alike; of a
// tree only the top level counts.
namespace listcontents {

// The column titles of a table or tree, shown or not; nullptr for a plain list.
QHeaderView *columnTitles(const QAbstractItemView *view);
// Whether the list shows titles over its columns.
bool hasTitles(const QAbstractItemView *view);
QList<int> shownColumns(const QAbstractItemView *view);
QList<int> shownRows(const QAbstractItemView *view);
QString title(const QAbstractItemView *view, int column);
QString text(const QAbstractItemView *view, int row, int column);

}
