/*
 * Holds a table column by column: a column has its cell bytes in one buffer, with offsets marking
 * where cells begin. Cells of 2, 0 and 3 bytes give offsets 0, 2, 2, 5, so there is one more
 * offset than rows. Types and rowids are written out per row only once they stop being uniform or
 * consecutive. setCell() does not overwrite bytes in place but appends the new ones and notes
 * their span in replaced, which bytes() prefers.
 */
#include "data/rowstore.h"

#include "data/dataerror.h"
#include "data/wholenumber.h"

#include <QDate>

void RowStore::reset(int columns)
{
    release();
    m_columns.resize(size_t(columns));
    const quint32 zero = 0;
    for (Column &c : m_columns)
        c.starts.append(&zero, sizeof zero);
}

void RowStore::release()
{
    m_columns.clear();
    m_rowids.release();
    m_rowidsDense = true;
    m_firstRowid = 0;
    m_rows = 0;
}

// Offsets and sizes are 32-bit, hence the 4 GB limit per column.
void RowStore::tooLarge()
{
    throw DataError(QStringLiteral("Tabela jest za duża, by ją wczytać: kolumna przekracza 4 GB."));
}

void RowStore::setType(Column &c, int row, Type type)
{
    if (c.uniform) {
        if (type == c.uniformType)
            return;
        spreadTypes(c);
    }
    c.types.data()[row] = char(type);
}

// Gives the existing rows their own type byte, all equal to the shared one; setType() then changes
// one of them.
void RowStore::spreadTypes(Column &c)
{
    std::memset(c.types.extend(size_t(m_rows)), char(c.uniformType), size_t(m_rows));
    c.uniform = false;
}

// Must run before m_rows counts the new row. Rowids 5, 6, 7 store only the 5; a following 9 writes
// out 5, 6, 7 and is then appended itself.
void RowStore::appendRowid(qint64 rowid)
{
    if (m_rowidsDense) {
        if (m_rows == 0)
            m_firstRowid = rowid;
        if (rowid == m_firstRowid + m_rows)
            return;
        qint64 *all = reinterpret_cast<qint64 *>(m_rowids.extend(sizeof(qint64) * size_t(m_rows)));
        for (int r = 0; r < m_rows; ++r)
            all[r] = m_firstRowid + r;
        m_rowidsDense = false;
    }
    std::memcpy(m_rowids.extend(sizeof rowid), &rowid, sizeof rowid);
}

void RowStore::setRowid(int row, qint64 rowid)
{
    if (m_rowidsDense && rowid != m_firstRowid + row) {
        qint64 *all = reinterpret_cast<qint64 *>(m_rowids.extend(sizeof(qint64) * size_t(m_rows)));
        for (int r = 0; r < m_rows; ++r)
            all[r] = m_firstRowid + r;
        m_rowidsDense = false;
    }
    // Still dense here means the rowid already equals m_firstRowid + row, so nothing needs
    // storing.
    if (!m_rowidsDense)
        m_rowids.as<qint64>()[row] = rowid;
}

int RowStore::appendNullRow()
{
    appendRowid(0); // not in the file yet
    for (int c = 0; c < columnCount(); ++c)
        appendCell(c, Type::Null, nullptr, 0);
    return m_rows++;
}

// The view points into the column's buffer, so it must not be kept across an append to that
// column, which may move the block.
QByteArrayView RowStore::bytes(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const quint32 *starts = c.starts.as<quint32>();
    quint32 start = starts[row], size = starts[row + 1] - start;
    if (!c.replaced.empty()) {
        if (const auto it = c.replaced.find(row); it != c.replaced.end())
            start = it->second.start, size = it->second.size;
    }
    return QByteArrayView(c.data.data() + start, qsizetype(size));
}

QVariant RowStore::value(int row, int column) const
{
    const QByteArrayView b = bytes(row, column);
    switch (type(row, column)) {
    case Type::Integer: {
        qint64 n;
        // Cells are packed without alignment, so the number is copied out instead of read through
        // a cast pointer.
        std::memcpy(&n, b.data(), sizeof n);
        return QVariant(n);
    }
    case Type::Real: {
        double d;
        std::memcpy(&d, b.data(), sizeof d);
        return QVariant(d);
    }
    case Type::Text:
        return QVariant(QString::fromUtf8(b));
    case Type::Blob:
        return QVariant(b.toByteArray());
    case Type::Null:
        break;
    }
    return {};
}

void RowStore::setCell(int row, int column, Type type, const void *bytes, size_t size)
{
    Column &c = m_columns[size_t(column)];
    setType(c, row, type);
    const quint32 start = checkedEnd(c);
    c.data.append(bytes, size);
    c.replaced[row] = Span{start, quint32(size)};
    // Called again for its check alone, now that the end has moved. The replaced cell's old bytes
    // stay in the buffer, so repeated edits make it grow.
    checkedEnd(c);
    ++c.generation;
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    // The same conversions as binding the value for the engine.
    if (!value.isValid() || value.isNull()) {
        setCell(row, column, Type::Null, nullptr, 0);
        return;
    }
    if (isWholeNumberType(value.typeId())) {
        const qint64 n = value.toLongLong();
        setCell(row, column, Type::Integer, &n, sizeof n);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        setCell(row, column, Type::Real, &d, sizeof d);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        setCell(row, column, Type::Blob, b.constData(), size_t(b.size()));
        return;
    }
    case QMetaType::QDate: {
        const QByteArray t = value.toDate().toString(Qt::ISODate).toUtf8();
        setCell(row, column, Type::Text, t.constData(), size_t(t.size()));
        return;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        setCell(row, column, Type::Text, t.constData(), size_t(t.size()));
        return;
    }
    }
}

// Counts bytes in use, including those of replaced cells, but neither spare capacity nor the
// replaced map.
size_t RowStore::bytesHeld() const
{
    size_t n = m_rowids.size();
    for (const Column &c : m_columns)
        n += c.types.size() + c.starts.size() + c.data.size();
    return n;
}
