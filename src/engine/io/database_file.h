#pragma once
// A SQLite database file whose contents may be damaged: checked before use, and kept aside
// for inspection when it is, so a fresh one can take its place.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

struct sqlite3;

namespace engine {

// SQLite's quick check of an open database: none when it passes, else what it found, with
// `code` the SQLite result code of the failure (SQLITE_CORRUPT when the check ran and found
// damage).
std::optional<std::string> QuickCheckFailure(sqlite3* db, int& code);

// What is wrong with the contents of `file`: none when it is missing, sound, or cannot be
// reached at all (a locked or unreadable file is no reason to replace it).
std::optional<std::string> DatabaseDamage(const std::filesystem::path& file);

// Moves `file` and its write-ahead journal to "<file>.damaged-<unix time>" (in `kept`).
std::error_code MoveDatabaseAside(const std::filesystem::path& file, std::filesystem::path& kept);

}  // namespace engine
