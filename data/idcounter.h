#pragma once

#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <memory>
#include <vector>

class Connection;
class Dataset;
class Tfdb;
class Transaction;

// The single-row key counter (dataset adid over table "id"). Keys are 64-bit.
//
// A key is handed out again only while no table refers to it: a key that
// rows of any table hold (a record stored without the counter moving, rows
// written under a new record before its "Ok", records of a deleted employee)
// is skipped, and start-up brings a counter that fell behind those rows up
// to them, so a key is never reused once anything was stored under it.
namespace idcounter {

// A column that holds counter keys: a numbered table's own id, or a detail
// table's link to one.
struct KeyColumn
{
    Connection *file;
    QString table;
    QString column;
};

// Every column of the data module's files that holds counter keys.
std::vector<KeyColumn> keyColumns(Tfdb &fdb);

// At start-up: an empty counter table gets one row with id 1.
void seed(Dataset &adid);
// The data module's start-up step: seed, then a counter behind the keys its
// files hold is moved up to one past them (a counter row that is not behind
// is left as it is).
void seed(Tfdb &fdb);

// Makes the first row current and reads its id; the counter is not changed.
// A key at or below the largest key a listed column holds is never handed
// out: the key is then one past that. Files that are not open are passed
// over. A counter that is not a positive integer, or a table that cannot be
// read, is a DataError.
qint64 take(Dataset &adid, const std::vector<KeyColumn> &columns);
// The same with the "id" column of each dataset's table.
qint64 take(Dataset &adid, std::initializer_list<const Dataset *> numbered = {});
// take() over the data module's counter, checked against every key column.
qint64 takeKey(Tfdb &fdb);
// dodajid: first row, edit, id + 1, apply, re-read adid.
void advance(Dataset &adid);

// The "Ok" of a record numbered by the counter: the counter file is locked
// for writing before the record is stored, so a counter that cannot be
// written (read-only, locked) refuses the record before anything is written,
// and once locked nothing another program does can stop the advance.
class CounterWrite
{
public:
    explicit CounterWrite(Dataset &adid);
    ~CounterWrite(); // unlocks without advancing unless advancePast() ran
    CounterWrite(const CounterWrite &) = delete;
    CounterWrite &operator=(const CounterWrite &) = delete;

    // Locks the counter file; false, with why() in Polish, when it cannot be written now.
    bool begin();
    const QString &why() const { return m_why; }
    // Advances the counter past both its own value and `key` (the stored
    // record's id) and writes it. Throws DataError when the write fails.
    void advancePast(qint64 key);

private:
    Dataset &m_adid;
    std::unique_ptr<Transaction> m_transaction;
    QString m_why;
};

}
