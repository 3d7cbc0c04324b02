/*
 * Opens the database and shares its connections between threads. OpenDatabase picks SQLite or
 * PostgreSQL from the URL and fills the pool; Acquire then lends a connection in a Lease, whose
 * destructor gives it back through Release. A mutex guards the idle list, and a condition variable
 * wakes a waiting borrower.
 */
#include "server/database.h"

#include "server/schema.h"

namespace pemmora::server {

int64_t SqlRow::Int(size_t column) const {
    const auto& value = columns.at(column);
    // Null also reads as 0, so only IsNull tells them apart; text that is not a number makes stoll
    // throw.
    return value ? std::stoll(*value) : 0;
}

std::string SqlRow::Text(size_t column) const {
    return columns.at(column).value_or("");
}

engine::Status ExecuteAll(Connection& connection, std::initializer_list<SqlStatement> statements) {
    for (const SqlStatement& statement : statements) {
        if (auto done = connection.Query(statement.sql, statement.params); !done)
            return engine::Fail(done.error());
    }
    return engine::Ok{};
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_lock lock(mutex);
    released.wait(lock, [this] { return !idle.empty(); });
    auto connection = std::move(idle.back());
    idle.pop_back();
    return Lease(*this, std::move(connection));
}

void ConnectionPool::Release(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(connection));
    }
    // Notified after unlocking, so the woken thread does not block on the mutex at once.
    released.notify_one();
}

bool IsSqlite(const std::string& url) {
    return url.rfind("sqlite:", 0) == 0;
}

engine::Result<std::unique_ptr<ConnectionPool>> OpenDatabase(const std::string& url,
                                                             const DatabaseOptions& options) {
    const bool sqlite = IsSqlite(url);
    const bool postgres = url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
    if (!sqlite && !postgres) return engine::Fail("database: expected sqlite:PATH or postgresql://…");
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < options.connections; ++i) {
        // Drops the 7 characters of "sqlite:", so "sqlite:a.db" opens a.db.
        auto connection = sqlite ? OpenSqlite(url.substr(7), options.sqliteBusyTimeoutMs) : OpenPostgres(url);
        if (!connection) return engine::Fail(connection.error());
        // Once is enough: the connections opened later find the schema in place.
        if (i == 0 && options.createSchema) {
            if (auto created = CreateSchema(**connection); !created) return engine::Fail(created.error());
        }
        connections.push_back(std::move(*connection));
    }
    return std::make_unique<ConnectionPool>(std::move(connections));
}

}  // namespace pemmora::server
