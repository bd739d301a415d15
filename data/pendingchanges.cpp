/*
 * Keeps a flag byte per store row, a map of entries for changed rows and a separate write order.
 * The InEntries bit and the map are changed together, so a lookup can skip the map for unflagged
 * rows. Making an entry does not queue the row: callers use record() for that.
 */
#include "data/pendingchanges.h"

#include "data/rowstore.h"

#include <algorithm>

void PendingChanges::reset(int rows)
{
    m_flags.assign(size_t(rows), 0);
    m_entries.clear();
    m_order.clear();
}

void PendingChanges::release()
{
    m_order.clear();
    // clear() would keep the vector's capacity; swapping with an empty one gives it up.
    std::vector<quint8>().swap(m_flags);
    m_entries.clear();
}

void PendingChanges::extend(int rows)
{
    m_flags.resize(size_t(rows), 0);
}

void PendingChanges::addRow(int columns)
{
    const int row = rowCount();
    m_flags.push_back(InEntries);
    Entry &e = m_entries[row];
    e.hasValues = true;
    e.values.resize(size_t(columns));
}

PendingChanges::Entry &PendingChanges::entry(int row)
{
    m_flags[size_t(row)] |= InEntries;
    return m_entries[row];
}

PendingChanges::Entry &PendingChanges::withValues(int row, const RowStore &store, const FieldTypes &types)
{
    Entry &e = entry(row);
    if (!e.hasValues) {
        e.values.resize(size_t(types.count()));
        for (int c = 0; c < types.count(); ++c)
            e.values[size_t(c)] = types.stored(store, row, c);
        e.hasValues = true;
    }
    return e;
}

void PendingChanges::restore(int row, std::unique_ptr<Entry> before)
{
    if (before)
        entry(row) = std::move(*before);
    else
        forget(row);
}

// Leaves m_order alone, so a queued row stays queued until drop(); remove() does both.
void PendingChanges::forget(int row)
{
    m_entries.erase(row);
    m_flags[size_t(row)] &= quint8(~InEntries);
}

void PendingChanges::remove(int row)
{
    drop(row);
    m_entries.erase(row);
    m_flags[size_t(row)] = Removed;
}

void PendingChanges::drop(int row)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), row), m_order.end());
}
