#pragma once

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"

#include <QStringList>
#include <QTemporaryDir>

class QAbstractItemModel;
class QHeaderView;
class QSplitter;

// What the tests of lists do as a user does it, and a table to list.
namespace listtesting {

// A click on a column's title.
void clickTitle(QHeaderView *titles, int column);
// A column resized as a drag on the titles resizes it: while a button is
// down on them; the events of the release are handled before it returns.
void dragColumn(QHeaderView *titles, int column, int width);
// The splitter's first handle dragged by `dx` pixels.
void dragSplitter(QSplitter *splitter, int dx);
// The texts of one column, top to bottom.
QStringList columnTexts(const QAbstractItemModel *model, int column);

// One table in a database file of its own with a dataset and a data source
// over it, for a grid or a bound control to show. The dataset is opened at
// once, or left for the test to open (Later) once it has bound its controls
// or added rows.
struct Table
{
    enum class Open { Now, Later };
    Table(const QString &createAndFill, const QString &table, Open open = Open::Now);

    QTemporaryDir dir;
    Connection connection;
    Dataset dataset;
    DataSource source;
};

}
