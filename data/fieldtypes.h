#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class RowStore;

// The columns of a dataset's table as the file declares them, and how values
// pass between the row store and the dataset's callers. A column declared
// DATE holds ISO-8601 text in the file and a QDate here; a column whose type
// contains INT takes integer text as a number.
class FieldTypes
{
public:
    FieldTypes() = default;
    FieldTypes(QStringList names, QStringList declaredTypes);

    int count() const { return int(m_names.size()); }
    const QStringList &names() const { return m_names; }
    QString declaredType(int column) const { return m_types.value(column); }
    int indexOf(const QString &name) const; // case-insensitive, -1 when missing
    bool isDate(int column) const { return m_date[size_t(column)]; }

    // A stored cell as the dataset hands it out: null, qint64, double,
    // QString, QByteArray, or QDate in a DATE column.
    QVariant stored(const RowStore &store, int row, int column) const;
    // The same, reusing `out`: a pass over every row makes no QVariant per
    // cell for numbers and dates.
    void storedInto(const RowStore &store, int row, int column, QVariant &out) const;
    // A stored DATE cell's date read from its bytes; invalid when it holds no
    // ISO date (or the column is not DATE).
    QDate storedDate(const RowStore &store, int row, int column) const;
    // A value a caller sets, as the dataset holds and writes it: dates (and
    // date text) in a DATE column as QDate, whole numbers as qint64, integer
    // text in an INT column as a number, an empty value as null.
    QVariant toStorage(int column, const QVariant &value) const;

private:
    QVariant fromStorage(int column, const QVariant &stored) const;

    QStringList m_names;
    QStringList m_types;
    std::vector<char> m_date;
    std::vector<char> m_integer;
};
