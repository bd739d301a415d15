#include "data/dataset.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sqlitereason.h"
#include "data/sqlitevalue.h"

#include <QDate>
#include <QDateTime>
#include <QCursor>
#include <QGuiApplication>
#include <QVarLengthArray>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The busy mouse cursor while a database call runs (reading a table, writing changes).
class BusyCursor
{
public:
    BusyCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_set = true;
        }
    }
    ~BusyCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_set = false;
};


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

// The first of SQLite's names for the row address that no column of the table
// takes: a user column named "rowid" hides the real one.
QString freeRowAddress(const QStringList &columns)
{
    for (const char *name : {"rowid", "_rowid_", "oid"}) {
        if (!columns.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    }
    return {};
}

} // namespace

struct Dataset::Row
{
    qint64 rowid = 0;
    int change = NoChange;
    bool failed = false;
    // Narrow tables (the catalogues) keep their values inside the row: reading a
    // large catalogue is dominated by allocations.
    QVarLengthArray<QVariant, 4> values;
    std::vector<char> dirty; // columns set since the last write; sized on first use

    // Upper-/lower-cased texts, computed when a filter first needs them.
    // Bit 2*column+upper of mappedValid says which entries are current.
    mutable std::unique_ptr<QString[]> mapped;
    mutable quint64 mappedValid = 0;

    void invalidate(int column) { mappedValid &= ~(quint64(3) << (2 * column)); }
    void invalidateAll() { mappedValid = 0; }
};

Dataset::Dataset(const QString &name, Connection *connection, const QString &table, QObject *parent)
    : QObject(parent), m_table(table), m_connection(connection)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

// --- opening and closing ----------------------------------------------------

// The row under insert or edit (none in browse state) and what undoing it needs.
void Dataset::resetEditing(Row *editing, Row *beforeInsert)
{
    m_editing = editing;
    m_beforeInsert = beforeInsert;
    m_editBackup.clear();
    m_editBackupDirty.clear();
    m_editChanged = false;
}

void Dataset::open()
{
    if (isOpen())
        return;
    const BusyCursor busy;
    if (!m_connection || !m_connection->isOpen())
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: połączenie z bazą danych nie jest otwarte.")
                            .arg(objectName()));

    std::unique_ptr<sqlitevalue::Statement> st;
    try {
        const QStringList declared = m_connection->columnNames(m_table);
        m_rowAddress = freeRowAddress(declared);
        if (m_rowAddress.isEmpty())
            throw DataError(QStringLiteral("tabela %1 ma kolumny rowid, _rowid_ i oid, więc jej wierszy nie można "
                                           "wskazać").arg(m_table));
        st = std::make_unique<sqlitevalue::Statement>(
            m_connection->handle(),
            QStringLiteral("select %1, * from %2").arg(m_rowAddress, sqlitevalue::quoteIdentifier(m_table)));
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: %2").arg(objectName(), e.message()));
    }
    sqlite3_stmt *h = st->handle();
    const int n = sqlite3_column_count(h) - 1;
    m_columns.clear();
    m_types.clear();
    m_dateColumns.assign(size_t(n), 0);
    m_integerColumns.assign(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        m_columns << QString::fromUtf8(sqlite3_column_name(h, c + 1));
        const char *decl = sqlite3_column_decltype(h, c + 1);
        const QString type = decl ? QString::fromUtf8(decl) : QString();
        m_types << type;
        m_dateColumns[size_t(c)] = type.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
        m_integerColumns[size_t(c)] = type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
    }

    std::vector<std::unique_ptr<Row>> rows;
    try {
        while (st->step()) {
            auto row = std::make_unique<Row>();
            row->rowid = sqlite3_column_int64(h, 0);
            row->values.reserve(n);
            for (int c = 0; c < n; ++c) {
                QVariant v = sqlitevalue::column(h, c + 1);
                if (m_dateColumns[size_t(c)])
                    v = fromStorage(c, v);
                row->values.push_back(std::move(v));
            }
            rows.push_back(std::move(row));
        }
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można odczytać zbioru danych %1: %2").arg(objectName(), e.message()));
    }

    m_rows = std::move(rows);
    finishOpen();
}

void Dataset::finishOpen()
{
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
    m_rows = std::move(fresh.m_rows);
    finishOpen();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    m_visible.clear();
    m_changes.clear();
    m_rows.clear();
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
    postEditing();
    const int previous = m_current;
    m_current = int(m_visible.size()) - 1;
    emitCurrent(previous);
}

int Dataset::recordCount() const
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
    if (visibleRow == m_current)
        return;
    Row *target = (visibleRow >= 0 && visibleRow < int(m_visible.size())) ? m_visible[size_t(visibleRow)] : nullptr;
    if (!target)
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
    postEditing();
    Row *before = currentRowPtr();
    auto row = std::make_unique<Row>();
    row->values.resize(m_columns.size());
    Row *r = row.get();
    m_rows.push_back(std::move(row));
    resetEditing(r, before);
    setState(State::Insert);
    refreshVisible(r, m_current);
}

void Dataset::edit()
{
    requireOpen("edit");
    requireWritable();
    Row *r = currentRowPtr();
    if (!r)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma bieżącego wiersza do edycji.").arg(objectName()));
    if (m_state != State::Browse)
        return; // the current row is the one being edited: moves post
    m_editBackup = std::vector<QVariant>(r->values.begin(), r->values.end());
    m_editBackupDirty = r->dirty;
    m_editBackupChange = r->change;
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
    Row *r = m_editing;
    Row *current = r;
    const int fallback = m_current;
    if (m_state == State::Insert) {
        if (keep) {
            r->change = InsertChange;
            m_changes.push_back(r);
        } else {
            current = m_beforeInsert;
            removeRow(r);
        }
    } else if (keep) {
        if (r->change == NoChange) {
            r->change = UpdateChange;
            m_changes.push_back(r);
        }
    } else {
        r->values.clear();
        r->values.append(m_editBackup.data(), qsizetype(m_editBackup.size()));
        r->dirty = m_editBackupDirty;
        r->change = m_editBackupChange;
        r->invalidateAll();
    }
    resetEditing();
    setState(State::Browse);
    refreshVisible(current, fallback);
}

void Dataset::deleteRow()
{
    requireOpen("delete");
    requireWritable();
    Row *r = currentRowPtr();
    if (!r)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma bieżącego wiersza do usunięcia.").arg(objectName()));
    const int position = m_current;
    if (m_state == State::Edit) {
        // Deleting the row being edited drops the edit first.
        r->values.clear();
        r->values.append(m_editBackup.data(), qsizetype(m_editBackup.size()));
        r->dirty = m_editBackupDirty;
        r->change = m_editBackupChange;
        r->invalidateAll();
    }
    resetEditing();

    if (r->change == InsertChange || m_state == State::Insert) {
        removeRow(r); // never written: nothing to delete in the file
    } else {
        dropChange(r);
        r->change = DeleteChange;
        r->failed = false;
        m_changes.push_back(r);
    }
    setState(State::Browse);
    refreshVisible(nullptr, position);
}

QVariant Dataset::fieldValue(const QString &column) const
{
    requireOpen("fieldValue");
    const int c = columnOrThrow(column);
    const Row *r = currentRowPtr();
    return r ? r->values[c] : QVariant();
}

void Dataset::setFieldValue(const QString &column, const QVariant &value)
{
    requireOpen("setFieldValue");
    if (m_state != State::Insert && m_state != State::Edit)
        throw DataError(QStringLiteral("Zbiór danych %1 nie jest w trybie dopisywania ani edycji.").arg(objectName()));
    const int c = columnOrThrow(column);
    Row *r = m_editing;
    r->values[c] = toStorage(c, value);
    if (r->dirty.empty())
        r->dirty.assign(size_t(m_columns.size()), 0);
    r->dirty[size_t(c)] = 1;
    r->invalidate(c);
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
    if (isOpen() && m_filtered)
        postEditing();
    m_filterText = text;
    m_filter = std::move(parsed);
    m_filterColumn = column;
    if (isOpen() && m_filtered)
        refreshVisible(nullptr, 0);
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (isOpen())
        postEditing();
    m_filtered = on;
    if (isOpen())
        refreshVisible(nullptr, 0);
}

QString Dataset::mappedText(const Row &row, int column, bool upper) const
{
    const int bit = 2 * column + (upper ? 1 : 0);
    const bool cacheable = bit < 64;
    if (cacheable && (row.mappedValid >> bit) & 1)
        return row.mapped[size_t(bit)];
    const QVariant &v = row.values[column];
    const QString text = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    QString mapped = upper ? text.toUpper() : text.toLower();
    if (cacheable) {
        if (!row.mapped)
            row.mapped = std::make_unique<QString[]>(size_t(std::min(64, 2 * int(m_columns.size()))));
        row.mapped[size_t(bit)] = mapped;
        row.mappedValid |= quint64(1) << bit;
    }
    return mapped;
}

bool Dataset::passesFilter(const Row &row) const
{
    if (!m_filter)
        return true;
    if (m_filterColumn < 0)
        return false;
    const QVariant &v = row.values[m_filterColumn];
    if (m_filter->kind() == FilterExpression::Kind::Equals)
        return m_filter->matches(v);
    if (v.isNull())
        return false;
    return m_filter->matchesMapped(
        mappedText(row, m_filterColumn, m_filter->kind() == FilterExpression::Kind::UpperLike));
}

void Dataset::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    const bool filtering = m_filtered && m_filter;
    for (const auto &row : m_rows) {
        Row *r = row.get();
        if (r->change == DeleteChange)
            continue;
        // The row being edited stays in view until it is posted, even when it
        // does not (yet) match the filter.
        if (filtering && r != m_editing && !passesFilter(*r))
            continue;
        m_visible.push_back(r);
    }
}

void Dataset::refreshVisible(Row *current, int fallback)
{
    const std::vector<Row *> before = m_visible;
    const int previous = m_current;
    rebuildVisible();
    int idx = current ? visibleIndexOf(current) : -1;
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
    postEditing();
    m_applyError.clear();
    if (m_changes.empty())
        return 0;
    const BusyCursor busy;

    sqlite3 *db = m_connection->handle();
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction)
        m_connection->exec(QStringLiteral("BEGIN"));

    std::vector<Row *> written;
    int failures = 0;
    bool aborted = false;
    for (Row *r : m_changes) {
        m_connection->exec(QStringLiteral("SAVEPOINT apply_change"));
        if (writeChange(*r)) {
            m_connection->exec(QStringLiteral("RELEASE apply_change"));
            written.push_back(r);
            r->failed = false;
        } else {
            // A full disk or an I/O error makes the engine roll the whole
            // transaction back: nothing of this apply is in the file.
            if (sqlite3_get_autocommit(db) != 0)
                return keepAllPending();
            m_connection->exec(QStringLiteral("ROLLBACK TO apply_change"));
            m_connection->exec(QStringLiteral("RELEASE apply_change"));
            r->failed = true;
            ++failures;
            if (maxErrors >= 0 && failures > maxErrors) {
                aborted = true;
                break;
            }
        }
    }

    Row *current = currentRowPtr();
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

    std::vector<Row *> still;
    for (Row *r : m_changes) {
        if (std::find(written.begin(), written.end(), r) == written.end())
            still.push_back(r);
    }
    std::vector<Row *> reloaded;
    for (Row *r : written) {
        if (r->change == DeleteChange) {
            r->change = NoChange;
            removeRow(r);
            continue;
        }
        r->change = NoChange;
        r->dirty.clear();
        reloadRow(*r);
        reloaded.push_back(r);
    }
    m_changes = std::move(still);

    const std::vector<Row *> before = m_visible;
    refreshVisible(current, position);
    if (before == m_visible) {
        for (Row *r : reloaded) {
            const int idx = visibleIndexOf(r);
            if (idx >= 0 && idx != m_current)
                emit rowChanged(idx);
        }
    }
    return failures;
}

int Dataset::keepAllPending()
{
    for (Row *r : m_changes)
        r->failed = true;
    refreshVisible(currentRowPtr(), m_current);
    return int(m_changes.size());
}

bool Dataset::writeChange(Row &row)
{
    const QString table = sqlitevalue::quoteIdentifier(m_table);
    QString sql;
    QVariantList params;
    if (row.change == InsertChange) {
        QStringList names, marks;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c < int(row.dirty.size()) && row.dirty[size_t(c)]) {
                names << sqlitevalue::quoteIdentifier(m_columns.at(c));
                marks << QStringLiteral("?");
                params << toStorage(c, row.values[c]);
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
                params << toStorage(c, row.values[c]);
            }
        }
        if (sets.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(QLatin1Char(',')), m_rowAddress);
        params << row.rowid;
    } else if (row.change == DeleteChange) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, m_rowAddress);
        params << row.rowid;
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
        row.rowid = sqlite3_last_insert_rowid(db);
    // An update that finds no row has lost the user's change; it stays pending.
    if (row.change == UpdateChange && sqlite3_changes(db) == 0)
        return refused(QStringLiteral("wiersza nie ma już w pliku bazy danych"));
    return true;
}

void Dataset::reloadRow(Row &row)
{
    // Rereading shows the values as stored (column affinity, defaults).
    try {
        sqlitevalue::Statement st(m_connection->handle(),
                                  QStringLiteral("select * from %1 where %2=?")
                                      .arg(sqlitevalue::quoteIdentifier(m_table), m_rowAddress));
        st.bindAll({row.rowid});
        if (!st.step())
            return;
        const int n = std::min(int(m_columns.size()), sqlite3_column_count(st.handle()));
        for (int c = 0; c < n; ++c)
            row.values[c] = fromStorage(c, sqlitevalue::column(st.handle(), c));
        row.invalidateAll();
    } catch (const DataError &) {
        // The write succeeded; the values in memory are what was written.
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
    return m_visible[size_t(visibleRow)]->values[column];
}

bool Dataset::isRowFailed(int visibleRow) const
{
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()))
        return false;
    return m_visible[size_t(visibleRow)]->failed;
}

void Dataset::forEachRow(const std::function<void(const QVariant *values)> &visit) const
{
    for (const auto &row : m_rows)
        if (row->change != DeleteChange)
            visit(row->values.constData());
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

Dataset::Row *Dataset::currentRowPtr() const
{
    if (m_current < 0 || m_current >= int(m_visible.size()))
        return nullptr;
    return m_visible[size_t(m_current)];
}

int Dataset::columnOrThrow(const QString &column) const
{
    const int c = fieldIndex(column);
    if (c < 0)
        throw DataError(QStringLiteral("Zbiór danych %1 nie ma kolumny %2.").arg(objectName(), column));
    return c;
}

int Dataset::visibleIndexOf(const Row *row) const
{
    if (!row)
        return -1;
    if (m_current >= 0 && m_current < int(m_visible.size()) && m_visible[size_t(m_current)] == row)
        return m_current;
    const auto it = std::find(m_visible.begin(), m_visible.end(), row);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

void Dataset::dropChange(Row *row)
{
    m_changes.erase(std::remove(m_changes.begin(), m_changes.end(), row), m_changes.end());
}

void Dataset::removeRow(Row *row)
{
    dropChange(row);
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), row), m_visible.end());
    if (m_editing == row)
        m_editing = nullptr;
    if (m_beforeInsert == row)
        m_beforeInsert = nullptr;
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto &p) { return p.get() == row; });
    if (it != m_rows.end())
        m_rows.erase(it);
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
