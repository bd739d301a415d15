#pragma once

#include "data/growbuffer.h"

#include <QByteArrayView>
#include <QVariant>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

// The rows of a table held by column: per column one type byte per row and the
// values as bytes (UTF-8 text, blobs, 8-byte numbers) packed one after another
// in a large block, found through an offset per row. A QVariant/QString is made
// only when a value is asked for. Rows are numbered 0..rowCount()-1 in the
// order they were added; a row's cells can be replaced later (the new bytes go
// to the block's end and the row points at them).
class RowStore
{
public:
    enum class Type : quint8 { Null, Integer, Real, Text, Blob };

    void reset(int columns); // no rows, `columns` columns
    void release();          // no rows, no columns, memory returned
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rows; }

    // Adding a row as a reader of the file does: beginRow() with its address,
    // appendCell() for each column in order, endRow(). Inline, as they run for
    // every cell of a table being read.
    void beginRow(qint64 rowid)
    {
        if (!m_rowidsDense || rowid != m_firstRowid + m_rows || m_rows == 0)
            appendRowid(rowid);
    }
    void appendCell(int column, Type type, const void *bytes, size_t size)
    {
        Column &c = m_columns[size_t(column)];
        if (m_rows == 0)
            c.uniformType = type;
        if (c.uniform && type != c.uniformType)
            spreadTypes(c);
        if (!c.uniform)
            *c.types.extend(1) = char(type);
        c.data.append(bytes, size);
        const quint32 end = checkedEnd(c);
        std::memcpy(c.starts.extend(sizeof end), &end, sizeof end);
    }
    void endRow() { ++m_rows; }
    int appendNullRow(); // returns the new row's number

    qint64 rowid(int row) const { return m_rowidsDense ? m_firstRowid + row : m_rowids.as<qint64>()[row]; }
    void setRowid(int row, qint64 rowid);

    Type type(int row, int column) const
    {
        const Column &c = m_columns[size_t(column)];
        return c.uniform ? c.uniformType : Type(c.types.data()[row]);
    }
    // Bytes of a Text or Blob cell (8 native bytes for a number, none for null).
    QByteArrayView bytes(int row, int column) const;
    QVariant value(int row, int column) const; // null, qint64, double, QString or QByteArray

    // Replacing cells of an existing row (what a write left in the file).
    void setCell(int row, int column, Type type, const void *bytes, size_t size);
    void setValue(int row, int column, const QVariant &value);

    // Changes whenever a cell of the column changes, so caches built from it know.
    quint64 generation(int column) const { return m_columns[size_t(column)].generation; }
    size_t bytesHeld() const;

private:
    struct Span
    {
        quint32 start;
        quint32 size;
    };
    // Most columns hold one type and most tables number their rows 1, 2, 3 ...:
    // those are kept as one value until a row differs.
    struct Column
    {
        bool uniform = true;
        Type uniformType = Type::Null;
        GrowBuffer types;  // one Type per row once the column is not uniform
        GrowBuffer starts; // quint32 per row, plus the end: row r is [starts[r], starts[r+1])
        GrowBuffer data;
        std::unordered_map<int, Span> replaced; // rows whose cell was replaced
        quint64 generation = 0;
    };
    void setType(Column &c, int row, Type type);
    void spreadTypes(Column &c); // the column stops being uniform: one type per row from now on
    void appendRowid(qint64 rowid);
    // Offsets are 32-bit: a column of more than 4 GB is beyond what a dataset holds in memory.
    static quint32 checkedEnd(const Column &c)
    {
        if (c.data.size() > std::numeric_limits<quint32>::max())
            tooLarge();
        return quint32(c.data.size());
    }
    [[noreturn]] static void tooLarge();

    std::vector<Column> m_columns;
    GrowBuffer m_rowids; // once they are not dense
    bool m_rowidsDense = true;
    qint64 m_firstRowid = 0;
    int m_rows = 0;
};
