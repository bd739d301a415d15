#pragma once

#include "data/datasource.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <functional>

class Dataset;

// A table model over the visible rows of a data source's dataset, showing the
// listed columns under their titles. Dates show as dd.MM.yyyy, null as empty.
// With editable(true), setData() writes into the dataset (putting the row into
// edit state first), as the in-cell editing of the employment grid needs.
// What views call on it never throws: a DataError met on their behalf (a
// refused edit, rows that cannot be read) is told through refused().
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title; // empty: the column name as the database declares it
    };

    DatasetModel(DataSource *source, QList<Column> columns, QObject *parent = nullptr);

    void setEditable(bool on) { m_editable = on; }
    // A first narrow column without data, as the record grids of the employees page have.
    void setLeadingBlankColumn(bool on);
    // A picture before the values of one listed column, chosen from the value
    // shown (the file-type icon before a file name).
    void setColumnIcon(const QString &field, std::function<QIcon(const QString &shown)> icon);

    DataSource *source() const { return m_source; }
    Dataset *dataset() const;

    // The dataset model under a view's model and the index in it, through the
    // proxies a view may sort with; nullptr and an invalid index when there is none.
    static const DatasetModel *under(const QAbstractItemModel *model);
    static QModelIndex underIndex(const QModelIndex &index);
    int fieldColumn(int viewColumn) const; // index into the dataset's fields, -1 for the blank column

    // Only the rows read so far (a view never waits for the rest of the table);
    // readAllRows() first for a use that needs every row, such as an export.
    int rowCount(const QModelIndex &parent = {}) const override;
    void readAllRows() const; // throws DataError
    // A view scrolled to the end of the rows read so far reads the rest.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The data layer refused what a view asked for; `message` says why, in Polish.
    void refused(const QString &message);

private:
    void datasetReset();
    void datasetRowChanged(int visibleRow);
    void datasetCurrentChanged(int visibleRow);
    // Views ask a model that can fetch more on their own timers, so a model
    // left behind by its data module must find out that the source is gone.
    QPointer<DataSource> m_source;
    int m_indicatorRow = -1; // row whose header shows the current-row mark
    // The rows the views have been told of. The dataset may already hold
    // others (it tells of its state before its new rows), and a signal about
    // a row the views do not know yet would break a sorting proxy's mapping.
    int m_rows = 0;
    int m_appendedRows = 0;
    QList<Column> m_columns;
    bool m_editable = false;
    bool m_blankFirst = false;
    QString m_iconField;
    std::function<QIcon(const QString &)> m_icon;
};
