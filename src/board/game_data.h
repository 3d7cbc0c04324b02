#pragma once
// The player's progress: coins, the highest opened level, the eight booster stocks and the
// best score and stars of every level played. Kept in "<data folder>/cookie.dat" (the JSON
// text in a binary string record) and rewritten in full, atomically, after every change.
#include "engine/result.h"
#include "engine/singleton.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace board {

// One level's record: "level_number", "level_score", "level_star" (and whatever else the
// file held), in the order read or added.
struct LevelRecord {
    std::vector<std::pair<std::string, int>> entries;

    std::optional<int> Get(std::string_view key) const;
    void Set(std::string_view key, int value);
    bool operator==(const LevelRecord&) const = default;
};

class GameData {
  public:
    static inline engine::Singleton<GameData> instance;

    int playerCoin = 0;
    int openedLevel = 1;  // highest level the player may play; at least 1
    int singleBreaker = 0;
    int rowBreaker = 0;
    int columnBreaker = 0;
    int rainbowBreaker = 0;
    int ovenBreaker = 0;
    int beginFiveMoves = 0;
    int beginRainbow = 0;
    int beginBombBreaker = 0;
    std::vector<LevelRecord> levelStatistics;  // one per level finished, in the order first recorded

    // In memory only (defaults); nothing is read or written until attached by Open.
    GameData() = default;

    // Start-up: reads the store from `dataFolder` (created if needed). With no file, or with
    // a damaged one (which is renamed aside and kept), it starts from the defaults and writes
    // them at once.
    static GameData Open(const std::filesystem::path& dataFolder);

    // Reads the file into the fields; none when there is no file, or when it is damaged (it
    // is then moved aside and the fields keep their values).
    std::optional<std::string> LoadGameData();
    // The JSON text of the fields (raising an opened level of 0 to 1).
    std::string PrepareGameData();
    // Replaces the file with `jsonString` in its record.
    engine::Status SaveGameData(const std::string& jsonString);

    int GetPlayerCoin() const { return playerCoin; }
    int GetOpendedLevel() const { return openedLevel; }
    int GetSingleBreaker() const { return singleBreaker; }
    int GetRowBreaker() const { return rowBreaker; }
    int GetColumnBreaker() const { return columnBreaker; }
    int GetRainbowBreaker() const { return rainbowBreaker; }
    int GetOvenBreaker() const { return ovenBreaker; }
    int GetBeginFiveMoves() const { return beginFiveMoves; }
    int GetBeginRainbow() const { return beginRainbow; }
    int GetBeginBombBreaker() const { return beginBombBreaker; }

    // Each stores its value and rewrites the file before returning.
    void SavePlayerCoin(int coin);
    void SaveOpendedLevel(int level);
    void SaveSingleBreaker(int number);
    void SaveRowBreaker(int number);
    void SaveColumnBreaker(int number);
    void SaveRainbowBreaker(int number);
    void SaveOvenBreaker(int number);
    void SaveBeginFiveMoves(int number);
    void SaveBeginRainbow(int number);
    void SaveBeginBombBreaker(int number);

    // Best score and stars of `level` (the first record of it); 0 when never finished.
    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    // Raises the level's best score and best stars independently (or adds its record), then
    // rewrites the file.
    void SaveLevelStatistics(int level, int score, int star);

    const std::filesystem::path& File() const { return file; }

    // The file's bytes: the serialization header, the string record with `json`, the end record.
    static std::string EncodeFile(std::string_view json);
    // The store held by a file's bytes, or what is wrong with them.
    static engine::Result<GameData> ParseFile(std::string_view bytes);

  private:
    static engine::Result<std::string> DecodeRecord(std::string_view bytes);
    static engine::Result<GameData> ParseJson(const std::string& json);
    void MoveDamagedFileAside(const std::string& reason) const;
    void SetAndSave(int& field, int value);
    void Save();
    const LevelRecord* FindRecord(int level) const;
    LevelRecord* FindRecord(int level);

    std::filesystem::path file;  // empty while in memory only
};

}  // namespace board
