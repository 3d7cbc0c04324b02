#pragma once
// Persistent key-value store for small settings: integers, floats and text under text keys,
// kept in one SQLite file.
//
// Every value keeps the kind it was stored with: reading a key with another kind's getter
// (an int key through GetString) gives that getter's default, as if the key were absent.
// HasKey is true for a key of any kind.
//
// Written through: each Set or Delete is committed before it returns (WAL journal,
// synchronous=NORMAL), so a process killed right afterwards keeps the value. Reads come from
// an in-memory copy. A write that fails (disk full, I/O error) is logged, the in-memory value
// stays in force and the write is retried with the next change or Save(); nothing throws.
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/io/log_sink.h"
#include "engine/result.h"

struct sqlite3;

namespace engine {

class KeyValueStore {
  public:
    // Opens or creates the store file (and its folder). A file that is not a readable
    // database is moved aside to "<file>.damaged-<unix time>" (kept for inspection) and a
    // fresh store is created in its place, with a log line. Fails only when no store can be
    // created at all (folder not writable, path is a directory).
    static Result<std::unique_ptr<KeyValueStore>> Open(const std::filesystem::path& file,
                                                       LogSink log = StderrLogSink());
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes whatever earlier failures left unwritten and folds the journal into the main
    // file. Fails when the store still cannot be written.
    Status Save();

    const std::filesystem::path& File() const { return file; }

  private:
    using Value = std::variant<int, float, std::string>;

    KeyValueStore(std::filesystem::path file, sqlite3* db, LogSink log);
    void Change(const std::string& key, std::optional<Value> value);
    Status WritePending();
    void NoteWrite(const Status& status);

    std::filesystem::path file;
    sqlite3* db;
    LogSink log;
    std::unordered_map<std::string, Value> values;
    // Changes not yet on disk because a write failed; nullopt = deletion.
    std::unordered_map<std::string, std::optional<Value>> pending;
    bool pendingDeleteAll = false;
    bool lastWriteFailed = false;  // logs a failure streak once, and its recovery
};

}  // namespace engine
