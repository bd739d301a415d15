#pragma once

class Connection;

// One transaction on a connection that rolls back unless commit() is called.
// Datasets applied meanwhile write inside it, so their changes stand or fall
// together.
class Transaction
{
public:
    // Immediate keeps other writers out; Exclusive keeps readers out as well,
    // so that nothing another program does can hold up the commit.
    enum class Lock { Immediate, Exclusive };
    explicit Transaction(Connection &connection, Lock lock = Lock::Immediate); // BEGIN ...; throws DataError
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit(); // throws DataError (in Polish, with the reason); rolled back then
    void rollback();

private:
    Connection &m_connection;
    bool m_open = true;
};
