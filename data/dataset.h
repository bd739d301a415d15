#pragma once

#include "data/fieldtypes.h"
#include "data/pendingchanges.h"
#include "data/rowfilter.h"
#include "data/rowstore.h"

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Connection;
class TableRead;

// A named query over all rows of one table ("select * from <table>"), held in
// memory with a current row, an optional filter and pending changes that
// applyUpdates() writes. Rows are addressed by their rowid in the file, under
// whichever of its names (rowid, _rowid_, oid) no column of the table takes.
// The rows are held by column in a RowStore; a value becomes a QVariant only
// when asked for. Reading the table (TableRead), filtering (RowFilter) and
// writing (ChangeWriter) are classes of their own, handed the rows and the
// pending changes they work on; the dataset keeps the current row, the state,
// the pending changes and tells its views through signals. Only the reading
// and writing classes speak to the database engine.
//
// Errors (closed dataset, wrong state, unknown column, bad filter text, no such
// table) throw DataError. A change that the engine rejects in applyUpdates() is
// not an error: it stays pending and is marked failed, and applyError() says
// why. When the engine gives up the whole write (full disk, I/O error, a
// commit that fails), every change stays pending and nothing is half-written.
//
// Values are QVariant: null, qint64, double, QString, or QDate for columns
// declared DATE (stored as ISO-8601 text); see FieldTypes.
//
// The dataset shows nothing itself: it says when a database call starts and
// ends (busy(), idle()) and when the write a view asked for with
// writeEditedRow() was refused (writeRefused()), and the widget layer turns
// that into a cursor or a box.
//
// openProgressively() reads only the first rows at once and the rest on later
// turns of the event loop, appending them to the views. Until the read is
// complete, every operation whose result depends on rows not yet read
// (counts, filters, last(), moves past the rows read, edits, applying,
// forEachRow ...) first reads the rest, so its result is that of open().
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    Dataset(const QString &name, Connection *connection, const QString &table,
            QObject *parent = nullptr);
    ~Dataset() override;

    const QString &table() const { return m_table; }
    QString sql() const { return QStringLiteral("select * from ") + m_table; }
    Connection *connection() const { return m_connection; }

    // --- the operations other parts of the program use -------------------
    void open();                       // every row read when it returns
    void openProgressively();
    // True while rows of a progressive open are still to be read.
    bool isReading() const { return m_reading != nullptr; }
    // Reads the rest of a progressive open now (nothing when it is complete).
    // Const because the rows count as the dataset's from the open on.
    void finishReading() const;
    void close();
    // Close and open, except that the table is read first: when it cannot be
    // read, DataError leaves the dataset open as it was.
    void reopen();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    void first();
    void next();
    void prior();
    void last();
    int recordCount() const;           // rows that pass the filter; 0 when closed
    // The same among the rows read so far: what a view can show without waiting.
    int recordCountSoFar() const;
    int recNo() const;                 // index of the current row among visible rows, -1 when none
    // Moves the current row. Like every move (first, next, ...), it first posts a
    // row that is being inserted or edited, so edit state never outlives its row;
    // it applies nothing.
    void setRecNo(int visibleRow);
    bool hasCurrentRow() const { return recNo() >= 0; }

    // DataError (in Polish) when the file was opened for reading only; insert,
    // edit and delete check it themselves.
    void requireWritable() const;

    void insert();
    void edit();
    void post();                       // ends insert/edit: changed -> pending, unchanged -> abandoned
    void deleteRow();
    void cancel();

    QVariant fieldValue(const QString &column) const;
    void setFieldValue(const QString &column, const QVariant &value);

    void setFilterText(const QString &text); // parsed at once; DataError leaves the dataset unchanged
    const QString &filterText() const { return m_filter.text(); }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    int applyUpdates(int maxErrors = -1);
    int pendingCount() const;          // changes not yet written (failed ones included)
    // Why the last applyUpdates() left changes unwritten, in Polish; empty when it wrote them all.
    const QString &applyError() const { return m_applyError; }
    // Posts a row being inserted or edited and writes the pending changes at
    // once, as an in-place editing grid does when the user leaves the row. A
    // change the file refuses stays pending and is told through writeRefused().
    void writeEditedRow();

    // --- for grids and bound controls ---------------------------------------
    const QStringList &fieldNames() const { return m_columns.names(); }
    int fieldIndex(const QString &column) const { return m_columns.indexOf(column); } // case-insensitive, -1 when missing
    QString declaredType(int column) const { return m_columns.declaredType(column); }
    QVariant value(int visibleRow, int column) const;
    bool isRowFailed(int visibleRow) const;

    // Every row held, whatever the filter (rows deleted but not yet written
    // excluded), in read order: values[c] is column c. For readers that need the
    // whole table in one pass without disturbing the current row or the views.
    // With `columns`, only those entries of values are filled (the rest are null),
    // which spares making values nobody reads.
    using RowVisitor = std::function<void(const QVariant *values)>;
    void forEachRow(const RowVisitor &visit) const;
    void forEachRow(const std::vector<int> &columns, const RowVisitor &visit) const;
    // The same rows by their place in the store, for passes that read a few
    // numbers or dates of each through integerAt()/dateAt() without QVariants.
    template <typename Visit>
    void forEachRowIndex(Visit &&visit) const
    {
        finishReading();
        const int rows = m_pending.rowCount();
        for (int r = 0; r < rows; ++r)
            if (m_pending.isHeld(r))
                visit(r);
    }
    // The value of a row so numbered, as forEachRow hands it out.
    QVariant valueAt(int row, int column) const { return rowValue(row, column); }
    // The cell as a whole number, as QVariant::toLongLong(&ok) reads the value;
    // false when it is null or not a number.
    bool integerAt(int row, int column, qint64 *out) const;
    // The cell's date: a DATE column's value, or ISO text ("yyyy-MM-dd", anything
    // after the tenth character ignored) in another; invalid for anything else.
    QDate dateAt(int row, int column) const;

signals:
    void opened();
    void closed();
    // The set or order of visible rows changed (open, close, filter, insert,
    // delete, post, cancel, apply): views reset.
    void rowsReset();
    // Rows read later by a progressive open join the visible rows at their end:
    // `first`..`last` are their visible indexes.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    // Values of one visible row changed.
    void rowChanged(int visibleRow);
    void currentChanged(int visibleRow);
    void stateChanged(Dataset::State state);
    // The rest of a progressive open could not be read (on a later turn of
    // the event loop, where no caller could catch it): the dataset is closed,
    // and `message` says why, in Polish.
    void readFailed(const QString &message);
    // A database call (reading the table, writing changes) starts and ends;
    // calls may nest, each busy() is followed by its idle().
    void busy();
    void idle();
    // writeEditedRow() could not write every change; `reason` says why, in Polish.
    void writeRefused(const QString &reason);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    using Entry = PendingChanges::Entry;
    // busy() now, idle() when it goes, however the call ends.
    class BusyScope
    {
    public:
        explicit BusyScope(const Dataset &dataset);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        Dataset &m_dataset;
    };

    void openReading(bool progressively);
    // The table's reader; DataError (in Polish) when the table cannot be read.
    std::unique_ptr<TableRead> prepareRead() const;
    // The table's rows into `store`: all of them, or `firstOnly` those a first paint needs.
    void readRows(TableRead &read, RowStore &store, bool firstOnly) const;
    void readMore(std::chrono::nanoseconds budget);
    void appendReadRows(int fromRow);
    void stopReading();
    void requireOpen(const char *operation) const;
    // The current row that edit or delete (`operation`) may change, after the
    // checks both make; DataError naming the `purpose` when there is none.
    int rowToChange(const char *operation, const char *purpose);
    void finishOpen();
    void rebuildVisible();
    int currentRow() const;                     // store row of the current row, -1 when none
    int columnOrThrow(const QString &column) const;
    QVariant rowValue(int row, int column) const { return m_pending.value(row, column, m_store, m_columns); }
    void setState(State s);
    void resetEditing(int editing = -1, int beforeInsert = -1);
    void postEditing();                         // post() when inserting or editing
    void finishEdit(bool keep);
    void restoreEdited(int row);                // undoes the edit of `row` (cancel, delete)
    void removeRow(int row);
    int visibleIndexOf(int row) const;
    // Re-evaluates the visible rows and makes `current` current (or the row at
    // `fallback` when it is no longer visible); tells views what changed.
    void refreshVisible(int current, int fallback);
    void emitCurrent(int previous);

    QString m_table;
    Connection *m_connection;
    State m_state = State::Inactive;
    FieldTypes m_columns;
    QString m_rowAddress = QStringLiteral("rowid"); // the name that reaches the row address, for writing
    // Every row as read, in read order, new rows at the end; rows are numbered
    // by their place here. Values changed in memory live in m_pending until written.
    RowStore m_store;
    PendingChanges m_pending;
    std::vector<int> m_visible;                   // rows passing the filter, deleted ones excluded
    int m_current = -1;                           // index into m_visible
    RowFilter m_filter;
    bool m_filtered = false;
    // The entry of the row being edited as it was before, restored by cancel().
    std::unique_ptr<Entry> m_editBackup;
    bool m_editChanged = false;
    int m_editing = -1;                           // the row in Insert/Edit state
    int m_beforeInsert = -1;                      // current row before insert(), restored by cancel()
    QString m_applyError;
    std::unique_ptr<TableRead> m_reading;         // the rest of a progressive open
    QBasicTimer m_readTimer;
};
