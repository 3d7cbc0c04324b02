// PostgreSQL storage through libpq: parameters are always sent apart from the statement,
// each statement is prepared once per connection (one round trip per statement after that),
// and rows about to change are locked with SELECT … FOR UPDATE.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/database.h"

namespace pemmora::server {
namespace {

using engine::Fail;
using engine::Result;
using engine::Status;

// Frees the PGresult on each way out of a method, early error returns included; PQclear accepts
// null.
struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, ResultFree>;

// "?" placeholders become "$1", "$2", … (the statements hold no "?" in literals).
std::string NumberPlaceholders(std::string_view sql) {
    // Counts from 1 in reading order, so "a = ? AND b = ?" becomes "a = $1 AND b = $2". Text that
    // already uses $1 passes through unchanged, which HasIndex and HasColumn rely on.
    std::string out;
    int next = 1;
    for (char c : sql) {
        if (c == '?') {
            out += '$' + std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

class PostgresConnection final : public Connection {
  public:
    explicit PostgresConnection(PGconn* conn) : conn(conn) {}
    ~PostgresConnection() override { PQfinish(conn); }

    Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        // Reconnects before the statement when an earlier one found the connection broken. Inside
        // a transaction it must not: the new session would lack the earlier statements and row
        // locks, and later ones would take effect singly.
        if (PQstatus(conn) == CONNECTION_BAD && !inTransaction) {
            PQreset(conn);
            prepared.clear();  // they went with the old connection
        }
        // Holds the digits that values points into. Both vectors get their full size up front, so
        // no pointer moves; a parameter that is neither number nor text stays nullptr, which libpq
        // sends as SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (const auto* number = std::get_if<int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                values[i] = text->c_str();
            }
        }
        PgResult result;
        if (params.empty()) {
            result.reset(PQexec(conn, std::string(sql).c_str()));
        } else {
            auto name = Prepare(sql, static_cast<int>(params.size()));
            if (!name) return Fail(name.error());
            result.reset(PQexecPrepared(conn, name->c_str(), static_cast<int>(params.size()), values.data(),
                                        nullptr, nullptr, 0));
        }
        const ExecStatusType status = PQresultStatus(result.get());
        // A statement without a result set ends in PGRES_COMMAND_OK, a SELECT or RETURNING in
        // PGRES_TUPLES_OK even with zero rows; finding nothing is therefore no failure here.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            return Fail(std::string("postgresql: ") + PQerrorMessage(conn));
        }
        SqlRows rows;
        const int count = PQntuples(result.get());
        const int width = PQnfields(result.get());
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < width; ++c) {
                // PQgetvalue gives an empty string for NULL, so this test is what keeps NULL apart
                // from empty text.
                if (PQgetisnull(result.get(), r, c)) {
                    row.columns.emplace_back(std::nullopt);
                } else {
                    row.columns.emplace_back(
                        std::string(PQgetvalue(result.get(), r, c),
                                    static_cast<size_t>(PQgetlength(result.get(), r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    Status Begin(bool) override {
        auto done = Execute("BEGIN");
        // If BEGIN fails the flag stays false, so the next Query may still reconnect.
        inTransaction = done.ok();
        return done;
    }
    Status Commit() override {
        inTransaction = false;
        return Execute("COMMIT");
    }
    void Rollback() override {
        inTransaction = false;
        (void)Execute("ROLLBACK");
    }
    std::string_view ForUpdate() const override { return " FOR UPDATE"; }
    std::string_view IdColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    // The lock lasts until the transaction ends and has no unlock call, so it has to be taken
    // after Begin; in autocommit it would be gone with the statement.
    Status LockSchema() override { return Execute("SELECT pg_advisory_xact_lock(7070101)"); }
    Status LockKey(std::string_view key) override {
        // hashtext folds the key to 32 bits. Two keys with the same hash merely wait for each
        // other, which costs time but not correctness.
        auto done = Query("SELECT pg_advisory_xact_lock(7070102, hashtext(?))", {std::string(key)});
        if (!done) return Fail(done.error());
        return engine::Ok{};
    }
    engine::Result<bool> HasIndex(const std::string& name) override {
        // In the schema our tables go to: another schema of the database may hold a deployment too.
        auto rows =
            Query("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = $1", {name});
        if (!rows) return engine::Fail(rows.error());
        return !rows->empty();
    }

    engine::Result<bool> HasColumn(const std::string& table, const std::string& column) override {
        auto rows = Query(
            "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND"
            " table_name = $1 AND column_name = $2",
            {table, column});
        if (!rows) return engine::Fail(rows.error());
        return !rows->empty();
    }

  private:
    // The name of the statement prepared for `sql` on this connection.
    Result<std::string> Prepare(std::string_view sql, int parameters) {
        std::string key(sql);
        if (auto found = prepared.find(key); found != prepared.end()) return found->second;
        // Entries leave the map all at once, on reconnect, so its size gives a fresh name: s1,
        // then s2. A failed prepare stores nothing and its name is used again.
        std::string name = "s" + std::to_string(prepared.size() + 1);
        // No parameter types are given, so the server infers them from the statement.
        PgResult result(PQprepare(conn, name.c_str(), NumberPlaceholders(sql).c_str(), parameters, nullptr));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            return Fail(std::string("postgresql: ") + PQerrorMessage(conn));
        }
        prepared.emplace(std::move(key), name);
        return name;
    }

    Status Execute(const char* sql) {
        auto done = Query(sql, {});
        if (!done) return Fail(done.error());
        return engine::Ok{};
    }

    PGconn* conn;
    bool inTransaction = false;
    std::unordered_map<std::string, std::string> prepared;  // statement text -> name
};

}  // namespace

Result<std::unique_ptr<Connection>> OpenPostgres(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the connection and its message; a failed connection
        // must be finished too.
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        return Fail("postgresql: cannot connect: " + message);
    }
    // Notices ("relation already exists, skipping") are not errors.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    return std::unique_ptr<Connection>(std::make_unique<PostgresConnection>(conn));
}

}  // namespace pemmora::server
