#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// A connection to one SQLite file over the C API. It is configured by a
// parameter list ("DriverID=sqlite", "Database=<full path>") and opened later,
// like every connection of the data module.
//
// On open: the file is created when missing (UTF-8), lower()/upper() are
// replaced by full Unicode case mapping, LIKE becomes case-sensitive, and a
// call that finds the file locked by another program waits a few seconds
// before it gives up.
class Connection
{
public:
    explicit Connection(QString name = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    QString databasePath() const; // value of "Database=" in the parameter list

    void open();   // throws DataError when the file cannot be opened or is not a database
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // True when the engine could open the file for reading only (no write permission).
    bool isReadOnly() const;

    // How long a call waits for a lock held by another program (default 5 s).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    static constexpr int defaultBusyTimeoutMs = 5000;

    sqlite3 *handle() const { return m_db; }
    // Why the engine refused the last call on this connection, in Polish (see sqlitereason).
    QString lastError() const;

    // Runs one or more statements without results; throws DataError.
    void exec(const QString &sql);
    // Runs one statement with bound parameters; throws DataError.
    void exec(const QString &sql, const QVariantList &params);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table);

    // Installs the Unicode lower()/upper() on any SQLite handle, so a plain
    // handle on the same file evaluates filters exactly as open() connections do.
    // Throws DataError when the engine refuses them: open() then refuses the file.
    static void registerCaseFunctions(sqlite3 *db);

private:
    QString m_name;
    QStringList m_params;
    sqlite3 *m_db = nullptr;
    int m_busyTimeoutMs = defaultBusyTimeoutMs;
};
