#pragma once

#include <QString>
#include <vector>

class Connection;
class FieldTypes;
class PendingChanges;
class RowStore;

// Writes a dataset's pending changes to its table, one by one in the order
// they were made, each under a savepoint of its own: a change the engine
// refuses is rolled back alone and stays pending, marked failed, while the
// others are written. When the engine gives up the whole write (a full disk,
// an I/O error, a commit that fails), every change stays pending and nothing
// is half-written. A written row is read back, so that it shows as stored
// (column affinity, defaults); a written delete leaves the rows.
// Inside a transaction already open on the connection the changes become
// part of it; otherwise they are committed together.
class ChangeWriter
{
public:
    ChangeWriter(Connection &connection, const QString &table, const QString &rowAddress, const FieldTypes &columns,
                 RowStore &store, PendingChanges &pending);

    struct Outcome
    {
        int failures = 0;        // changes left pending
        QString error;           // why, in Polish; empty when every change was written
        std::vector<int> reread; // rows written and read back, deleted ones excluded
    };
    // `maxErrors` < 0: no limit; past the limit nothing is kept and every change stays pending.
    // DataError when the connection cannot even start the write.
    Outcome apply(int maxErrors);

private:
    bool write(int row);
    void readBack(int row); // a written row as the file holds it now; its entry goes
    Outcome keepAllPending();
    bool refused(const QString &why);

    Connection &m_connection;
    const QString &m_table;
    const QString &m_rowAddress;
    const FieldTypes &m_columns;
    RowStore &m_store;
    PendingChanges &m_pending;
    QString m_error;
};
