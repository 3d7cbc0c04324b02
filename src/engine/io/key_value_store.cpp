/*
 * Keeps settings in a hash map that answers reads and mirrors changes into one SQLite table.
 * Opening checks the file and loads its rows into that map; a file judged damaged is moved aside
 * and the open is tried once more. Setters and deletions update the map first, then queue the
 * change in pending and try to commit the whole queue in one transaction. The queue is emptied
 * only after a commit, so a failed write is carried into the next change, Save or the destructor.
 * NoteWrite turns the outcomes into log lines.
 */
#include "engine/io/key_value_store.h"

#include "engine/io/database_file.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Stored in the kind column; equal to the index of the value's alternative.
enum Kind : int { KIND_INT = 0, KIND_FLOAT = 1, KIND_STRING = 2 };

// Finalizes a statement on whichever path leaves its scope, including the early error returns.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// An error of the file's contents (as opposed to the file being unreachable): such a file
// is moved aside and replaced.
bool IsDamage(int code) {
    // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

// Filled only when OpenDatabase fails; damaged decides whether Open may replace the file or must
// leave it in place.
struct OpenError {
    bool damaged;
    std::string message;
};

// Reads the connection's latest error, so call it before another statement runs on db or db is
// closed. A null db means SQLite could not allocate the connection.
std::string DescribeError(sqlite3* db, const std::string& what) {
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Yields a null Statement when the SQL does not compile, for instance because a column is missing;
// callers test for that before stepping.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

using ValueMap = std::unordered_map<std::string, std::variant<int, float, std::string>>;

// Reads every row; rows of an unknown kind or an out-of-range integer are skipped.
int ReadAll(sqlite3* db, ValueMap& out, const LogSink& log) {
    // An existing kv table without these columns fails here with SQLITE_ERROR, which IsDamage
    // counts as damage.
    Statement select = Prepare(db, "SELECT key, kind, value FROM kv");
    if (!select) return sqlite3_errcode(db);
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_int(row, 1)) {
            case KIND_INT: {
                sqlite3_int64 v = sqlite3_column_int64(row, 2);
                // Compared in 64 bits before narrowing: 3000000000 would not fit an int. The
                // continue moves on to the next row, leaving this one in the file but not in the
                // map.
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    log("key-value store: skipping \"" + key + "\", integer out of range");
                    continue;
                }
                out[key] = static_cast<int>(v);
                break;
            }
            case KIND_FLOAT:
                out[key] = static_cast<float>(sqlite3_column_double(row, 2));
                break;
            case KIND_STRING: {
                // A NULL column gives a null pointer and becomes an empty string. Taking the
                // length from SQLite keeps text with embedded zero bytes whole.
                const unsigned char* text = sqlite3_column_text(row, 2);
                out[key] = text ? std::string(reinterpret_cast<const char*>(text),
                                              static_cast<size_t>(sqlite3_column_bytes(row, 2)))
                                : std::string();
                break;
            }
            default:
                log("key-value store: skipping \"" + key + "\", unknown kind");
                continue;
        }
    }
    // SQLITE_DONE is the normal end of the rows; another code means reading stopped early, with
    // out possibly half filled.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Opens the file, makes sure it holds the table and reads it.
Result<sqlite3*> OpenDatabase(const std::filesystem::path& file, ValueMap& values, const LogSink& log,
                              OpenError& error) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Captures code by reference, so it classifies the step that has just failed. The message is
    // copied before the close, because it belongs to the connection.
    auto fail = [&](const std::string& what) -> Result<sqlite3*> {
        error = {IsDamage(code), DescribeError(db, what)};
        sqlite3_close_v2(db);
        return Fail(error.message);
    };
    if (code != SQLITE_OK) return fail("cannot open " + file.string());
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 1000 ms for another connection's lock. A lock held longer gives SQLITE_BUSY,
    // which is not damage, so the file stays where it is.
    sqlite3_busy_timeout(db, 1000);
    if ((code = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (code = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return fail("cannot set up " + file.string());
    // quick_check finds damaged pages that a plain read of the table may not touch.
    if (auto failure = QuickCheckFailure(db, code)) {
        error = {IsDamage(code), file.string() + " failed its check: " + *failure};
        sqlite3_close_v2(db);
        return Fail(error.message);
    }
    if ((code = Exec(db,
                     "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, "
                     "kind INTEGER NOT NULL, value)")) != SQLITE_OK)
        return fail("cannot create the table in " + file.string());
    if ((code = ReadAll(db, values, log)) != SQLITE_OK) return fail("cannot read " + file.string());
    return db;
}

}  // namespace

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::Open(const std::filesystem::path& file, LogSink log) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Fail("cannot create the folder of " + file.string() + ": " + ec.message());
    if (std::filesystem::is_directory(file, ec))
        return Fail("cannot open " + file.string() + ": it is a folder");

    ValueMap values;
    OpenError error;
    auto db = OpenDatabase(file, values, log, error);
    // OpenDatabase has already closed its connection here, so the file can be moved. There is a
    // single retry; if that fails too, its error is returned below.
    if (!db && error.damaged) {
        std::filesystem::path kept;
        if (auto moved = MoveDatabaseAside(file, kept))
            return Fail(error.message + "; cannot move it aside: " + moved.message());
        log("key-value store: " + error.message + "; kept it as " + kept.string() + " and started a new one");
        // The failed attempt may have loaded some rows before it hit the damage; they must not
        // leak into the new store.
        values.clear();
        db = OpenDatabase(file, values, log, error);
    }
    if (!db) return Fail(db.error());
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, *db, std::move(log)));
    store->values = std::move(values);
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file, sqlite3* db, LogSink log)
    : file(std::move(file)), db(db), log(std::move(log)) {}

KeyValueStore::~KeyValueStore() {
    // Last attempt to store changes left by earlier failures; it must precede the close, and a
    // failure can only be logged.
    NoteWrite(WritePending());
    sqlite3_close_v2(db);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Change(key, Value(value));
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
    Change(key, Value(value));
}
void KeyValueStore::SetString(const std::string& key, std::string value) {
    Change(key, Value(std::move(value)));
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return values.contains(key);
}

// Queues a deletion even if the map lacks the key.
void KeyValueStore::DeleteKey(const std::string& key) {
    Change(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    values.clear();
    // Earlier queued changes are superseded. If this write fails and SetInt("a", 1) follows, the
    // next transaction empties the table and then inserts "a", so the order is kept.
    pending.clear();
    pendingDeleteAll = true;
    NoteWrite(WritePending());
}

Status KeyValueStore::Save() {
    Status written = WritePending();
    NoteWrite(written);
    if (!written) return written;
    // Folds the journal into the main file; a busy reader elsewhere only delays that.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return Ok{};
}

void KeyValueStore::Change(const std::string& key, std::optional<Value> value) {
    if (value)
        values[key] = *value;
    else
        values.erase(key);
    // Comes after the map update because it moves value away. One entry per key means the last
    // change wins: two failed sets of 1 and then 2 leave just the 2 to write.
    pending[key] = std::move(value);
    NoteWrite(WritePending());
}

Status KeyValueStore::WritePending() {
    if (pending.empty() && !pendingDeleteAll) return Ok{};
    auto failed = [&](const char* what) -> Status {
        // Copied before ROLLBACK, which would overwrite the connection's error message.
        std::string message = DescribeError(db, what);
        Exec(db, "ROLLBACK");
        return Fail(message);
    };
    // Takes the write lock up front. On failure no transaction is open, so there is nothing to
    // roll back.
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return Fail(DescribeError(db, "cannot begin a write"));
    if (pendingDeleteAll && Exec(db, "DELETE FROM kv") != SQLITE_OK) return failed("cannot delete all keys");

    Statement upsert = Prepare(db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)");
    Statement remove = Prepare(db, "DELETE FROM kv WHERE key = ?1");
    if (!upsert || !remove) return failed("cannot prepare a write");
    for (const auto& [key, value] : pending) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(statement);
        // SQLITE_STATIC makes SQLite use the bytes without copying them; they live in pending,
        // which stays unchanged until the commit.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            // The variant's index is the stored kind, so reordering the alternatives of Value
            // would misread existing files.
            sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
            if (const int* i = std::get_if<int>(&*value))
                sqlite3_bind_int(statement, 3, *i);
            else if (const float* f = std::get_if<float>(&*value))
                sqlite3_bind_double(statement, 3, *f);
            else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) return failed("cannot write a key");
    }
    upsert.reset();
    remove.reset();
    if (Exec(db, "COMMIT") != SQLITE_OK) return failed("cannot commit");
    // Reached only after a successful commit; the error returns above keep both the queue and the
    // flag for a retry.
    pending.clear();
    pendingDeleteAll = false;
    return Ok{};
}

// Logs only when the outcome changes: failure, failure, success gives one failure line and one
// recovery line.
void KeyValueStore::NoteWrite(const Status& status) {
    if (!status && !lastWriteFailed)
        log("key-value store: " + status.error() + " (" + file.string() + "); changes kept in memory");
    else if (status && lastWriteFailed)
        log("key-value store: writing " + file.string() + " works again");
    lastWriteFailed = !status;
}

}  // namespace engine
