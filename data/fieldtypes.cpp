/*
 * Converts cell values between the row store and the dataset's callers, guided by each column's
 * declared type. The constructor reduces the types to two flags per column, which the other
 * methods index without a range check, so a column must be valid. Reads try the raw bytes first
 * and fall back to the store's value through fromStorage; writes go through toStorage. Text that
 * cannot be read as a date passes through unchanged in both directions.
 */
#include "data/fieldtypes.h"

#include "data/rowstore.h"
#include "data/wholenumber.h"

#include <QDateTime>
#include <cstring>

namespace {

QDate parseStoredDate(const QString &text)
{
    // Plain ISO dates are what this program writes; a date with a time part
    // (written by other tools) still reads as its date.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate);
    // In "2011-03-15 08:30" the blank sits at index 10, so the first ten characters are the date.
    if (text.size() > 10 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))
        return QDate::fromString(text.left(10), Qt::ISODate);
    return {};
}

// A plain ISO date ("yyyy-MM-dd", a time part after it allowed) read from the
// stored bytes, with no text made for it; an invalid date for anything else.
QDate isoDateOf(QByteArrayView b)
{
    // Returns -1 at the first character that is not a digit; no real result is negative, so the
    // caller can test for it.
    const auto digits = [&b](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char ch = b[i];
            if (ch < '0' || ch > '9')
                return -1;
            n = n * 10 + (ch - '0');
        }
        return n;
    };
    // The size is tested first, which keeps the fixed indexes in range. "2011-02-30" passes the
    // digit checks too, but QDate makes it an invalid date.
    if ((b.size() == 10 || (b.size() > 10 && (b[10] == ' ' || b[10] == 'T'))) && b[4] == '-' && b[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return {};
}

} // namespace

FieldTypes::FieldTypes(QStringList names, QStringList declaredTypes)
    : m_names(std::move(names)), m_types(std::move(declaredTypes))
{
    m_date.assign(size_t(m_names.size()), 0);
    m_integer.assign(size_t(m_names.size()), 0);
    for (int c = 0; c < m_names.size(); ++c) {
        // value() gives an empty string when there are fewer types than names, leaving both flags
        // off.
        const QString type = m_types.value(c);
        // The whole type must be DATE, so "DATETIME" is not treated as a date, while INT may
        // appear anywhere, as in "BIGINT".
        m_date[size_t(c)] = type.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
        m_integer[size_t(c)] = type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
    }
}

int FieldTypes::indexOf(const QString &name) const
{
    for (int c = 0; c < m_names.size(); ++c) {
        if (m_names.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QDate FieldTypes::storedDate(const RowStore &store, int row, int column) const
{
    if (m_date[size_t(column)] && store.type(row, column) == RowStore::Type::Text)
        return isoDateOf(store.bytes(row, column));
    return {};
}

void FieldTypes::storedInto(const RowStore &store, int row, int column, QVariant &out) const
{
    // setValue() on a QVariant already of the type reuses it.
    const RowStore::Type type = store.type(row, column);
    if (m_date[size_t(column)]) {
        if (type == RowStore::Type::Text) {
            const QDate date = isoDateOf(store.bytes(row, column));
            if (date.isValid()) {
                out.setValue(date);
                return;
            }
        }
    } else if (type == RowStore::Type::Integer) {
        // An integer cell's bytes are a qint64 in memory form; copying them avoids relying on
        // their alignment.
        qint64 n;
        std::memcpy(&n, store.bytes(row, column).data(), sizeof n);
        out.setValue(n);
        return;
    }
    // Reached by nulls, reals, blobs, text, and any DATE cell without a valid ISO date.
    out = stored(store, row, column);
}

QVariant FieldTypes::stored(const RowStore &store, int row, int column) const
{
    const QDate date = storedDate(store, row, column);
    if (date.isValid())
        return date;
    return fromStorage(column, store.value(row, column));
}

QVariant FieldTypes::fromStorage(int column, const QVariant &stored) const
{
    if (m_date[size_t(column)] && stored.typeId() == QMetaType::QString) {
        const QDate d = parseStoredDate(stored.toString());
        if (d.isValid())
            return d;
    }
    return stored;
}

QVariant FieldTypes::toStorage(int column, const QVariant &value) const
{
    // An empty but non-null string is not caught here: it becomes null in a DATE column and stays
    // an empty string elsewhere.
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (m_date[size_t(column)]) {
        if (type == QMetaType::QDateTime)
            return value.toDateTime().date();
        if (type == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            QDate d = parseStoredDate(text);
            // "15.03.2011" also has ten characters, so it is tried as ISO, fails, and is read
            // here.
            if (!d.isValid())
                d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            return d.isValid() ? QVariant(d) : value;
        }
        return value;
    }
    if (isWholeNumberType(type))
        return QVariant(value.toLongLong());
    if (type == QMetaType::Float)
        return QVariant(value.toDouble());
    if (m_integer[size_t(column)] && type == QMetaType::QString) {
        bool ok = false;
        // "12" becomes 12; "12a" or a number too large for qint64 leaves ok false and stays text.
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    return value;
}
