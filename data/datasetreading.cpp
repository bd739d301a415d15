// Dataset: reading the table, at once or progressively (the rest of the rows
// in slices on later turns of the event loop, appended to the views).
#include "data/dataset.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/tableread.h"

#include <QTimerEvent>

namespace {

// A progressive open reads more than a screen of rows before the first paint,
// then the rest in slices short enough that input and painting go on between them.
constexpr int kFirstRows = 256;
constexpr std::chrono::nanoseconds kLaterSlice = std::chrono::milliseconds(2);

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
    const BusyScope busy(*this);
    std::unique_ptr<TableRead> read = prepareRead();
    m_columns = read->columns();
    m_rowAddress = read->rowAddress();
    // A filter shows nothing before it has seen every row: read them all.
    const bool inSlices = progressively && !(m_filtered && m_filter.isSet());
    RowStore store;
    readRows(*read, store, inSlices);
    m_store = std::move(store);
    // Set before the views hear of the open, so that whatever asks them for a
    // count or a filter already gets every row.
    if (!read->atEnd()) {
        m_reading = std::move(read);
        m_readTimer.start(0, this);
    }
    finishOpen();
}

void Dataset::reopen()
{
    if (!isOpen()) {
        open();
        return;
    }
    // Read first: a file that cannot be read just now (locked by another
    // program) leaves this dataset open with the rows it had.
    std::unique_ptr<TableRead> read;
    RowStore store;
    {
        const BusyScope busy(*this);
        read = prepareRead();
        readRows(*read, store, false);
    }
    close();
    m_columns = read->columns();
    m_rowAddress = read->rowAddress();
    m_store = std::move(store);
    finishOpen();
}

std::unique_ptr<TableRead> Dataset::prepareRead() const
{
    if (!m_connection || !m_connection->isOpen())
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: połączenie z bazą danych nie jest otwarte.")
                            .arg(objectName()));
    try {
        return std::make_unique<TableRead>(*m_connection, m_table);
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można otworzyć zbioru danych %1: %2").arg(objectName(), e.message()));
    }
}

void Dataset::readRows(TableRead &read, RowStore &store, bool firstOnly) const
{
    store.reset(read.columns().count());
    try {
        if (firstOnly)
            read.readSome(store, std::chrono::nanoseconds::zero(), kFirstRows);
        else
            read.readAll(store);
    } catch (const DataError &e) {
        throw DataError(QStringLiteral("Nie można odczytać zbioru danych %1: %2").arg(objectName(), e.message()));
    }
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
        const BusyScope busy(*this);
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
    const int known = m_pending.rowCount();
    if (!m_reading || m_store.rowCount() - known >= known)
        appendReadRows(known);
}

void Dataset::appendReadRows(int fromRow)
{
    const int rows = m_store.rowCount();
    m_pending.extend(rows);
    std::vector<int> added;
    added.reserve(size_t(rows - fromRow));
    const bool filtering = m_filtered && m_filter.isSet();
    for (int r = fromRow; r < rows; ++r)
        if (!filtering || m_filter.passes(r, m_store, m_columns, m_pending))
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
