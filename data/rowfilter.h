#pragma once

#include "data/filterexpression.h"
#include "data/foldedcolumn.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class FieldTypes;
class PendingChanges;
class RowStore;

// A dataset's filter: the text as set, its parsed expression, the column it
// reads, and the case-mapped copies of that column it searches. Given the
// rows and their pending changes, it says which rows pass; it knows nothing
// of the dataset that holds them.
class RowFilter
{
public:
    // A filter text read for set(): parsing may fail, and then nothing changes.
    struct Parsed
    {
        QString text;
        std::optional<FilterExpression> expression; // none for empty text
        int column = -1;                            // -1 until the columns are known
    };
    // DataError when the text cannot be parsed or, with `columns` (an open
    // dataset's), names none of them.
    static Parsed parse(const QString &text, const FieldTypes *columns);
    void set(Parsed parsed);

    const QString &text() const { return m_text; }
    bool isSet() const { return m_expression.has_value(); }

    // The dataset opened with these columns: the column is found again.
    void attach(const FieldTypes &columns);
    // The case-mapped copies go (the dataset closed or re-read its rows).
    void release();

    // The rows held (neither removed nor deleted), in store order, and with
    // `filtering` only those that pass; the `editing` row stays in until it is
    // posted, even when it does not (yet) pass.
    void visibleRows(const RowStore &store, const FieldTypes &columns, const PendingChanges &pending, int editing,
                     bool filtering, std::vector<int> &out) const;
    // Whether one row passes, as visibleRows() decides it for a row with values pending.
    bool passes(int row, const RowStore &store, const FieldTypes &columns, const PendingChanges &pending) const;

private:
    bool storedEquals(int row, const RowStore &store, const FieldTypes &columns, const PendingChanges &pending) const;
    const FoldedColumn &foldedColumn(const RowStore &store, const FieldTypes &columns) const;

    QString m_text;
    std::optional<FilterExpression> m_expression;
    int m_column = -1;
    // The filter column, case-mapped, while its data stays the same: one copy per
    // mapping, so a search that tries as typed and then folded re-filters from both.
    mutable std::array<FoldedColumn, 3> m_folded;
};
