/*
 * Moves through, edits and filters table rows held in memory, and applies their changes. A row is
 * known by its number in m_store; m_visible lists the numbers shown, and m_current is an index
 * into m_visible, so a position must be turned into a row number before the list is rebuilt.
 * Edited values live in an entry of m_pending, which takes precedence over the store; finishEdit()
 * records it as a change, and applyUpdates() hands the recorded changes to ChangeWriter.
 * Inserting, filtering and applying first finish reading, then post the row under edit, then do
 * their own work and call refreshVisible().
 */
#include "data/dataset.h"

#include "data/changewriter.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/tableread.h"

#include <QDate>
#include <algorithm>
#include <cstring>

Dataset::Dataset(const QString &name, Connection *connection, const QString &table, QObject *parent)
    : QObject(parent), m_table(table), m_connection(connection)
{
    setObjectName(name);
}

// Defined here, where data/tableread.h is included: the unique_ptr m_reading can delete a
// TableRead only where its full type is known, and the header merely declares it.
Dataset::~Dataset() = default;

// The const_cast lets const methods such as finishReading() open a scope, since a signal is a
// non-const member function.
Dataset::BusyScope::BusyScope(const Dataset &dataset) : m_dataset(const_cast<Dataset &>(dataset))
{
    emit m_dataset.busy();
}

Dataset::BusyScope::~BusyScope()
{
    emit m_dataset.idle();
}

// --- opening and closing ----------------------------------------------------
// Reading the table (open(), openProgressively(), reopen()) is in datasetreading.cpp.

// The row under insert or edit (none in browse state) and what undoing it needs.
void Dataset::resetEditing(int editing, int beforeInsert)
{
    m_editing = editing;
    m_beforeInsert = beforeInsert;
    // The backup is gone after this, so undoing an edit means calling restoreEdited() first.
    m_editBackup.reset();
    m_editChanged = false;
}

// The caller must have filled m_columns, m_rowAddress and m_store. State, list and current row are
// set before the first signal, so a slot that asks for a count or a value meets a fully open
// dataset.
void Dataset::finishOpen()
{
    // Starts at the rows read so far; during a progressive open readMore() takes this count as the
    // number of rows already passed on to the views.
    m_pending.reset(m_store.rowCount());
    m_filter.attach(m_columns);
    m_state = State::Browse;
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    emit opened();
    emit stateChanged(m_state);
    emit rowsReset();
    emit currentChanged(m_current);
}

void Dataset::close()
{
    // Must precede the release of the store, or a later timer turn would read on into it.
    stopReading();
    if (!isOpen())
        return;
    // A closed dataset holds no rows; its blocks go back for the next open.
    std::vector<int>().swap(m_visible);
    m_store.release();
    m_pending.release();
    m_filter.release();
    m_current = -1;
    resetEditing();
    // Set ahead of the signals, so slots already find the dataset closed and its count 0.
    m_state = State::Inactive;
    emit closed();
    emit stateChanged(m_state);
    emit rowsReset();
    emit currentChanged(-1);
}

// --- navigation -------------------------------------------------------------

void Dataset::first()
{
    requireOpen("first");
    postEditing();
    const int previous = m_current;
    m_current = m_visible.empty() ? -1 : 0;
    emitCurrent(previous);
}

void Dataset::next()
{
    requireOpen("next");
    // At the last row read so far the rest must come in first: with 256 rows read and index 255
    // current, 256 >= 256 starts the read, and the step below can go on to 256.
    if (m_current + 1 >= int(m_visible.size()))
        finishReading();
    postEditing();
    // Taken after posting, because refreshVisible() has already announced any move the post
    // caused; emitCurrent() then reports just the step made here.
    const int previous = m_current;
    // Compared with the size again, as reading may have lengthened the list and posting may have
    // shortened it.
    if (m_current + 1 < int(m_visible.size()))
        ++m_current;
    emitCurrent(previous);
}

void Dataset::prior()
{
    requireOpen("prior");
    postEditing();
    const int previous = m_current;
    if (m_current > 0)
        --m_current;
    emitCurrent(previous);
}

void Dataset::last()
{
    requireOpen("last");
    finishReading();
    postEditing();
    const int previous = m_current;
    // An empty list gives 0 - 1 = -1, the value for no current row.
    m_current = int(m_visible.size()) - 1;
    emitCurrent(previous);
}

int Dataset::recordCount() const
{
    finishReading();
    return recordCountSoFar();
}

int Dataset::recordCountSoFar() const
{
    return isOpen() ? int(m_visible.size()) : 0;
}

int Dataset::recNo() const
{
    return isOpen() ? m_current : -1;
}

void Dataset::setRecNo(int visibleRow)
{
    requireOpen("setRecNo");
    if (visibleRow >= int(m_visible.size()))
        finishReading();
    // Choosing the current row again returns before postEditing(), so its edit stays open. So does
    // a number outside the list, further down.
    if (visibleRow == m_current)
        return;
    const int target = (visibleRow >= 0 && visibleRow < int(m_visible.size())) ? m_visible[size_t(visibleRow)] : -1;
    if (target < 0)
        return;
    postEditing();
    // Posting may have re-evaluated the visible rows; follow the row, not the number.
    const int previous = m_current;
    // With visible rows {4, 7, 9} and row 4 under edit, setRecNo(2) targets row 9. If posting
    // makes row 4 fail the filter, the list becomes {7, 9} and row 9 is found at index 1.
    const int idx = visibleIndexOf(target);
    if (idx >= 0)
        m_current = idx;
    emitCurrent(previous);
}

void Dataset::emitCurrent(int previous)
{
    if (previous != m_current)
        emit currentChanged(m_current);
}

// --- editing ----------------------------------------------------------------

void Dataset::insert()
{
    requireOpen("insert");
    requireWritable();
    // The new row takes the next number in the store, so the rest of the table must be in before
    // it.
    finishReading();
    postEditing();
    // Kept as a store row, not a position, so that cancel() finds it again in a rebuilt list.
    const int before = currentRow();
    const int r = m_store.appendNullRow();
    m_pending.addRow(m_columns.count());
    // Must come before refreshVisible(), because rebuildVisible() passes m_editing to the filter.
    resetEditing(r, before);
    setState(State::Insert);
    refreshVisible(r, m_current);
}

void Dataset::edit()
{
    const int r = rowToChange("edit", "do edycji");
    if (m_state != State::Browse)
        return; // the current row is the one being edited: moves post
    const Entry *before = m_pending.find(r);
    // Copied before withValues() works on the entry. Null records that the row had no entry before
    // the edit.
    m_editBackup = before ? std::make_unique<Entry>(*before) : nullptr;
    m_pending.withValues(r, m_store, m_columns);
    m_editing = r;
    m_editChanged = false;
    setState(State::Edit);
}

void Dataset::post()
{
    requireOpen("post");
    if (m_state == State::Insert || m_state == State::Edit)
        finishEdit(m_editChanged);
}

void Dataset::cancel()
{
    requireOpen("cancel");
    if (m_state == State::Insert || m_state == State::Edit)
        finishEdit(false);
}

void Dataset::postEditing()
{
    if (m_state == State::Insert || m_state == State::Edit)
        finishEdit(m_editChanged);
}

void Dataset::finishEdit(bool keep)
{
    const int r = m_editing;
    int current = r;
    const int fallback = m_current;
    if (m_state == State::Insert) {
        if (keep) {
            m_pending.find(r)->change = PendingChanges::InsertChange;
            m_pending.record(r);
        } else {
            // Is -1 when nothing was current before the insert; refreshVisible() then uses the
            // fallback position.
            current = m_beforeInsert;
            removeRow(r);
        }
    } else if (keep) {
        Entry *p = m_pending.find(r);
        // A change already recorded keeps its kind: a new row edited again before it is written
        // stays an insert, as the file has no row to update yet.
        if (p->change == PendingChanges::NoChange) {
            p->change = PendingChanges::UpdateChange;
            m_pending.record(r);
        }
    } else {
        restoreEdited(r);
    }
    resetEditing();
    setState(State::Browse);
    refreshVisible(current, fallback);
}

void Dataset::deleteRow()
{
    const int r = rowToChange("delete", "do usunięcia");
    const int position = m_current;
    if (m_state == State::Edit)
        restoreEdited(r); // deleting the row being edited drops the edit first
    resetEditing();

    // Looked up after the restore, so the kind of change tested is the one from before the edit.
    const Entry *p = m_pending.find(r);
    if ((p && p->change == PendingChanges::InsertChange) || m_state == State::Insert) {
        removeRow(r); // never written: nothing to delete in the file
    } else {
        m_pending.drop(r);
        Entry &d = m_pending.entry(r);
        d.change = PendingChanges::DeleteChange;
        d.failed = false;
        m_pending.record(r);
    }
    setState(State::Browse);
    // The row that moves up takes the deleted one's position: deleting index 1 of {3, 5, 8} makes
    // row 8 current, while deleting index 2 is clamped to 1, row 5.
    refreshVisible(-1, position);
}

QVariant Dataset::fieldValue(const QString &column) const
{
    requireOpen("fieldValue");
    const int c = columnOrThrow(column);
    const int r = currentRow();
    return r >= 0 ? rowValue(r, c) : QVariant();
}

void Dataset::setFieldValue(const QString &column, const QVariant &value)
{
    requireOpen("setFieldValue");
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataError(QStringLiteral("Zbiór danych %1 nie jest w trybie dopisywania ani edycji.").arg(objectName()));
    const int c = columnOrThrow(column);
    const int r = m_editing;
    Entry &p = m_pending.withValues(r, m_store, m_columns);
    p.values[size_t(c)] = m_columns.toStorage(c, value);
    // The flags, one per column, are created at the first value set in this entry.
    if (p.dirty.empty())
        p.dirty.assign(size_t(m_columns.count()), 0);
    p.dirty[size_t(c)] = 1;
    // Set even when the new value equals the old one, so post() keeps the row as a change.
    m_editChanged = true;
    const int idx = visibleIndexOf(r);
    if (idx >= 0)
        emit rowChanged(idx);
}

// --- filter -----------------------------------------------------------------

void Dataset::setFilterText(const QString &text)
{
    // May throw, so it runs before anything is altered. A closed dataset has no current columns to
    // parse against; finishOpen() attaches the filter to them later.
    RowFilter::Parsed parsed = RowFilter::parse(text, isOpen() ? &m_columns : nullptr);
    if (isOpen() && m_filtered) {
        finishReading();
        postEditing();
    }
    m_filter.set(std::move(parsed));
    if (isOpen() && m_filtered)
        refreshVisible(-1, 0);
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (isOpen()) {
        finishReading();
        postEditing();
    }
    m_filtered = on;
    if (isOpen())
        refreshVisible(-1, 0);
}

void Dataset::rebuildVisible()
{
    m_filter.visibleRows(m_store, m_columns, m_pending, m_editing, m_filtered, m_visible);
}

void Dataset::refreshVisible(int current, int fallback)
{
    const std::vector<int> before = m_visible;
    const int previous = m_current;
    rebuildVisible();
    int idx = current >= 0 ? visibleIndexOf(current) : -1;
    // The clamp accepts any fallback: with three visible rows 7 becomes 2, and -1 becomes 0. An
    // empty list leaves -1.
    if (idx < 0 && !m_visible.empty())
        idx = std::clamp(fallback, 0, int(m_visible.size()) - 1);
    m_current = idx;
    const bool reset = before != m_visible;
    if (reset)
        emit rowsReset();
    else if (m_current >= 0)
        emit rowChanged(m_current);
    // After a reset the index is announced even if it is the same number, since it may now stand
    // for another row.
    if (reset || previous != m_current)
        emit currentChanged(m_current);
}

// --- applying ---------------------------------------------------------------

int Dataset::applyUpdates(int maxErrors)
{
    requireOpen("applyUpdates");
    finishReading();
    postEditing();
    m_applyError.clear();
    // Tested after posting, which may have recorded the first change; with none, no busy() is
    // sent.
    if (m_pending.order().empty())
        return 0;
    const BusyScope busy(*this);
    ChangeWriter writer(*m_connection, m_table, m_rowAddress, m_columns, m_store, m_pending);
    const ChangeWriter::Outcome outcome = writer.apply(maxErrors);
    m_applyError = outcome.error;
    const std::vector<int> before = m_visible;
    refreshVisible(currentRow(), m_current);
    // With the list unchanged, refreshVisible() reported the current row alone, so the other
    // reread rows are reported one by one here.
    if (before == m_visible) {
        for (int r : outcome.reread) {
            const int idx = visibleIndexOf(r);
            if (idx >= 0 && idx != m_current)
                emit rowChanged(idx);
        }
    }
    return outcome.failures;
}

void Dataset::writeEditedRow()
{
    if (m_state != State::Insert && m_state != State::Edit)
        return;
    post();
    // The BusyScope ended when applyUpdates() returned, so idle() goes out before writeRefused().
    if (applyUpdates(-1) > 0)
        emit writeRefused(m_applyError);
}

int Dataset::pendingCount() const
{
    return int(m_pending.order().size());
}

// --- rows and columns -------------------------------------------------------

QVariant Dataset::value(int visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()) || column < 0 || column >= m_columns.count())
        return {};
    return rowValue(m_visible[size_t(visibleRow)], column);
}

bool Dataset::isRowFailed(int visibleRow) const
{
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()))
        return false;
    const Entry *p = m_pending.find(m_visible[size_t(visibleRow)]);
    return p && p->failed;
}

void Dataset::forEachRow(const RowVisitor &visit) const
{
    std::vector<int> all(size_t(m_columns.count()));
    for (int c = 0; c < int(all.size()); ++c)
        all[size_t(c)] = c;
    forEachRow(all, visit);
}

void Dataset::forEachRow(const std::vector<int> &columns, const RowVisitor &visit) const
{
    finishReading();
    // One buffer serves all rows: a visitor must copy what it wants to keep beyond its call.
    std::vector<QVariant> values(size_t(m_columns.count()));
    const int rows = m_pending.rowCount();
    for (int r = 0; r < rows; ++r) {
        const Entry *p;
        if (!m_pending.isHeld(r, &p))
            continue;
        for (int c : columns) {
            // An entry can exist without values; the cell then comes from the store.
            if (p && p->hasValues)
                values[size_t(c)] = p->values[size_t(c)];
            else
                m_columns.storedInto(m_store, r, c, values[size_t(c)]);
        }
        visit(values.data());
    }
}

bool Dataset::integerAt(int row, int column, qint64 *out) const
{
    // Shortcut that makes no QVariant: an untouched integer cell is copied straight from its
    // stored bytes. Date columns and rows with an entry take the longer way through rowValue().
    if (!m_pending.hasEntry(row) && !m_columns.isDate(column)
        && m_store.type(row, column) == RowStore::Type::Integer) {
        std::memcpy(out, m_store.bytes(row, column).data(), sizeof *out);
        return true;
    }
    const QVariant v = rowValue(row, column);
    if (v.isNull()) {
        *out = 0;
        return false;
    }
    bool ok = false;
    *out = v.toLongLong(&ok);
    return ok;
}

QDate Dataset::dateAt(int row, int column) const
{
    if (!m_pending.hasEntry(row)) {
        const QDate date = m_columns.storedDate(m_store, row, column);
        if (date.isValid())
            return date;
    }
    const QVariant v = rowValue(row, column);
    if (v.typeId() == QMetaType::QDate)
        return *static_cast<const QDate *>(v.constData());
    // "2024-03-05 14:30" is cut to "2024-03-05" and parsed; text that is no ISO date gives an
    // invalid QDate.
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return {};
}

void Dataset::requireWritable() const
{
    if (m_connection && m_connection->isReadOnly())
        throw DataError(QStringLiteral("Plik bazy danych „%1” jest otwarty tylko do odczytu: zmian nie można zapisać.")
                            .arg(m_connection->databasePath()));
}

// `purpose` is decoded as UTF-8 because it can hold Polish letters, as in "do usunięcia".
int Dataset::rowToChange(const char *operation, const char *purpose)
{
    requireOpen(operation);
    requireWritable();
    // Precedes currentRow(), since reading on can supply a current row where there was none.
    finishReading();
    const int r = currentRow();
    if (r < 0)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma bieżącego wiersza %2.")
                            .arg(objectName(), QString::fromUtf8(purpose)));
    return r;
}

void Dataset::requireOpen(const char *operation) const
{
    if (!isOpen())
        throw DataError(QStringLiteral("Zbiór danych %1 jest zamknięty (operacja %2).")
                            .arg(objectName(), QLatin1String(operation)));
}

int Dataset::currentRow() const
{
    if (m_current < 0 || m_current >= int(m_visible.size()))
        return -1;
    return m_visible[size_t(m_current)];
}

void Dataset::restoreEdited(int row)
{
    m_pending.restore(row, std::move(m_editBackup));
    m_editBackup.reset();
}

int Dataset::columnOrThrow(const QString &column) const
{
    const int c = fieldIndex(column);
    if (c < 0)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma kolumny %2.").arg(objectName(), column));
    return c;
}

int Dataset::visibleIndexOf(int row) const
{
    if (row < 0)
        return -1;
    // Tries the current row first, sparing a search through the whole list for each value set in
    // the row under edit.
    if (m_current >= 0 && m_current < int(m_visible.size()) && m_visible[size_t(m_current)] == row)
        return m_current;
    const auto it = std::find(m_visible.begin(), m_visible.end(), row);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

void Dataset::removeRow(int row)
{
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), row), m_visible.end());
    if (m_editing == row)
        m_editing = -1;
    if (m_beforeInsert == row)
        m_beforeInsert = -1;
    // The store keeps the row's place; it is no longer one of the dataset's rows.
    m_pending.remove(row);
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}
