/*
 * Keeps the player's progress in memory and mirrors it to one file. Loading goes from the bytes
 * through DecodeRecord, which strips the binary record, to ParseJson, which checks every value
 * before a new GameData replaces the fields; saving goes the other way through PrepareGameData,
 * EncodeFile and an atomic write. The table kCounts drives both directions for the integer fields.
 * Open must set the file path before loading, because an empty path makes loading find nothing and
 * saving do nothing.
 */
#include "board/game_data.h"

#include "board/configure.h"
#include "engine/io/file_util.h"
#include "engine/json_text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace board {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Serialization header (root id 1, no headers, version 1.0), then a string object record
// with object id 1; the text's length prefix follows.
constexpr std::array<unsigned char, 22> kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0x00, 0x06, 0x01, 0x00, 0x00, 0x00};
constexpr unsigned char kMessageEnd = 0x0B;
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;  // far above any real store

// The integer fields in file order.
constexpr std::array<std::pair<std::string_view, int GameData::*>, 10> kCounts = {{
    {Configure::player_coin, &GameData::playerCoin},
    {Configure::opened_level, &GameData::openedLevel},
    {Configure::single_breaker, &GameData::singleBreaker},
    {Configure::row_breaker, &GameData::rowBreaker},
    {Configure::column_breaker, &GameData::columnBreaker},
    {Configure::rainbow_breaker, &GameData::rainbowBreaker},
    {Configure::oven_breaker, &GameData::ovenBreaker},
    {Configure::begin_five_moves, &GameData::beginFiveMoves},
    {Configure::begin_rainbow, &GameData::beginRainbow},
    {Configure::begin_bomb_breaker, &GameData::beginBombBreaker},
}};

// A stored integer: a JSON integer, a whole float or a text of digits, within 32 bits.
std::optional<int> IntOf(const OrderedJson& value) {
    // Every accepted form is first turned into text, so the range check happens in one place, in
    // from_chars. A float 12.0 becomes "12" and passes, 2.5 falls through to none, and 3000000000
    // is refused there as out of range.
    std::string text;
    if (value.is_number_integer()) {
        text = value.dump();
    } else if (value.is_number_float() &&
               value.get<double>() == static_cast<double>(static_cast<long long>(value.get<double>()))) {
        text = std::to_string(static_cast<long long>(value.get<double>()));
    } else if (value.is_string()) {
        text = value.get<std::string>();
    } else {
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end must be reached, or "12a" would be read as 12. from_chars takes a leading minus but
    // neither a plus sign nor blanks, so such texts are refused too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// The last level of the pack, the highest an opened level may lie past by one.
int LastLevel() {
    // Before the Configure instance is set, a temporary default one supplies the limit, so a store
    // can be parsed early in start-up.
    return Configure::instance ? Configure::instance->maxLevel : Configure().maxLevel;
}

// UTC time as 20261223T125900Z, for the name of a damaged file kept aside.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::optional<int> LevelRecord::Get(std::string_view key) const {
    for (const auto& [name, value] : entries) {
        if (name == key) return value;
    }
    return std::nullopt;
}

// An existing key is changed where it stands and a new one goes to the end, which keeps the order
// of keys stable when the record is written back.
void LevelRecord::Set(std::string_view key, int value) {
    for (auto& [name, stored] : entries) {
        if (name == key) {
            stored = value;
            return;
        }
    }
    entries.emplace_back(std::string(key), value);
}

std::string GameData::EncodeFile(std::string_view json) {
    std::string bytes(kHeader.begin(), kHeader.end());
    auto length = static_cast<std::uint32_t>(json.size());
    // A length of 300 is written as 0xAC 0x02: the low seven bits are 0x2C with the high bit set,
    // and 2 remains. The test comes last so that an empty text still gets its one length byte, 0.
    do {  // 7 bits at a time, low bits first; a set high bit means another byte follows
        const auto low = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        bytes.push_back(static_cast<char>(length ? (low | 0x80) : low));
    } while (length);
    bytes.append(json);
    bytes.push_back(static_cast<char>(kMessageEnd));
    return bytes;
}

engine::Result<std::string> GameData::DecodeRecord(std::string_view bytes) {
    // The smallest record is the header, one length byte and the end byte, 24 bytes in all. This
    // also lets the loop below index the header without further checks.
    if (bytes.size() < kHeader.size() + 2) return engine::Fail("the file is too short");
    for (std::size_t i = 0; i < kHeader.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kHeader[i]) {
            return engine::Fail("the record header is wrong at byte " + std::to_string(i));
        }
    }
    std::uint64_t length = 0;
    std::size_t at = kHeader.size();
    for (int shift = 0;; shift += 7) {
        // A shift of 28 is the fifth and last byte allowed. Five groups of seven bits can make a
        // 35-bit number, which is why the length is gathered in 64 bits.
        if (shift > 28 || at >= bytes.size()) return engine::Fail("the text length is malformed");
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    // One byte is set aside for the end record. The text must fill the rest exactly, so both a
    // truncated file and one with trailing bytes are refused. For an empty text in 24 bytes, at is
    // 23 and the expected length is 0.
    if (length != bytes.size() - at - 1) {
        return engine::Fail("the text length " + std::to_string(length) + " does not fit the file size");
    }
    if (static_cast<unsigned char>(bytes.back()) != kMessageEnd)
        return engine::Fail("the end record is missing");
    return std::string(bytes.substr(at, length));
}

// Fills a separate result and returns at the first error, so a bad file never leaves a store half
// updated. Every field in kCounts must be present; a missing one is an error, not a default.
engine::Result<GameData> GameData::ParseJson(const std::string& json) {
    auto parsed = engine::ParseJson<OrderedJson>(json);
    if (!parsed) return engine::Fail("the text is " + parsed.error());
    const OrderedJson& root = *parsed;
    if (!root.is_object()) return engine::Fail("the text is not a JSON object");
    GameData result;
    for (const auto& [key, field] : kCounts) {
        const auto it = root.find(key);
        if (it == root.end()) return engine::Fail("\"" + std::string(key) + "\" is missing");
        const auto number = IntOf(*it);
        if (!number) return engine::Fail("\"" + std::string(key) + "\" is not a 32-bit integer");
        // The opened level is exempt because a negative one is raised to 1 below instead of making
        // the whole file count as damaged.
        if (*number < 0 && field != &GameData::openedLevel)
            return engine::Fail("\"" + std::string(key) + "\" is negative");
        result.*field = *number;
    }
    if (result.openedLevel < 2) result.openedLevel = 1;
    // Far past the pack, it would have the map build a button for every level up to it.
    if (result.openedLevel > LastLevel() + 1) {
        return engine::Fail("\"opened_level\" " + std::to_string(result.openedLevel) +
                            " lies beyond the last level " + std::to_string(LastLevel()));
    }

    const auto statistics = root.find(Configure::level_statistics);
    if (statistics == root.end() || !statistics->is_array())
        return engine::Fail("\"level_statistics\" is not a list");
    for (const auto& element : *statistics) {
        if (!element.is_object()) return engine::Fail("a level record is not an object");
        LevelRecord record;
        // Keys this code does not know are kept in order and written back on the next save, but
        // their values must be integers as well.
        for (const auto& [key, value] : element.items()) {
            const auto number = IntOf(value);
            if (!number) return engine::Fail("level record value \"" + key + "\" is not a 32-bit integer");
            record.entries.emplace_back(key, *number);
        }
        // This must come before the range test below, which dereferences the three values without
        // checking them.
        for (const auto key : {Configure::level_number, Configure::level_score, Configure::level_star}) {
            if (!record.Get(key)) return engine::Fail("a level record has no \"" + std::string(key) + "\"");
        }
        if (*record.Get(Configure::level_number) < 1 || *record.Get(Configure::level_score) < 0 ||
            *record.Get(Configure::level_star) < 0 || *record.Get(Configure::level_star) > 3) {
            return engine::Fail(
                "a level record holds a level below 1, a negative score or stars outside 0 … 3");
        }
        // Two records for the same level are both kept; FindRecord then uses the first, for
        // reading and for updating.
        result.levelStatistics.push_back(std::move(record));
    }
    return result;
}

engine::Result<GameData> GameData::ParseFile(std::string_view bytes) {
    auto json = DecodeRecord(bytes);
    if (!json) return engine::Fail(json.error());
    return ParseJson(*json);
}

// Failure to create the folder is only reported: the returned store still works from memory, and
// each later save tries the file again.
GameData GameData::Open(const std::filesystem::path& dataFolder) {
    GameData store;
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) std::cerr << "GameData: cannot create " << dataFolder << ": " << error.message() << '\n';
    store.file = dataFolder / Configure::game_data;
    engine::RemoveLeftoverTempFiles(store.file);
    // Loading moves a damaged file aside first, so that the defaults can be written under the
    // original name.
    if (!store.LoadGameData()) store.Save();
    return store;
}

void GameData::MoveDamagedFileAside(const std::string& reason) const {
    auto aside = file;
    aside += ".damaged-" + Timestamp();
    // The timestamp counts whole seconds, so a second damaged file within the same second gets
    // "-2", the next "-3". The name is rebuilt from the original path each time so that suffixes
    // do not pile up.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    // The error_code form reports a failed rename in the message below instead of throwing, so
    // start-up goes on with the defaults.
    std::filesystem::rename(file, aside, error);
    std::cerr << "GameData: " << file.string() << " cannot be read (" << reason << "); "
              << (error ? "it could not be moved aside: " + error.message() : "kept as " + aside.string())
              << "; starting from defaults\n";
}

std::optional<std::string> GameData::LoadGameData() {
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in) {
        std::ostringstream content;
        content << in.rdbuf();
        bytes = content.str();
    }
    if (!in || bytes.size() > kMaxFileSize) {
        MoveDamagedFileAside(in ? "too large" : "cannot open it");
        return std::nullopt;
    }
    // The two steps of ParseFile are done separately here because the decoded text is also the
    // return value.
    auto json = DecodeRecord(bytes);
    auto parsed = json ? ParseJson(*json) : engine::Result<GameData>(engine::Fail(json.error()));
    if (!parsed) {
        MoveDamagedFileAside(parsed.error());
        return std::nullopt;
    }
    // A parsed GameData has an empty path, so the assignment would detach this store from its file
    // and later saves would silently do nothing.
    const auto keep = file;
    *this = std::move(parsed).value();
    file = keep;
    return std::move(json).value();
}

// The ordered JSON object keeps insertion order, so the file lists the fields as kCounts does,
// with the level records last. Not const, because an opened level of 0 is corrected in the field
// itself as well as in the text.
std::string GameData::PrepareGameData() {
    if (openedLevel == 0) openedLevel = 1;
    OrderedJson root = OrderedJson::object();
    for (const auto& [key, field] : kCounts) root[std::string(key)] = this->*field;
    OrderedJson statistics = OrderedJson::array();
    for (const auto& record : levelStatistics) {
        OrderedJson entry = OrderedJson::object();
        for (const auto& [key, value] : record.entries) entry[key] = value;
        statistics.push_back(std::move(entry));
    }
    root[std::string(Configure::level_statistics)] = std::move(statistics);
    return root.dump();
}

engine::Status GameData::SaveGameData(const std::string& jsonString) {
    // A store that is in memory only reports success, so callers need no special case for it.
    if (file.empty()) return engine::Ok{};
    return engine::WriteFileAtomically(file, EncodeFile(jsonString));
}

// A failed write is logged and not passed on. The fields keep their new values, and since each
// save writes the whole store, the next one that succeeds includes them.
void GameData::Save() {
    if (auto status = SaveGameData(PrepareGameData()); !status) {
        std::cerr << "GameData: progress not saved: " << status.error() << '\n';
    }
}

// Takes the value unchecked, so callers must keep to what ParseJson accepts: a negative coin or
// booster count would make the saved file count as damaged at the next load.
void GameData::SetAndSave(int& field, int value) {
    field = value;
    Save();
}

void GameData::SavePlayerCoin(int coin) {
    SetAndSave(playerCoin, coin);
}
// Stores the level as given, even when it is lower than the present one; keeping the highest is up
// to the caller.
void GameData::SaveOpendedLevel(int level) {
    SetAndSave(openedLevel, level);
}
void GameData::SaveSingleBreaker(int number) {
    SetAndSave(singleBreaker, number);
}
void GameData::SaveRowBreaker(int number) {
    SetAndSave(rowBreaker, number);
}
void GameData::SaveColumnBreaker(int number) {
    SetAndSave(columnBreaker, number);
}
void GameData::SaveRainbowBreaker(int number) {
    SetAndSave(rainbowBreaker, number);
}
void GameData::SaveOvenBreaker(int number) {
    SetAndSave(ovenBreaker, number);
}
void GameData::SaveBeginFiveMoves(int number) {
    SetAndSave(beginFiveMoves, number);
}
void GameData::SaveBeginRainbow(int number) {
    SetAndSave(beginRainbow, number);
}
void GameData::SaveBeginBombBreaker(int number) {
    SetAndSave(beginBombBreaker, number);
}

// The pointer refers into levelStatistics and is valid only until a record is added or the store
// is reloaded. Null means the level has no record.
const LevelRecord* GameData::FindRecord(int level) const {
    for (const auto& record : levelStatistics) {
        if (record.Get(Configure::level_number) == level) return &record;
    }
    return nullptr;
}

LevelRecord* GameData::FindRecord(int level) {
    // Casting const away is sound because this overload runs only on a non-const store, whose
    // records are therefore modifiable.
    return const_cast<LevelRecord*>(std::as_const(*this).FindRecord(level));
}

int GameData::GetLevelScore(int level) const {
    const auto* record = FindRecord(level);
    return record ? record->Get(Configure::level_score).value_or(0) : 0;
}

int GameData::GetLevelStar(int level) const {
    const auto* record = FindRecord(level);
    return record ? record->Get(Configure::level_star).value_or(0) : 0;
}

// Score and stars are compared separately: with a best of 500 points and 2 stars, a replay with
// 400 points and 3 stars leaves 500 and 3. The file is rewritten even when neither value rises.
void GameData::SaveLevelStatistics(int level, int score, int star) {
    if (auto* record = FindRecord(level)) {
        if (record->Get(Configure::level_score).value_or(0) < score)
            record->Set(Configure::level_score, score);
        if (record->Get(Configure::level_star).value_or(0) < star) record->Set(Configure::level_star, star);
    } else {
        LevelRecord added;
        added.Set(Configure::level_number, level);
        added.Set(Configure::level_score, score);
        added.Set(Configure::level_star, star);
        levelStatistics.push_back(std::move(added));
    }
    Save();
}

}  // namespace board
