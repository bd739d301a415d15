// Dataset: reading the table, at once or progressively (the rest of the rows
// in slices on later turns of the event loop, appended to the views).
#include "data/dataset.h"

#include "dataviews/busycursor.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/tableread.h"

#include <QTimerEvent>
#include <sqlite3.h>

namespace {

// A progressive open reads more than a screen of rows before the first paint,
// then the rest in slices short enough that input and painting go on between them.
constexpr int kFirstRows = 256;
constexpr std::chrono::nanoseconds kLaterSlice = std::chrono::milliseconds(2);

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

void Dataset::open()
{
    openReading(false);
}

void Dataset::openProgressively()
{
    openReading(true);
}

void Dataset::openReading(bool progressively)
{
    if (isOpen()) {
        if (!progressively)
            finishReading();
        return;
    }
    const BusyCursor busy;
    if (!m_connection || !m_connection->isOpen())
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: połączenie z bazą danych nie jest otwarte.")
                            .arg(objectName()));

    std::unique_ptr<TableRead> read = prepareRead();
    RowStore store;
    store.reset(int(m_columns.size()));
    // A filter shows nothing before it has seen every row: read them all.
    const bool inSlices = progressively && !(m_filtered && m_filter);
    try {
        if (inSlices)
            read->readSome(store, std::chrono::nanoseconds::zero(), kFirstRows);
        else
            read->readAll(store);
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można odczytać zbioru danych %1: %2").arg(objectName(), e.message()));
    }

    m_store = std::move(store);
    // Set before the views hear of the open, so that whatever asks them for a
    // count or a filter already gets every row.
    if (!read->atEnd()) {
        m_reading = std::move(read);
        m_readTimer.start(0, this);
    }
    finishOpen();
}

std::unique_ptr<TableRead> Dataset::prepareRead()
{
    std::unique_ptr<TableRead> read;
    try {
        const QStringList declared = m_connection->columnNames(m_table);
        m_rowAddress = freeRowAddress(declared);
        if (m_rowAddress.isEmpty())
            throw DataError(QStringLiteral("tabela %1 ma kolumny rowid, _rowid_ i oid, więc jej wierszy nie można "
                                           "wskazać").arg(m_table));
        read = std::make_unique<TableRead>(m_connection->handle(), m_table, m_rowAddress);
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: %2").arg(objectName(), e.message()));
    }
    sqlite3_stmt *h = read->statement();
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
    return read;
}

// --- reading the rest of a progressive open -----------------------------------

void Dataset::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_readTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    try {
        readMore(kLaterSlice);
    } catch (const DataError &e) {
        emit readFailed(e.message());
    }
}

void Dataset::finishReading() const
{
    if (m_reading) {
        const BusyCursor busy;
        const_cast<Dataset *>(this)->readMore(std::chrono::nanoseconds::max());
    }
}

void Dataset::readMore(std::chrono::nanoseconds budget)
{
    try {
        if (budget == std::chrono::nanoseconds::max())
            m_reading->readAll(m_store);
        else
            m_reading->readSome(m_store, budget);
    } catch (const DataError &e) {
        // As when open() cannot read the table: the dataset stays closed.
        close();
        throw DataError(QStringLiteral("Nie można odczytać zbioru danych %1: %2").arg(objectName(), e.message()));
    }
    if (m_reading->atEnd())
        stopReading();
    // Views are told in doubling steps: telling them costs in proportion to all
    // the rows they hold, so a slice at a time would cost the square of the table.
    const int known = int(m_rowFlags.size());
    if (!m_reading || m_store.rowCount() - known >= known)
        appendReadRows(known);
}

void Dataset::appendReadRows(int fromRow)
{
    const int rows = m_store.rowCount();
    m_rowFlags.resize(size_t(rows), 0);
    std::vector<int> added;
    added.reserve(size_t(rows - fromRow));
    const bool filtering = m_filtered && m_filter;
    for (int r = fromRow; r < rows; ++r)
        if (!filtering || passesFilter(r))
            added.push_back(r);
    if (added.empty())
        return;
    // Views learn of the rows before they can ask for them.
    const int first = int(m_visible.size());
    emit rowsAboutToBeAppended(first, first + int(added.size()) - 1);
    m_visible.insert(m_visible.end(), added.begin(), added.end());
    emit rowsAppended();
    if (m_current < 0) {
        m_current = 0;
        emit currentChanged(m_current);
    }
}

void Dataset::stopReading()
{
    m_readTimer.stop();
    m_reading.reset();
}
