#pragma once

class Connection;

// One transaction on a connection that rolls back unless commit() is called.
// Datasets applied meanwhile write inside it, so their changes stand or fall
// together.
class Transaction
{
public:
    explicit Transaction(Connection &connection); // BEGIN IMMEDIATE; throws DataError
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit(); // throws DataError (in Polish, with the reason); rolled back then
    void rollback();

private:
    Connection &m_connection;
    bool m_open = true;
};
