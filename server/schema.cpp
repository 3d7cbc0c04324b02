#include "server/schema.h"

#include <string>

namespace pemmora::server {

engine::Status CreateSchema(Connection& connection) {
    const std::string id(connection.IdColumn());
    const std::string statements[] = {
        "CREATE TABLE IF NOT EXISTS accounts ("
        " user_id " + id + ","
        " device_id TEXT NOT NULL UNIQUE,"
        " from_invite_code TEXT NOT NULL,"
        " points BIGINT NOT NULL DEFAULT 0 CHECK (points >= 0),"
        " money BIGINT NOT NULL DEFAULT 0 CHECK (money >= 0),"
        " total_money BIGINT NOT NULL DEFAULT 0,"      // cents ever received by exchange
        " alipay_account TEXT NOT NULL DEFAULT '',"
        " alipay_name TEXT NOT NULL DEFAULT '',"
        " credit_day BIGINT NOT NULL DEFAULT 0,"       // day number of credit_day_points
        " credit_day_points BIGINT NOT NULL DEFAULT 0,"
        " last_credit_ms BIGINT,"
        " created_ms BIGINT NOT NULL,"
        " last_login_ms BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions ("
        " token_hash TEXT PRIMARY KEY,"                // SHA-256 hex of the bearer token
        " user_id BIGINT NOT NULL REFERENCES accounts (user_id),"
        " created_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)",
        "CREATE TABLE IF NOT EXISTS ledger ("
        " entry_id " + id + ","
        " user_id BIGINT NOT NULL REFERENCES accounts (user_id),"
        " kind TEXT NOT NULL,"                         // ecpm, exchange, withdrawal
        " points_delta BIGINT NOT NULL,"
        " money_delta BIGINT NOT NULL,"
        " detail TEXT NOT NULL,"
        " created_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS ledger_by_user ON ledger (user_id)",
        "CREATE TABLE IF NOT EXISTS withdrawals ("
        " order_id " + id + ","
        " user_id BIGINT NOT NULL REFERENCES accounts (user_id),"
        " money BIGINT NOT NULL CHECK (money > 0),"
        " alipay_account TEXT NOT NULL,"
        " alipay_name TEXT NOT NULL,"
        " state TEXT NOT NULL,"                        // pending until paid out
        " created_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS withdrawals_by_user ON withdrawals (user_id)",
    };
    Transaction transaction(connection, true);
    if (!transaction.Started()) return transaction.Started();
    if (auto locked = connection.LockSchema(); !locked) return locked;
    for (const std::string& statement : statements) {
        if (auto done = connection.Query(statement); !done) return engine::Fail("schema: " + done.error());
    }
    return transaction.Commit();
}

}  // namespace pemmora::server
