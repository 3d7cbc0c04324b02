#pragma once
// The storage behind the backend: one small interface with a SQLite and a PostgreSQL
// implementation. SQL is written once, with "?" placeholders and bound parameters only.
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/result.h"

namespace pemmora::server {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

struct SqlRow {
    std::vector<std::optional<std::string>> columns;  // text form of each value; null stays null

    int64_t Int(size_t column) const;
    std::string Text(size_t column) const;
    bool IsNull(size_t column) const { return !columns.at(column).has_value(); }
};
using SqlRows = std::vector<SqlRow>;

class Connection {
  public:
    virtual ~Connection() = default;

    virtual engine::Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // A write transaction holds the lock that balance changes need from its first statement
    // (SQLite: BEGIN IMMEDIATE); a read transaction never blocks writers.
    virtual engine::Status Begin(bool write) = 0;
    virtual engine::Status Commit() = 0;
    virtual void Rollback() = 0;

    // Appended to a SELECT that reads a row about to change: row locks where the database
    // has them (PostgreSQL), nothing where the transaction already holds the write lock.
    virtual std::string_view ForUpdate() const = 0;
    // Column definition of a generated 64-bit primary key.
    virtual std::string_view IdColumn() const = 0;
    // Serialises schema creation between servers sharing one database.
    virtual engine::Status LockSchema() = 0;
    // Until the transaction ends, holds a lock that every other transaction asking for the same
    // `key` waits for, on any server (a SQLite write transaction already holds the only lock).
    virtual engine::Status LockKey(std::string_view key) = 0;
    // Whether the schema's index of that name exists (the schema is then complete).
    virtual engine::Result<bool> HasIndex(const std::string& name) = 0;
    virtual engine::Result<bool> HasColumn(const std::string& table, const std::string& column) = 0;
};

struct SqlStatement {
    std::string_view sql;
    std::vector<SqlValue> params;
};

// Runs the statements in order and stops at the first failure.
engine::Status ExecuteAll(Connection& connection, std::initializer_list<SqlStatement> statements);

// Rolls back unless committed.
class Transaction {
  public:
    Transaction(Connection& connection, bool write)
        : connection(connection), status(connection.Begin(write)) {}
    ~Transaction() {
        if (status.ok() && !committed) connection.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const engine::Status& Started() const { return status; }
    engine::Status Commit() {
        committed = true;
        return connection.Commit();
    }

  private:
    Connection& connection;
    engine::Status status;
    bool committed = false;
};

// A fixed set of connections shared by the HTTP threads.
class ConnectionPool {
  public:
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool(&pool), connection(std::move(connection)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (connection) pool->Release(std::move(connection));
        }
        Connection& operator*() const { return *connection; }
        Connection* operator->() const { return connection.get(); }

      private:
        ConnectionPool* pool;
        std::unique_ptr<Connection> connection;
    };

    explicit ConnectionPool(std::vector<std::unique_ptr<Connection>> connections)
        : idle(std::move(connections)) {}

    // Waits until a connection is free.
    Lease Acquire();

  private:
    void Release(std::unique_ptr<Connection> connection);

    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::unique_ptr<Connection>> idle;
};

struct DatabaseOptions {
    int connections = 8;
    int64_t sqliteBusyTimeoutMs = 5000;
    bool createSchema = true;  // false: the database is left as it is (see CreateSchema)
};

// Whether a database URL names a SQLite file.
bool IsSqlite(const std::string& url);

// "sqlite:PATH" or "postgresql://…" (also "postgres://…"). Creates the schema if absent
// (unless told not to).
engine::Result<std::unique_ptr<ConnectionPool>> OpenDatabase(const std::string& url,
                                                             const DatabaseOptions& options);

engine::Result<std::unique_ptr<Connection>> OpenSqlite(const std::string& path, int64_t busyTimeoutMs);

// Turns off SQLite's memory statistics, which take one process-wide lock on every allocation
// and so serialise the threads reading balances. Call first thing, before any thread uses SQLite.
void ConfigureSqliteForServing();
engine::Result<std::unique_ptr<Connection>> OpenPostgres(const std::string& url);

// Copies a SQLite database that may be in use into a new file (never over an existing one).
engine::Status BackupSqlite(const std::string& path, const std::string& file);

}  // namespace pemmora::server
