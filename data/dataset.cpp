#include "data/dataset.h"

#include "dataviews/busycursor.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sqlitereason.h"
#include "data/sqlitevalue.h"
#include "data/tableread.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

enum Change { NoChange, InsertChange, UpdateChange, DeleteChange };

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QDate parseStoredDate(const QString &text)
{
    // Plain ISO dates are what this program writes; a date with a time part
    // (written by other tools) still reads as its date.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate);
    if (text.size() > 10 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))
        return QDate::fromString(text.left(10), Qt::ISODate);
    return {};
}

} // namespace

// What the overlay holds for a row: its change, whether writing it failed, and
// its values once they differ from the store's (hasValues).
struct Dataset::Pending
{
    int change = NoChange;
    bool failed = false;
    bool hasValues = false;
    std::vector<QVariant> values;
    std::vector<char> dirty; // columns set since the last write; sized on first use
};

enum RowFlag : quint8 { RowRemoved = 1, RowInOverlay = 2 };

Dataset::Dataset(const QString &name, Connection *connection, const QString &table, QObject *parent)
    : QObject(parent), m_table(table), m_connection(connection)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

// --- opening and closing ----------------------------------------------------
// Reading the table (open(), openProgressively()) is in datasetreading.cpp.

// The row under insert or edit (none in browse state) and what undoing it needs.
void Dataset::resetEditing(int editing, int beforeInsert)
{
    m_editing = editing;
    m_beforeInsert = beforeInsert;
    m_editBackup.reset();
    m_editChanged = false;
}

void Dataset::finishOpen()
{
    m_rowFlags.assign(size_t(m_store.rowCount()), 0);
    m_overlay.clear();
    for (FoldedColumn &f : m_folded)
        f.release();
    m_changes.clear();
    m_filterColumn = m_filter ? fieldIndex(m_filter->column()) : -1;
    m_state = State::Browse;
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    emit opened();
    emit stateChanged(m_state);
    emit rowsReset();
    emit currentChanged(m_current);
}

void Dataset::reopen()
{
    if (!isOpen()) {
        open();
        return;
    }
    // Read into a twin first: a file that cannot be read just now (locked by
    // another program) leaves this dataset open with the rows it had.
    Dataset fresh(objectName(), m_connection, m_table);
    fresh.open();
    close();
    m_columns = std::move(fresh.m_columns);
    m_types = std::move(fresh.m_types);
    m_dateColumns = std::move(fresh.m_dateColumns);
    m_integerColumns = std::move(fresh.m_integerColumns);
    m_rowAddress = fresh.m_rowAddress;
    m_store = std::move(fresh.m_store);
    finishOpen();
}

void Dataset::close()
{
    stopReading();
    if (!isOpen())
        return;
    // A closed dataset holds no rows; its blocks go back for the next open.
    std::vector<int>().swap(m_visible);
    m_changes.clear();
    m_store.release();
    std::vector<quint8>().swap(m_rowFlags);
    m_overlay.clear();
    for (FoldedColumn &f : m_folded)
        f.release();
    m_current = -1;
    resetEditing();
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
    if (m_current + 1 >= int(m_visible.size()))
        finishReading();
    postEditing();
    const int previous = m_current;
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
    if (visibleRow == m_current)
        return;
    const int target = (visibleRow >= 0 && visibleRow < int(m_visible.size())) ? m_visible[size_t(visibleRow)] : -1;
    if (target < 0)
        return;
    postEditing();
    // Posting may have re-evaluated the visible rows; follow the row, not the number.
    const int previous = m_current;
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
    finishReading();
    postEditing();
    const int before = currentRow();
    const int r = m_store.appendNullRow();
    m_rowFlags.push_back(RowInOverlay);
    Pending &p = m_overlay[r];
    p.hasValues = true;
    p.values.resize(size_t(m_columns.size()));
    resetEditing(r, before);
    setState(State::Insert);
    refreshVisible(r, m_current);
}

void Dataset::edit()
{
    requireOpen("edit");
    requireWritable();
    finishReading();
    const int r = currentRow();
    if (r < 0)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma bieżącego wiersza do edycji.").arg(objectName()));
    if (m_state != State::Browse)
        return; // the current row is the one being edited: moves post
    const Pending *before = pending(r);
    m_editBackup = before ? std::make_unique<Pending>(*before) : nullptr;
    editablePending(r);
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
            pending(r)->change = InsertChange;
            m_changes.push_back(r);
        } else {
            current = m_beforeInsert;
            removeRow(r);
        }
    } else if (keep) {
        Pending *p = pending(r);
        if (p->change == NoChange) {
            p->change = UpdateChange;
            m_changes.push_back(r);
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
    requireOpen("delete");
    requireWritable();
    finishReading();
    const int r = currentRow();
    if (r < 0)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma bieżącego wiersza do usunięcia.").arg(objectName()));
    const int position = m_current;
    if (m_state == State::Edit)
        restoreEdited(r); // deleting the row being edited drops the edit first
    resetEditing();

    const Pending *p = pending(r);
    if ((p && p->change == InsertChange) || m_state == State::Insert) {
        removeRow(r); // never written: nothing to delete in the file
    } else {
        dropChange(r);
        Pending &d = m_overlay[r];
        m_rowFlags[size_t(r)] |= RowInOverlay;
        d.change = DeleteChange;
        d.failed = false;
        m_changes.push_back(r);
    }
    setState(State::Browse);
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
    Pending &p = editablePending(r);
    p.values[size_t(c)] = toStorage(c, value);
    if (p.dirty.empty())
        p.dirty.assign(size_t(m_columns.size()), 0);
    p.dirty[size_t(c)] = 1;
    m_editChanged = true;
    const int idx = visibleIndexOf(r);
    if (idx >= 0)
        emit rowChanged(idx);
}

// --- filter -----------------------------------------------------------------

void Dataset::setFilterText(const QString &text)
{
    std::optional<FilterExpression> parsed;
    int column = -1;
    if (!text.trimmed().isEmpty()) {
        parsed = FilterExpression::parse(text);
        if (isOpen()) {
            column = fieldIndex(parsed->column());
            if (column < 0)
                throw DataError(QStringLiteral("Nieprawidłowe wyrażenie filtru: %1 (nie ma kolumny %2)")
                                    .arg(text, parsed->column()));
        }
    }
    if (isOpen() && m_filtered) {
        finishReading();
        postEditing();
    }
    m_filterText = text;
    m_filter = std::move(parsed);
    m_filterColumn = column;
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

const FoldedColumn &Dataset::foldedFilterColumn() const
{
    const FoldedColumn::Mapping mapping = FoldedColumn::mappingOf(m_filter->kind());
    FoldedColumn &folded = m_folded[size_t(mapping)];
    if (folded.isCurrent(m_store, m_filterColumn, mapping))
        return folded;
    // A search retried ignoring Polish letters finds the lower-cased copy built.
    const FoldedColumn &lower = m_folded[size_t(FoldedColumn::Mapping::Lower)];
    if (mapping == FoldedColumn::Mapping::Folded
        && lower.isCurrent(m_store, m_filterColumn, FoldedColumn::Mapping::Lower)) {
        folded.buildFoldedFrom(lower);
    } else {
        const int column = m_filterColumn;
        folded.build(m_store, column, mapping, !m_dateColumns[size_t(column)], [this, column](int row) {
            const QVariant v = storedValue(row, column);
            return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        });
    }
    return folded;
}

bool Dataset::passesFilter(int row) const
{
    if (!m_filter)
        return true;
    if (m_filterColumn < 0)
        return false;
    return m_filter->matches(rowValue(row, m_filterColumn));
}

bool Dataset::storedEquals(int row) const
{
    switch (m_store.type(row, m_filterColumn)) {
    case RowStore::Type::Null:
        return false;
    case RowStore::Type::Text:
        // A text column compares as text, the way the engine compares it with a number.
        if (!m_dateColumns[size_t(m_filterColumn)])
            return m_store.bytes(row, m_filterColumn) == QByteArray::number(m_filter->number());
        break;
    default:
        break;
    }
    return passesFilter(row);
}

void Dataset::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_rowFlags.size());
    const bool filtering = m_filtered && m_filter;
    const bool equals = filtering && m_filter->kind() == FilterExpression::Kind::Equals;
    std::vector<char> hits;
    if (filtering && !equals && m_filterColumn >= 0) {
        // A search retried ignoring Polish letters reads the lower-cased copy it built.
        const FoldedColumn &lower = m_folded[size_t(FoldedColumn::Mapping::Lower)];
        const bool readLower = m_filter->kind() == FilterExpression::Kind::FoldedLike
                               && !m_folded[size_t(FoldedColumn::Mapping::Folded)].isCurrent(
                                   m_store, m_filterColumn, FoldedColumn::Mapping::Folded)
                               && lower.isCurrent(m_store, m_filterColumn, FoldedColumn::Mapping::Lower);
        if (readLower)
            hits.assign(size_t(lower.rowCount()), 0);
        if (!readLower || !lower.matchFolded(*m_filter, hits)) {
            const FoldedColumn &folded = foldedFilterColumn();
            hits.assign(size_t(folded.rowCount()), 0);
            folded.match(*m_filter, hits);
        }
    }
    const int rows = int(m_rowFlags.size());
    for (int r = 0; r < rows; ++r) {
        const Pending *p;
        if (!isHeld(r, &p))
            continue;
        // The row being edited stays in view until it is posted, even when it
        // does not (yet) match the filter.
        if (filtering && r != m_editing) {
            bool passes = false;
            if (m_filterColumn < 0)
                passes = false;
            else if (p && p->hasValues)
                passes = passesFilter(r);
            else if (equals)
                passes = storedEquals(r);
            else if (r < int(hits.size()))
                passes = hits[size_t(r)];
            else
                passes = passesFilter(r);
            if (!passes)
                continue;
        }
        m_visible.push_back(r);
    }
}

void Dataset::refreshVisible(int current, int fallback)
{
    const std::vector<int> before = m_visible;
    const int previous = m_current;
    rebuildVisible();
    int idx = current >= 0 ? visibleIndexOf(current) : -1;
    if (idx < 0 && !m_visible.empty())
        idx = std::clamp(fallback, 0, int(m_visible.size()) - 1);
    m_current = idx;
    const bool reset = before != m_visible;
    if (reset)
        emit rowsReset();
    else if (m_current >= 0)
        emit rowChanged(m_current);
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
    if (m_changes.empty())
        return 0;
    const BusyCursor busy;

    sqlite3 *db = m_connection->handle();
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction)
        m_connection->exec(QStringLiteral("BEGIN"));

    std::vector<int> written;
    int failures = 0;
    bool aborted = false;
    for (int r : m_changes) {
        m_connection->exec(QStringLiteral("SAVEPOINT apply_change"));
        if (writeChange(r)) {
            m_connection->exec(QStringLiteral("RELEASE apply_change"));
            written.push_back(r);
            pending(r)->failed = false;
        } else {
            // A full disk or an I/O error makes the engine roll the whole
            // transaction back: nothing of this apply is in the file.
            if (sqlite3_get_autocommit(db) != 0)
                return keepAllPending();
            m_connection->exec(QStringLiteral("ROLLBACK TO apply_change"));
            m_connection->exec(QStringLiteral("RELEASE apply_change"));
            pending(r)->failed = true;
            ++failures;
            if (maxErrors >= 0 && failures > maxErrors) {
                aborted = true;
                break;
            }
        }
    }

    const int current = currentRow();
    const int position = m_current;
    if (aborted) {
        // Over the error limit nothing is kept: every change stays pending.
        if (ownTransaction)
            m_connection->exec(QStringLiteral("ROLLBACK"));
        refreshVisible(current, position);
        return failures;
    }
    if (ownTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_applyError = sqlitereason::lastError(db);
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return keepAllPending();
    }

    std::vector<int> still;
    for (int r : m_changes) {
        if (std::find(written.begin(), written.end(), r) == written.end())
            still.push_back(r);
    }
    std::vector<int> reloaded;
    for (int r : written) {
        Pending *p = pending(r);
        if (p->change == DeleteChange) {
            p->change = NoChange;
            removeRow(r);
            continue;
        }
        p->change = NoChange;
        p->dirty.clear();
        reloadRow(r); // the written values move from the overlay into the store
        reloaded.push_back(r);
    }
    m_changes = std::move(still);

    const std::vector<int> before = m_visible;
    refreshVisible(current, position);
    if (before == m_visible) {
        for (int r : reloaded) {
            const int idx = visibleIndexOf(r);
            if (idx >= 0 && idx != m_current)
                emit rowChanged(idx);
        }
    }
    return failures;
}

int Dataset::keepAllPending()
{
    for (int r : m_changes)
        pending(r)->failed = true;
    refreshVisible(currentRow(), m_current);
    return int(m_changes.size());
}

bool Dataset::writeChange(int r)
{
    Pending &row = *pending(r);
    const qint64 rowid = m_store.rowid(r);
    const QString table = sqlitevalue::quoteIdentifier(m_table);
    QString sql;
    QVariantList params;
    if (row.change == InsertChange) {
        QStringList names, marks;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c < int(row.dirty.size()) && row.dirty[size_t(c)]) {
                names << sqlitevalue::quoteIdentifier(m_columns.at(c));
                marks << QStringLiteral("?");
                params << toStorage(c, row.values[size_t(c)]);
            }
        }
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else if (row.change == UpdateChange) {
        QStringList sets;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c < int(row.dirty.size()) && row.dirty[size_t(c)]) {
                sets << sqlitevalue::quoteIdentifier(m_columns.at(c)) + QStringLiteral("=?");
                params << toStorage(c, row.values[size_t(c)]);
            }
        }
        if (sets.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(QLatin1Char(',')), m_rowAddress);
        params << rowid;
    } else if (row.change == DeleteChange) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, m_rowAddress);
        params << rowid;
    } else {
        return true;
    }

    sqlite3 *db = m_connection->handle();
    auto refused = [this](const QString &why) {
        if (m_applyError.isEmpty())
            m_applyError = why;
        return false;
    };
    try {
        sqlitevalue::Statement st(db, sql);
        st.bindAll(params);
        if (st.stepRaw() != SQLITE_DONE)
            return refused(sqlitereason::lastError(db));
    } catch (const DataError &) {
        return refused(sqlitereason::lastError(db));
    }
    if (row.change == InsertChange)
        m_store.setRowid(r, sqlite3_last_insert_rowid(db));
    // An update that finds no row has lost the user's change; it stays pending.
    if (row.change == UpdateChange && sqlite3_changes(db) == 0)
        return refused(QStringLiteral("wiersza nie ma już w pliku bazy danych"));
    return true;
}

void Dataset::reloadRow(int row)
{
    // Rereading shows the values as stored (column affinity, defaults).
    bool reread = false;
    try {
        sqlitevalue::Statement st(m_connection->handle(),
                                  QStringLiteral("select * from %1 where %2=?")
                                      .arg(sqlitevalue::quoteIdentifier(m_table), m_rowAddress));
        st.bindAll({m_store.rowid(row)});
        if (st.step()) {
            m_store.setFromStatement(row, st.handle(), 0);
            reread = true;
        }
    } catch (const DataError &) {
    }
    const Pending *p = pending(row);
    if (!reread && p && p->hasValues) {
        // The write succeeded; the values in memory are what was written.
        for (int c = 0; c < m_columns.size(); ++c)
            m_store.setValue(row, c, toStorage(c, p->values[size_t(c)]));
    }
    if (p && !p->failed) {
        m_overlay.erase(row);
        m_rowFlags[size_t(row)] &= quint8(~RowInOverlay);
    }
}

int Dataset::pendingCount() const
{
    return int(m_changes.size());
}

// --- rows and columns -------------------------------------------------------

int Dataset::fieldIndex(const QString &column) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString Dataset::declaredType(int column) const
{
    return m_types.value(column);
}

QVariant Dataset::value(int visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()) || column < 0 || column >= m_columns.size())
        return {};
    return rowValue(m_visible[size_t(visibleRow)], column);
}

bool Dataset::isRowFailed(int visibleRow) const
{
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()))
        return false;
    const Pending *p = pending(m_visible[size_t(visibleRow)]);
    return p && p->failed;
}

void Dataset::forEachRow(const RowVisitor &visit) const
{
    std::vector<int> all(size_t(m_columns.size()));
    for (int c = 0; c < int(all.size()); ++c)
        all[size_t(c)] = c;
    forEachRow(all, visit);
}

void Dataset::forEachRow(const std::vector<int> &columns, const RowVisitor &visit) const
{
    finishReading();
    std::vector<QVariant> values(size_t(m_columns.size()));
    const int rows = int(m_rowFlags.size());
    for (int r = 0; r < rows; ++r) {
        const Pending *p;
        if (!isHeld(r, &p))
            continue;
        for (int c : columns) {
            if (p && p->hasValues)
                values[size_t(c)] = p->values[size_t(c)];
            else
                storedValueInto(r, c, values[size_t(c)]);
        }
        visit(values.data());
    }
}

void Dataset::requireWritable() const
{
    if (m_connection && m_connection->isReadOnly())
        throw DataError(QStringLiteral("Plik bazy danych „%1” jest otwarty tylko do odczytu: zmian nie można zapisać.")
                            .arg(m_connection->databasePath()));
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

Dataset::Pending *Dataset::pending(int row)
{
    if (row < 0 || !(m_rowFlags[size_t(row)] & RowInOverlay))
        return nullptr;
    const auto it = m_overlay.find(row);
    return it == m_overlay.end() ? nullptr : &it->second;
}

const Dataset::Pending *Dataset::pending(int row) const
{
    return const_cast<Dataset *>(this)->pending(row);
}

Dataset::Pending &Dataset::editablePending(int row)
{
    Pending &p = m_overlay[row];
    m_rowFlags[size_t(row)] |= RowInOverlay;
    if (!p.hasValues) {
        p.values.resize(size_t(m_columns.size()));
        for (int c = 0; c < m_columns.size(); ++c)
            p.values[size_t(c)] = storedValue(row, c);
        p.hasValues = true;
    }
    return p;
}

void Dataset::restoreEdited(int row)
{
    if (m_editBackup) {
        m_overlay[row] = std::move(*m_editBackup);
    } else {
        m_overlay.erase(row);
        m_rowFlags[size_t(row)] &= quint8(~RowInOverlay);
    }
    m_editBackup.reset();
}

QVariant Dataset::rowValue(int row, int column) const
{
    if (const Pending *p = pending(row); p && p->hasValues)
        return p->values[size_t(column)];
    return storedValue(row, column);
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
    if (m_current >= 0 && m_current < int(m_visible.size()) && m_visible[size_t(m_current)] == row)
        return m_current;
    const auto it = std::find(m_visible.begin(), m_visible.end(), row);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

void Dataset::dropChange(int row)
{
    m_changes.erase(std::remove(m_changes.begin(), m_changes.end(), row), m_changes.end());
}

void Dataset::removeRow(int row)
{
    dropChange(row);
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), row), m_visible.end());
    if (m_editing == row)
        m_editing = -1;
    if (m_beforeInsert == row)
        m_beforeInsert = -1;
    // The store keeps the row's place; it is no longer one of the dataset's rows.
    m_overlay.erase(row);
    m_rowFlags[size_t(row)] = RowRemoved;
}

namespace {

// A plain ISO date ("yyyy-MM-dd", a time part after it allowed) read from the
// stored bytes, with no text made for it; an invalid date for anything else.
QDate isoDateOf(QByteArrayView b)
{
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
    if ((b.size() == 10 || (b.size() > 10 && (b[10] == ' ' || b[10] == 'T'))) && b[4] == '-' && b[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return {};
}

} // namespace

void Dataset::storedValueInto(int row, int column, QVariant &out) const
{
    // setValue() on a QVariant already of the type reuses it: a pass over every
    // row makes no QVariant per cell for numbers and dates.
    const RowStore::Type type = m_store.type(row, column);
    if (m_dateColumns[size_t(column)]) {
        if (type == RowStore::Type::Text) {
            const QDate date = isoDateOf(m_store.bytes(row, column));
            if (date.isValid()) {
                out.setValue(date);
                return;
            }
        }
    } else if (type == RowStore::Type::Integer) {
        qint64 n;
        std::memcpy(&n, m_store.bytes(row, column).data(), sizeof n);
        out.setValue(n);
        return;
    }
    out = storedValue(row, column);
}

QVariant Dataset::storedValue(int row, int column) const
{
    if (m_dateColumns[size_t(column)] && m_store.type(row, column) == RowStore::Type::Text) {
        const QDate date = isoDateOf(m_store.bytes(row, column));
        if (date.isValid())
            return date;
    }
    return fromStorage(column, m_store.value(row, column));
}

QVariant Dataset::fromStorage(int column, const QVariant &stored) const
{
    if (m_dateColumns[size_t(column)] && stored.typeId() == QMetaType::QString) {
        const QDate d = parseStoredDate(stored.toString());
        if (d.isValid())
            return d;
    }
    return stored;
}

QVariant Dataset::toStorage(int column, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (m_dateColumns[size_t(column)]) {
        if (type == QMetaType::QDateTime)
            return value.toDateTime().date();
        if (type == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            QDate d = parseStoredDate(text);
            if (!d.isValid())
                d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            return d.isValid() ? QVariant(d) : value;
        }
        return value;
    }
    if (isIntegerType(type))
        return QVariant(value.toLongLong());
    if (type == QMetaType::Float)
        return QVariant(value.toDouble());
    if (m_integerColumns[size_t(column)] && type == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    return value;
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

bool Dataset::isHeld(int row, const Pending **change) const
{
    const quint8 flags = m_rowFlags[size_t(row)];
    const Pending *p = (flags & RowInOverlay) ? pending(row) : nullptr;
    if (change)
        *change = p;
    return !(flags & RowRemoved) && !(p && p->change == DeleteChange);
}

bool Dataset::integerAt(int row, int column, qint64 *out) const
{
    const bool stored = !(m_rowFlags[size_t(row)] & RowInOverlay);
    if (stored && !m_dateColumns[size_t(column)] && m_store.type(row, column) == RowStore::Type::Integer) {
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
    const bool stored = !(m_rowFlags[size_t(row)] & RowInOverlay);
    if (stored && m_dateColumns[size_t(column)] && m_store.type(row, column) == RowStore::Type::Text) {
        const QDate date = isoDateOf(m_store.bytes(row, column));
        if (date.isValid())
            return date;
    }
    const QVariant v = rowValue(row, column);
    if (v.typeId() == QMetaType::QDate)
        return *static_cast<const QDate *>(v.constData());
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return {};
}
