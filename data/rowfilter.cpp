/*
 * Decides which rows of a dataset are shown under its filter. parse() does the reading that may
 * throw and changes nothing, then set() takes its result over; attach() looks the column up again
 * for a dataset's columns. visibleRows() searches a case-mapped copy of the whole column, built on
 * demand by foldedColumn(), and goes row by row through storedEquals() or passes() where that copy
 * does not apply.
 */
#include "data/rowfilter.h"

#include "data/dataerror.h"
#include "data/fieldtypes.h"
#include "data/pendingchanges.h"
#include "data/rowstore.h"

RowFilter::Parsed RowFilter::parse(const QString &text, const FieldTypes *columns)
{
    Parsed parsed;
    parsed.text = text;
    if (!text.trimmed().isEmpty()) {
        parsed.expression = FilterExpression::parse(text);
        if (columns) {
            parsed.column = columns->indexOf(parsed.expression->column());
            if (parsed.column < 0)
                throw DataError(QStringLiteral("Nieprawidłowe wyrażenie filtru: %1 (nie ma kolumny %2)")
                                    .arg(text, parsed.expression->column()));
        }
    }
    return parsed;
}

// The copies in m_folded stay: isCurrent() is asked about the column and mapping before one is
// used, so a new filter on the same column can reuse them.
void RowFilter::set(Parsed parsed)
{
    m_text = std::move(parsed.text);
    m_expression = std::move(parsed.expression);
    m_column = parsed.column;
}

void RowFilter::attach(const FieldTypes &columns)
{
    release();
    m_column = m_expression ? columns.indexOf(m_expression->column()) : -1;
}

void RowFilter::release()
{
    for (FoldedColumn &f : m_folded)
        f.release();
}

// Needs a filter and a known column. Each mapping has its own slot, filled when isCurrent() turns
// it down.
const FoldedColumn &RowFilter::foldedColumn(const RowStore &store, const FieldTypes &columns) const
{
    const FoldedColumn::Mapping mapping = FoldedColumn::mappingOf(m_expression->kind());
    FoldedColumn &folded = m_folded[size_t(mapping)];
    if (folded.isCurrent(store, m_column, mapping))
        return folded;
    // A search retried ignoring Polish letters finds the lower-cased copy built.
    const FoldedColumn &lower = m_folded[size_t(FoldedColumn::Mapping::Lower)];
    if (mapping == FoldedColumn::Mapping::Folded && lower.isCurrent(store, m_column, FoldedColumn::Mapping::Lower)) {
        folded.buildFoldedFrom(lower);
    } else {
        const int column = m_column;
        folded.build(store, column, mapping, !columns.isDate(column), [&store, &columns, column](int row) {
            // Dates are searched as ISO text, such as 2024-03-05.
            const QVariant v = columns.stored(store, row, column);
            return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        });
    }
    return folded;
}

// Reads through the pending changes, so an unsaved edit counts. No filter lets a row through; a
// filter whose column is missing lets none.
bool RowFilter::passes(int row, const RowStore &store, const FieldTypes &columns, const PendingChanges &pending) const
{
    if (!m_expression)
        return true;
    if (m_column < 0)
        return false;
    return m_expression->matches(pending.value(row, m_column, store, columns));
}

// For rows without pending values only, as it looks at the store first. A filter for 7 matches the
// text 7 but not 07; dates and numbers go on to passes().
bool RowFilter::storedEquals(int row, const RowStore &store, const FieldTypes &columns,
                             const PendingChanges &pending) const
{
    switch (store.type(row, m_column)) {
    case RowStore::Type::Null:
        return false;
    case RowStore::Type::Text:
        // A text column compares as text, the way the engine compares it with a number.
        if (!columns.isDate(m_column))
            return store.bytes(row, m_column) == QByteArray::number(m_expression->number());
        break;
    default:
        break;
    }
    return passes(row, store, columns, pending);
}

void RowFilter::visibleRows(const RowStore &store, const FieldTypes &columns, const PendingChanges &pending,
                            int editing, bool filtering, std::vector<int> &out) const
{
    out.clear();
    out.reserve(size_t(pending.rowCount()));
    filtering = filtering && m_expression;
    const bool equals = filtering && m_expression->kind() == FilterExpression::Kind::Equals;
    std::vector<char> hits;
    if (filtering && !equals && m_column >= 0) {
        // A search retried ignoring Polish letters reads the lower-cased copy it built.
        const FoldedColumn &lower = m_folded[size_t(FoldedColumn::Mapping::Lower)];
        const bool readLower = m_expression->kind() == FilterExpression::Kind::FoldedLike
                               && !m_folded[size_t(FoldedColumn::Mapping::Folded)].isCurrent(
                                   store, m_column, FoldedColumn::Mapping::Folded)
                               && lower.isCurrent(store, m_column, FoldedColumn::Mapping::Lower);
        if (readLower)
            hits.assign(size_t(lower.rowCount()), 0);
        if (!readLower || !lower.matchFolded(*m_expression, hits)) {
            const FoldedColumn &folded = foldedColumn(store, columns);
            // Starts over from zeros, so marks from a matchFolded() that returned false do not
            // survive.
            hits.assign(size_t(folded.rowCount()), 0);
            folded.match(*m_expression, hits);
        }
    }
    const int rows = pending.rowCount();
    for (int r = 0; r < rows; ++r) {
        const PendingChanges::Entry *p;
        if (!pending.isHeld(r, &p))
            continue;
        if (filtering && r != editing) {
            // Pending values come before hits, which were made from the store: a row stored as
            // Nowak and edited to Kowal must be judged as Kowal. Rows past the end of hits, as
            // when there are 100 marks and r is 100, are checked singly.
            bool pass = false;
            if (m_column < 0)
                pass = false;
            else if (p && p->hasValues)
                pass = passes(r, store, columns, pending);
            else if (equals)
                pass = storedEquals(r, store, columns, pending);
            else if (r < int(hits.size()))
                pass = hits[size_t(r)];
            else
                pass = passes(r, store, columns, pending);
            if (!pass)
                continue;
        }
        out.push_back(r);
    }
}
