#pragma once

#include "data/filterexpression.h"
#include "data/growbuffer.h"

#include <QString>
#include <functional>
#include <vector>

class RowStore;

// A lower- or upper-cased (or lower-cased and Polish-folded) UTF-8 copy of one
// column of a RowStore, made when a filter first reads the column and searched
// with a substring search. The mapping is the full Unicode one of
// QString::toLower()/toUpper(), then polishletters::fold() for Folded; ASCII and
// two-byte characters go through a table, anything else through QString.
class FoldedColumn
{
public:
    enum class Mapping { Lower, Upper, Folded };
    // The mapping a like-filter of this kind reads (Lower for Equals, which reads none).
    static Mapping mappingOf(FilterExpression::Kind kind);

    // The text a filter sees in a cell that is not plain text (a number, a date).
    using TextOf = std::function<QString(int row)>;

    // `plainText` false: every cell's text comes from textOf.
    void build(const RowStore &store, int column, Mapping mapping, bool plainText, const TextOf &textOf);
    // The Folded copy made from a current Lower copy of the same column in one
    // byte pass: Polish letters are two bytes that become one, combining accents
    // are dropped, every other byte stays, as fold() of the lower-cased text does.
    void buildFoldedFrom(const FoldedColumn &lower);
    bool isCurrent(const RowStore &store, int column, Mapping mapping) const;
    int rowCount() const { return m_rows; }
    // hits[row] becomes 1 for each row (below rowCount()) whose text matches the
    // filter's pattern; other entries are left alone.
    void match(const FilterExpression &filter, std::vector<char> &hits) const;
    // On a Lower copy: match() of a Folded copy for a contains-filter with a
    // plain (ASCII) phrase, read through the Polish letters without building that
    // copy. False, and hits untouched, for any other filter.
    bool matchFolded(const FilterExpression &filter, std::vector<char> &hits) const;
    void release();

private:
    QByteArrayView cell(int row) const;
    void appendMapped(const QString &text);

    GrowBuffer m_text;
    GrowBuffer m_starts; // quint32 per row plus the end
    std::vector<bool> m_null;
    int m_rows = 0;
    int m_column = -1;
    Mapping m_mapping = Mapping::Lower;
    quint64 m_generation = 0;
};
