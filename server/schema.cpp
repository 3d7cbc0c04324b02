#include "server/schema.h"

#include <string>

namespace pemmora::server {
namespace {

// The tables of the first release. "ID" in a statement stands for the dialect's generated
// primary key column.
constexpr const char* kTables[] = {
    R"(CREATE TABLE IF NOT EXISTS accounts (
        user_id ID,
        device_id TEXT NOT NULL UNIQUE,
        from_invite_code TEXT NOT NULL,
        points BIGINT NOT NULL DEFAULT 0 CHECK (points >= 0),
        money BIGINT NOT NULL DEFAULT 0 CHECK (money >= 0),
        total_money BIGINT NOT NULL DEFAULT 0,
        alipay_account TEXT NOT NULL DEFAULT '',
        alipay_name TEXT NOT NULL DEFAULT '',
        credit_day BIGINT NOT NULL DEFAULT 0,
        credit_day_points BIGINT NOT NULL DEFAULT 0,
        last_credit_ms BIGINT,
        created_ms BIGINT NOT NULL,
        last_login_ms BIGINT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS sessions (
        token_hash TEXT PRIMARY KEY,
        user_id BIGINT NOT NULL REFERENCES accounts (user_id),
        created_ms BIGINT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)",
    R"(CREATE TABLE IF NOT EXISTS ledger (
        entry_id ID,
        user_id BIGINT NOT NULL REFERENCES accounts (user_id),
        kind TEXT NOT NULL,
        points_delta BIGINT NOT NULL,
        money_delta BIGINT NOT NULL,
        detail TEXT NOT NULL,
        created_ms BIGINT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS ledger_by_user ON ledger (user_id)",
    R"(CREATE TABLE IF NOT EXISTS withdrawals (
        order_id ID,
        user_id BIGINT NOT NULL REFERENCES accounts (user_id),
        money BIGINT NOT NULL CHECK (money > 0),
        alipay_account TEXT NOT NULL,
        alipay_name TEXT NOT NULL,
        state TEXT NOT NULL,
        created_ms BIGINT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS withdrawals_by_user ON withdrawals (user_id)",
};

// Columns added since, to the tables of a database made by an earlier release too.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* definition;
};
constexpr AddedColumn kAddedColumns[] = {
    {"accounts", "secret_hash", "TEXT"},            // SHA-256 of the installation secret; null: none issued
    {"accounts", "recovery_started_ms", "BIGINT"},  // first login without the secret since the last with it
    {"accounts", "created_address", "TEXT NOT NULL DEFAULT ''"},
    {"sessions", "trusted", "BIGINT NOT NULL DEFAULT 0"},  // proven by the installation secret
    {"withdrawals", "settled_by", "TEXT"},
    {"withdrawals", "settle_reason", "TEXT"},
    {"withdrawals", "settled_ms", "BIGINT"},
};

constexpr const char* kAddedTables[] = {
    R"(CREATE TABLE IF NOT EXISTS ad_receipts (
        receipt_id TEXT PRIMARY KEY,
        user_id BIGINT NOT NULL REFERENCES accounts (user_id),
        created_ms BIGINT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS withdrawals_by_state ON withdrawals (state)",
    // Created last: its presence says the schema is complete.
    "CREATE INDEX IF NOT EXISTS accounts_by_address ON accounts (created_address, created_ms)",
};
constexpr const char* kLastIndex = "accounts_by_address";

}  // namespace

engine::Status CreateSchema(Connection& connection) {
    Transaction transaction(connection, true);
    if (!transaction.Started()) return transaction.Started();
    if (auto locked = connection.LockSchema(); !locked) return locked;
    // Creating an index locks its table even when the index exists, which can deadlock
    // with requests of a server already running on the same database: skip a complete schema.
    auto present = connection.HasIndex(kLastIndex);
    if (!present) return engine::Fail("schema: " + present.error());
    if (*present) return transaction.Commit();
    for (std::string statement : kTables) {
        if (const auto id = statement.find(" ID,"); id != std::string::npos) {
            statement.replace(id + 1, 2, connection.IdColumn());
        }
        if (auto done = connection.Query(statement); !done) return engine::Fail("schema: " + done.error());
    }
    for (const AddedColumn& added : kAddedColumns) {
        auto has = connection.HasColumn(added.table, added.column);
        if (!has) return engine::Fail("schema: " + has.error());
        if (*has) continue;
        const std::string statement = std::string("ALTER TABLE ") + added.table + " ADD COLUMN " +
                                      added.column + " " + added.definition;
        if (auto done = connection.Query(statement); !done) return engine::Fail("schema: " + done.error());
    }
    for (const char* statement : kAddedTables) {
        if (auto done = connection.Query(statement); !done) return engine::Fail("schema: " + done.error());
    }
    return transaction.Commit();
}

}  // namespace pemmora::server
