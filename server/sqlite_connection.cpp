// SQLite storage: WAL journal so readers never wait for the writer, BEGIN IMMEDIATE for every
// balance change, and a busy timeout instead of failing when another writer holds the lock.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/database.h"

namespace pemmora::server {
namespace {

using engine::Fail;
using engine::Result;
using engine::Status;

// One database handle with its cache of prepared statements. Everything, transaction control
// included, runs through Query. The handle is opened without SQLite's own mutex, so only one
// thread at a time may use a connection.
class SqliteConnection final : public Connection {
  public:
    // Takes ownership of `db`; the destructor closes it.
    explicit SqliteConnection(sqlite3* db) : db(db) {}
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
        // statements.
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Runs one statement to its end and returns all rows as text, with SQL NULL as nullopt. Column
    // values are copied because SQLite's pointers hold only until the next step or reset.
    Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        auto prepared = Prepare(sql);
        if (!prepared) return Fail(prepared.error());
        sqlite3_stmt* statement = *prepared;
        // SQLite numbers parameters from 1, so params[0] fills the first placeholder.
        for (size_t i = 0; i < params.size(); ++i) Bind(statement, static_cast<int>(i + 1), params[i]);
        SqlRows rows;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            SqlRow row;
            const int count = sqlite3_column_count(statement);
            for (int column = 0; column < count; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                if (text == nullptr) {
                    row.columns.emplace_back(std::nullopt);
                } else {
                    // The byte count is asked for after sqlite3_column_text, which may convert the
                    // value; it also keeps text with embedded zero bytes whole.
                    row.columns.emplace_back(
                        std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
            rows.push_back(std::move(row));
        }
        // The statement stays in the cache, so it is reset on success and failure alike. Left
        // unreset, it could hold its read lock open, and binding new values for the next call
        // would be refused.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (step != SQLITE_DONE) return Fail(std::string("sqlite: ") + sqlite3_errmsg(db));
        return rows;
    }

    // IMMEDIATE takes the write lock at the start. A plain BEGIN takes it at the first write,
    // where a transaction that has already read can fail because another writer committed in
    // between.
    Status Begin(bool write) override { return Execute(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    Status Commit() override {
        auto done = Execute("COMMIT");
        // A COMMIT refused as busy leaves the transaction open; without the rollback the next
        // Begin on this connection would fail.
        if (!done) Rollback();
        return done;
    }
    void Rollback() override {
        // Autocommit is on when no transaction is open. SQLite ends the transaction by itself on
        // some errors, so Rollback may be called after any failure.
        if (!sqlite3_get_autocommit(db)) (void)Execute("ROLLBACK");
    }
    // SQLite has no FOR UPDATE clause; Begin(true) already keeps other writers out of the whole
    // database.
    std::string_view ForUpdate() const override { return ""; }
    // This exact type makes the column an alias of the rowid, so SQLite assigns the id when an
    // insert leaves it out.
    std::string_view IdColumn() const override { return "INTEGER PRIMARY KEY"; }
    Status LockSchema() override { return engine::Ok{}; }
    Status LockKey(std::string_view) override { return engine::Ok{}; }
    engine::Result<bool> HasIndex(const std::string& name) override {
        auto rows = Query("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {name});
        if (!rows) return engine::Fail(rows.error());
        return !rows->empty();
    }

    engine::Result<bool> HasColumn(const std::string& table, const std::string& column) override {
        auto rows = Query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column});
        if (!rows) return engine::Fail(rows.error());
        return !rows->empty();
    }

    Status Execute(std::string_view sql) {
        auto done = Query(sql, {});
        if (!done) return Fail(done.error());
        return engine::Ok{};
    }

  private:
    // Statements are prepared once per connection and reused.
    Result<sqlite3_stmt*> Prepare(std::string_view sql) {
        // The key is the exact SQL text, and entries stay until the connection closes. Values
        // belong in parameters: written into the text, each would add another statement to the
        // cache.
        std::string key(sql);
        if (auto found = statements.find(key); found != statements.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        // Compiles only the first statement of the text, since the tail pointer is null. A failed
        // compilation is not cached.
        if (sqlite3_prepare_v3(db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            return Fail(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
        statements.emplace(std::move(key), statement);
        return statement;
    }

    static void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
        if (std::holds_alternative<int64_t>(value)) {
            sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement never points into the
            // caller's string.
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }

    sqlite3* db;
    // Owned here and finalized in the destructor; pointers from Prepare must not be finalized
    // elsewhere.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

}  // namespace

Result<std::unique_ptr<Connection>> OpenSqlite(const std::string& path, int64_t busyTimeoutMs) {
    // A new database holds payees and is its owner's only, like its backups; SQLite gives its
    // journal files the database's mode.
    if (const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); created >= 0)
        ::close(created);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(
        path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still leaves a handle, which must be closed. The message is copied
        // first because its memory belongs to the handle.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
        sqlite3_close(db);
        return Fail("sqlite: cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeoutMs));
    auto connection = std::make_unique<SqliteConnection>(db);
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        if (auto done = connection->Execute(pragma); !done) return Fail(done.error());
    }
    return std::unique_ptr<Connection>(std::move(connection));
}

// Has to run before the first OpenSqlite. Without memory statistics, SQLite's allocations need no
// shared lock for counting.
void ConfigureSqliteForServing() {
    (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused, harmlessly, once SQLite runs
}

// Copies the live database through SQLite's backup interface into a file that must not exist yet.
// Failures after that file is created remove it again.
Status BackupSqlite(const std::string& path, const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Fail("no database " + path);
    using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before the result is checked, so a handle left by a failed open is closed too;
    // closing null does nothing.
    Database source(raw, sqlite3_close);
    if (opened != SQLITE_OK) return Fail("sqlite: cannot open " + path);
    // The copy holds payees: a new file, its owner's only, and never through a link someone
    // left at that name (O_EXCL refuses any name that exists, a dangling link too).
    const int reserved = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (reserved < 0)
        return Fail(errno == EEXIST ? file + " exists already"
                                    : "cannot create " + file + ": " + strerror(errno));
    ::close(reserved);
    raw = nullptr;
    const int created = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database target(raw, sqlite3_close);
    sqlite3_backup* backup =
        created == SQLITE_OK ? sqlite3_backup_init(target.get(), "main", source.get(), "main") : nullptr;
    if (backup == nullptr) {
        // sqlite3_backup_init reports its errors on the target handle, so the text is taken before
        // target closes.
        const std::string problem =
            std::string("sqlite: cannot write ") + file + ": " + sqlite3_errmsg(target.get());
        target.reset();
        std::filesystem::remove(file, ec);
        return Fail(problem);
    }
    // Whole database in one step: a consistent copy even while servers write (WAL readers
    // see one snapshot), retried while another connection holds a lock briefly.
    int step;
    // -1 asks for all remaining pages. Busy and locked are the passing states, retried every 10 ms
    // without a limit; any other result ends the loop.
    while ((step = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || step == SQLITE_LOCKED)
        sqlite3_sleep(10);
    // Must come before target closes; it frees the backup object and releases its locks.
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        target.reset();
        std::filesystem::remove(file, ec);
        return Fail(std::string("sqlite: backup failed: ") + sqlite3_errstr(step));
    }
    return engine::Ok{};
}

}  // namespace pemmora::server
