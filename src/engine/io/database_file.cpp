/*
 * Runs SQLite's own check on a database file and renames the file out of the way on request.
 * DatabaseDamage opens its own read-only connection, hands it to QuickCheckFailure and filters the
 * result by code. MoveDatabaseAside checks nothing itself, so the decision to move is the
 * caller's.
 */
#include "engine/io/database_file.h"

#include <sqlite3.h>

#include <chrono>
#include <string_view>

namespace engine {

// On a pass `code` is left at SQLITE_ROW, not SQLITE_OK, so judge success by the empty return
// value.
std::optional<std::string> QuickCheckFailure(sqlite3* db, int& code) {
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::optional<std::string> failure;
    if (code != SQLITE_OK) {
        failure = sqlite3_errmsg(db);
    } else if ((code = sqlite3_step(check)) != SQLITE_ROW) {
        failure = sqlite3_errmsg(db);
    } else if (const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               !verdict || std::string_view(verdict) != "ok") {
        code = SQLITE_CORRUPT;
        failure = verdict ? verdict : "no verdict";
    }
    // The verdict and error texts belong to SQLite; they are copied into `failure` before this
    // call can invalidate them.
    sqlite3_finalize(check);
    return failure;
}

std::optional<std::string> DatabaseDamage(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to free; closing a null one does nothing.
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    int code = SQLITE_OK;
    auto failure = QuickCheckFailure(db, code);
    sqlite3_close_v2(db);
    // Only what the contents say counts: busy, locked or unreadable says nothing about them.
    const int primary = code & 0xff;
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
    if (failure && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB))
        return file.string() + " failed its check: " + *failure;
    return std::nullopt;
}

std::error_code MoveDatabaseAside(const std::filesystem::path& file, std::filesystem::path& kept) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    kept = file;
    kept += ".damaged-" + std::to_string(seconds);
    std::error_code ec;
    std::filesystem::rename(file, kept, ec);
    if (ec) return ec;
    std::error_code ignored;
    auto journal = [&](const char* suffix) {
        auto p = file;
        p += suffix;
        return p;
    };
    // SQLite finds a journal by its database's name, so "a.db-wal" must become
    // "a.db.damaged-1000-wal" to stay with "a.db.damaged-1000".
    if (std::filesystem::exists(journal("-wal"), ignored)) {
        auto keptJournal = kept;
        keptJournal += "-wal";
        std::filesystem::rename(journal("-wal"), keptJournal, ignored);
    }
    std::filesystem::remove(journal("-shm"), ignored);
    return {};
}

}  // namespace engine
