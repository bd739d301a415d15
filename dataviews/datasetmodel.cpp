/*
 * Presents a dataset to Qt's views as a table model and writes edits back into it. Cell values are
 * not copied: data() asks the dataset each time, while the model keeps its own row count and the
 * row bearing the indicator. The dataset's signals drive both, so rows appear to the views only
 * between the begin and end calls Qt requires. setData() makes the edited row current, starts an
 * edit through the data source and sets the field; errors on the way are passed on through
 * refused().
 */
#include "dataviews/datasetmodel.h"

#include "data/dataset.h"
#include "data/dataerror.h"
#include "data/datasource.h"
#include "data/datetext.h"

#include <QAbstractProxyModel>
#include <QDate>

DatasetModel::DatasetModel(DataSource *source, QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns))
{
    if (Dataset *d = dataset()) {
        connect(d, &Dataset::rowsReset, this, &DatasetModel::datasetReset);
        // The new count is only noted here and takes effect in rowsAppended, since rowCount() must
        // give the old number until the insertion is finished. With 256 rows and an append of 256
        // to 511, m_appendedRows becomes 512 and m_rows stays 256 until then.
        connect(d, &Dataset::rowsAboutToBeAppended, this, [this](int first, int last) {
            beginInsertRows({}, first, last);
            m_appendedRows = last + 1;
        });
        connect(d, &Dataset::rowsAppended, this, [this] {
            m_rows = m_appendedRows;
            endInsertRows();
        });
        connect(d, &Dataset::rowChanged, this, &DatasetModel::datasetRowChanged);
        connect(d, &Dataset::currentChanged, this, &DatasetModel::datasetCurrentChanged);
        // A change of state leaves the row where it is but changes its mark, so the indicator row
        // is announced again.
        connect(d, &Dataset::stateChanged, this, [this] { datasetCurrentChanged(m_indicatorRow); });
        connect(d, &Dataset::readFailed, this, &DatasetModel::refused);
        m_indicatorRow = d->recNo();
        // A dataset opened before the model was made may already hold rows; they are taken over
        // here.
        m_rows = d->recordCountSoFar();
    }
}

Dataset *DatasetModel::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

// Steps down through any number of stacked proxies; null when the lowest model is not a
// DatasetModel.
const DatasetModel *DatasetModel::under(const QAbstractItemModel *model)
{
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return qobject_cast<const DatasetModel *>(model);
}

QModelIndex DatasetModel::underIndex(const QModelIndex &index)
{
    QModelIndex i = index;
    // The index is translated at each proxy, since sorting or filtering gives a row another number
    // there.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(i.model()))
        i = proxy->mapToSource(i);
    return qobject_cast<const DatasetModel *>(i.model()) ? i : QModelIndex();
}

void DatasetModel::setLeadingBlankColumn(bool on)
{
    if (on == m_blankFirst)
        return;
    beginResetModel();
    m_blankFirst = on;
    endResetModel();
}

int DatasetModel::fieldColumn(int viewColumn) const
{
    // With the blank column on, view column 0 gives -1 and view column 1 gives m_columns[0]. The
    // result is the dataset's field number, or -1 for the blank column, a column out of range or a
    // field the dataset lacks.
    const int i = viewColumn - (m_blankFirst ? 1 : 0);
    if (i < 0 || i >= m_columns.size())
        return -1;
    const Dataset *d = dataset();
    return d ? d->fieldIndex(m_columns.at(i).field) : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // The model's own count is used, as the dataset's may already be ahead of what the views were
    // told.
    return parent.isValid() || !dataset() ? 0 : m_rows;
}

void DatasetModel::readAllRows() const
{
    if (const Dataset *d = dataset())
        d->finishReading();
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    const Dataset *d = dataset();
    return !parent.isValid() && d && d->isReading();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Views call this from inside Qt, which exceptions must not pass through, so a read error
    // becomes a signal.
    try {
        readAllRows();
    } catch (const DataError &e) {
        emit refused(e.message());
    }
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size()) + (m_blankFirst ? 1 : 0);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    const Dataset *d = dataset();
    if (!d || !index.isValid())
        return {};
    const int field = fieldColumn(index.column());
    if (field < 0)
        return {};
    if (role == Qt::DisplayRole) {
        // Only the display text is formatted, for example 05.03.2024; EditRole below hands out the
        // QDate itself.
        const QVariant v = d->value(index.row(), field);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return v.isNull() ? QVariant() : v;
    }
    if (role == Qt::EditRole)
        return d->value(index.row(), field);
    // The index into m_columns is within range here, because fieldColumn() has already refused the
    // blank column and those beyond the end.
    if (role == Qt::DecorationRole && m_icon
        && m_columns.at(index.column() - (m_blankFirst ? 1 : 0)).field.compare(m_iconField, Qt::CaseInsensitive) == 0)
        return m_icon(d->value(index.row(), field).toString());
    return {};
}

void DatasetModel::setColumnIcon(const QString &field, std::function<QIcon(const QString &)> icon)
{
    // One field at a time has icons: a second call replaces the first. The function receives the
    // cell's value as text.
    beginResetModel();
    m_iconField = field;
    m_icon = std::move(icon);
    endResetModel();
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const Dataset *d = dataset();
    if (orientation == Qt::Vertical) {
        // The row indicator: a mark on the current row, showing the editing state.
        if (!d || section != d->recNo())
            return QString();
        switch (d->state()) {
        case Dataset::State::Insert:
            return QStringLiteral("*");
        case Dataset::State::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("▶");
        }
    }
    const int i = section - (m_blankFirst ? 1 : 0);
    if (i < 0 || i >= m_columns.size())
        return QString();
    const Column &c = m_columns.at(i);
    // The title set for the column comes first, then the dataset's own spelling of the field name,
    // then the name as configured.
    if (!c.title.isEmpty())
        return c.title;
    const int field = d ? d->fieldIndex(c.field) : -1;
    return field >= 0 ? d->fieldNames().at(field) : c.field;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && fieldColumn(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Dataset *d = dataset();
    if (!m_editable || role != Qt::EditRole || !d || !d->isOpen() || !index.isValid())
        return false;
    const int field = fieldColumn(index.column());
    if (field < 0)
        return false;
    QVariant stored = value;
    if (d->declaredType(field).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0
        && !value.isNull() && value.typeId() != QMetaType::QDate) {
        // A DATE column holds dates only: text is read as a typed date, and
        // whatever names no date is refused rather than stored as it is.
        const QDate date = value.typeId() == QMetaType::QString ? datetext::parse(value.toString()) : QDate();
        // Blank text passes and is stored as null, while "abc" is refused. A value that is neither
        // a QDate nor text gives no date either, so it is refused unless its text is blank.
        if (!date.isValid() && !value.toString().trimmed().isEmpty())
            return false;
        stored = date.isValid() ? QVariant(date) : QVariant();
    }
    try {
        // setFieldValue() takes no row and writes to the current one, so the edited row has to
        // become current first.
        if (index.row() != d->recNo())
            d->setRecNo(index.row());
        m_source->beginUserEdit();
        // Asking for an edit does not guarantee one; without this check the value would be set on
        // a row not being edited.
        if (d->state() != Dataset::State::Insert && d->state() != Dataset::State::Edit)
            return false;
        d->setFieldValue(d->fieldNames().at(field), stored);
    } catch (const DataError &e) {
        emit refused(e.message());
        return false;
    }
    return true;
}

void DatasetModel::datasetReset()
{
    // Row count and indicator are reread inside the reset, so views never see new numbers with the
    // old structure.
    beginResetModel();
    const Dataset *d = dataset();
    m_indicatorRow = d ? d->recNo() : -1;
    m_rows = d ? d->recordCountSoFar() : 0;
    endResetModel();
}

void DatasetModel::datasetRowChanged(int visibleRow)
{
    // Skips a row the views have not been told of yet, for which no valid index could be made.
    if (visibleRow < 0 || visibleRow >= rowCount())
        return;
    emit dataChanged(index(visibleRow, 0), index(visibleRow, columnCount() - 1));
}

void DatasetModel::datasetCurrentChanged(int)
{
    const Dataset *d = dataset();
    const int now = d ? d->recNo() : -1;
    // The signal's argument is not used; the old row comes from m_indicatorRow. Moving from row 3
    // to row 5 announces both headers, and a call with the row unchanged announces it once.
    const int before = m_indicatorRow;
    m_indicatorRow = now;
    const int rows = rowCount();
    if (before >= 0 && before < rows)
        emit headerDataChanged(Qt::Vertical, before, before);
    if (now >= 0 && now < rows && now != before)
        emit headerDataChanged(Qt::Vertical, now, now);
}
