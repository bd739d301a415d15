#pragma once

#include "data/growbuffer.h"

#include <QByteArrayView>
#include <QVariant>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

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

    // Appends the current row of `stmt`: its rowid from column `rowidColumn`,
    // the cells from the columns after it.
    void appendFromStatement(sqlite3_stmt *stmt, int rowidColumn);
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
    void setFromStatement(int row, sqlite3_stmt *stmt, int firstColumn);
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
    void appendCell(Column &c, Type type, const void *bytes, size_t size);
    void setType(Column &c, int row, Type type);
    void appendRowid(qint64 rowid);
    quint32 checkedEnd(const Column &c) const;
    void replaceCell(int row, int column, Type type, const void *bytes, size_t size);

    std::vector<Column> m_columns;
    GrowBuffer m_rowids; // once they are not dense
    bool m_rowidsDense = true;
    qint64 m_firstRowid = 0;
    int m_rows = 0;
};
