#pragma once

#include "data/fieldtypes.h"

#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <unordered_map>
#include <vector>

class RowStore;

// What a dataset holds for its rows until it writes them. Rows are numbered
// by their place in the row store. Per row: whether it is still one of the
// dataset's rows, and for a row inserted, edited, deleted or refused by a
// write, an entry with its change and, once they differ from the store's,
// its values. The changes are written in the order they were made.
class PendingChanges
{
public:
    enum Change { NoChange, InsertChange, UpdateChange, DeleteChange };
    struct Entry
    {
        Change change = NoChange;
        bool failed = false;     // the last write refused it
        bool hasValues = false;  // values[] holds the row, not the store
        std::vector<QVariant> values;
        std::vector<char> dirty; // columns set since the last write; sized on first use
    };

    void reset(int rows); // `rows` rows as read, nothing pending
    void release();       // no rows; memory returned
    void extend(int rows); // rows read later join, unchanged
    int rowCount() const { return int(m_flags.size()); }

    // The row's entry, null when it has none.
    Entry *find(int row)
    {
        if (row < 0 || !(m_flags[size_t(row)] & InEntries))
            return nullptr;
        const auto it = m_entries.find(row);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const Entry *find(int row) const { return const_cast<PendingChanges *>(this)->find(row); }
    bool hasEntry(int row) const { return m_flags[size_t(row)] & InEntries; }
    // Neither removed nor deleted pending the write; `entry`, when given, gets
    // the row's entry (null when it has none).
    bool isHeld(int row, const Entry **entry = nullptr) const
    {
        const quint8 flags = m_flags[size_t(row)];
        const Entry *e = (flags & InEntries) ? find(row) : nullptr;
        if (entry)
            *entry = e;
        return !(flags & Removed) && !(e && e->change == DeleteChange);
    }

    // A new row of `columns` nulls, its values in its entry (the store's row stays null).
    void addRow(int columns);
    // The row's entry, made when it has none.
    Entry &entry(int row);
    // The row's entry with its values, copied there from the store on first use.
    Entry &withValues(int row, const RowStore &store, const FieldTypes &types);
    // The row's value as the dataset has it: its entry's when it holds them, else the store's.
    QVariant value(int row, int column, const RowStore &store, const FieldTypes &types) const
    {
        if (const Entry *e = find(row); e && e->hasValues)
            return e->values[size_t(column)];
        return types.stored(store, row, column);
    }
    // The row as it was before an edit: `before` as its entry, none when null.
    void restore(int row, std::unique_ptr<Entry> before);
    void forget(int row);  // drops the row's entry: the row is as stored
    void remove(int row);  // the row is no longer one of the dataset's (its place in the store stays)

    // The rows with a change to write, in the order made.
    const std::vector<int> &order() const { return m_order; }
    void record(int row) { m_order.push_back(row); }
    void drop(int row); // the row's change is no longer to be written
    void setOrder(std::vector<int> order) { m_order = std::move(order); }

private:
    enum Flag : quint8 { Removed = 1, InEntries = 2 };
    std::vector<quint8> m_flags; // per store row: Flag bits
    std::unordered_map<int, Entry> m_entries;
    std::vector<int> m_order;
};
