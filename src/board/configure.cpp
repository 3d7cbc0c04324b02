/*
 * Turns the text of configure.json into a checked Configure and maps piece types to resource
 * paths. LoadFile reads the whole file and hands it to Parse, which walks three tables of field
 * names and member pointers, then the reward list, and returns either a filled object or an error
 * for the first problem met. The tables also supply the names that the final unknown-key test
 * accepts, so that test has to come after the loops. ItemPath is separate from loading: its first
 * call runs BuildItemPath over the whole range of types, and later calls read the stored strings.
 */
#include "board/configure.h"

#include "board/item_rules.h"
#include "engine/json_text.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace board {

namespace {

using Json = nlohmann::json;

// Pairs a JSON key with a pointer to the member it fills, so one loop in Parse serves all the
// durations.
struct FloatField {
    const char* name;
    float Configure::*member;
};
// Adds inclusive bounds to the key and member pair; Parse checks them before the value is narrowed
// to int.
struct IntField {
    const char* name;
    int Configure::*member;
    int minimum;  // durations and counts are positive or non-negative; levels start at 1
    // 59 for the minute and second parts of the recovery time, kNoMax in the other rows.
    int maximum;
};
// Needs no bounds: Parse accepts just JSON true and false here, so 0, 1 or a quoted "true" is an
// error.
struct BoolField {
    const char* name;
    bool Configure::*member;
};

// Lies below 2147483647, the limit of a 32-bit int, so a value that passes the range check can be
// cast without loss.
constexpr int kNoMax = 1'000'000'000;

// Every design value of configure.json; the run-state fields (autoPopup, the begin-booster
// flags, touchIsSwallowed, life, timer, exitDateTime) are set by the game, not by the file.
const FloatField kDurations[] = {
    {"swapTime", &Configure::swapTime},   {"destroyTime", &Configure::destroyTime},
    {"dropTime", &Configure::dropTime},   {"changingTime", &Configure::changingTime},
    {"hintDelay", &Configure::hintDelay},
};

// Rows are checked from top to bottom and the first bad one ends the load. A minimum of 1 refuses
// 0 for package sizes, unlock levels, maxLevel and maxLife, while prices and coin amounts may be
// 0.
const IntField kInts[] = {
    {"scoreItem", &Configure::scoreItem, 0, kNoMax},
    {"finishedScoreItem", &Configure::finishedScoreItem, 0, kNoMax},
    {"bonus1Star", &Configure::bonus1Star, 0, kNoMax},
    {"bonus2Star", &Configure::bonus2Star, 0, kNoMax},
    {"bonus3Star", &Configure::bonus3Star, 0, kNoMax},
    {"package1Amount", &Configure::package1Amount, 1, kNoMax},
    {"package2Amount", &Configure::package2Amount, 1, kNoMax},
    {"beginFiveMovesLevel", &Configure::beginFiveMovesLevel, 1, kNoMax},
    {"beginRainbowLevel", &Configure::beginRainbowLevel, 1, kNoMax},
    {"beginBombBreakerLevel", &Configure::beginBombBreakerLevel, 1, kNoMax},
    {"beginFiveMovesCost1", &Configure::beginFiveMovesCost1, 0, kNoMax},
    {"beginFiveMovesCost2", &Configure::beginFiveMovesCost2, 0, kNoMax},
    {"beginRainbowCost1", &Configure::beginRainbowCost1, 0, kNoMax},
    {"beginRainbowCost2", &Configure::beginRainbowCost2, 0, kNoMax},
    {"beginBombBreakerCost1", &Configure::beginBombBreakerCost1, 0, kNoMax},
    {"beginBombBreakerCost2", &Configure::beginBombBreakerCost2, 0, kNoMax},
    {"keepPlayingCost", &Configure::keepPlayingCost, 0, kNoMax},
    {"skipLevelCost", &Configure::skipLevelCost, 0, kNoMax},
    {"singleBreakerCost1", &Configure::singleBreakerCost1, 0, kNoMax},
    {"singleBreakerCost2", &Configure::singleBreakerCost2, 0, kNoMax},
    {"rowBreakerCost1", &Configure::rowBreakerCost1, 0, kNoMax},
    {"rowBreakerCost2", &Configure::rowBreakerCost2, 0, kNoMax},
    {"columnBreakerCost1", &Configure::columnBreakerCost1, 0, kNoMax},
    {"columnBreakerCost2", &Configure::columnBreakerCost2, 0, kNoMax},
    {"rainbowBreakerCost1", &Configure::rainbowBreakerCost1, 0, kNoMax},
    {"rainbowBreakerCost2", &Configure::rainbowBreakerCost2, 0, kNoMax},
    {"ovenBreakerCost1", &Configure::ovenBreakerCost1, 0, kNoMax},
    {"ovenBreakerCost2", &Configure::ovenBreakerCost2, 0, kNoMax},
    {"plusMoves", &Configure::plusMoves, 0, kNoMax},
    {"product1Coin", &Configure::product1Coin, 0, kNoMax},
    {"product2Coin", &Configure::product2Coin, 0, kNoMax},
    {"product3Coin", &Configure::product3Coin, 0, kNoMax},
    {"product4Coin", &Configure::product4Coin, 0, kNoMax},
    {"product5Coin", &Configure::product5Coin, 0, kNoMax},
    {"maxLevel", &Configure::maxLevel, 1, kNoMax},
    {"encouragingPopup", &Configure::encouragingPopup, 0, kNoMax},
    {"maxLife", &Configure::maxLife, 1, kNoMax},
    {"lifeRecoveryHour", &Configure::lifeRecoveryHour, 0, kNoMax},
    {"lifeRecoveryMinute", &Configure::lifeRecoveryMinute, 0, 59},
    {"lifeRecoverySecond", &Configure::lifeRecoverySecond, 0, 59},
    {"recoveryCostPerLife", &Configure::recoveryCostPerLife, 0, kNoMax},
};

const BoolField kBools[] = {
    {"showHint", &Configure::showHint},
    {"checkSwap", &Configure::checkSwap},
    {"FBLeaderboard", &Configure::FBLeaderboard},
};

// Kept out of the tables because its value is a list; the constant serves the lookup, the error
// texts and the set of known keys alike.
constexpr const char* kDailyRewards = "dailyRewards";

// Gives field errors one shape, for example: configure.json: field "swapTime" is missing.
engine::Error FieldError(const std::string& name, const std::string& what) {
    return engine::Fail("configure.json: field \"" + name + "\" " + what);
}

// True for signed and unsigned JSON integers, false for a number written with a fraction, so 5
// passes but 5.0 is refused rather than converted.
bool IsInt(const Json& value) {
    return value.is_number_integer();
}

}  // namespace

// Works on a local object, so a failure part-way returns an error and no half-filled settings.
// Presence is tested before type, and type before the value is read, because get on a wrong type
// would throw or convert.
engine::Result<Configure> Configure::Parse(const std::string& text) {
    auto parsed = engine::ParseJson<Json>(text);
    if (!parsed) return engine::Fail("configure.json: " + parsed.error());
    const Json& root = *parsed;
    if (!root.is_object()) return engine::Fail("configure.json: the top level must be an object");

    Configure result;
    // Starts with the one key the tables lack; the loops add the rest as they go.
    std::set<std::string> known{kDailyRewards};
    for (const auto& field : kDurations) {
        known.insert(field.name);
        const auto it = root.find(field.name);
        if (it == root.end()) return FieldError(field.name, "is missing");
        if (!it->is_number()) return FieldError(field.name, "must be a number of seconds");
        const double seconds = it->get<double>();
        // Both ends are exclusive: 0.2 passes, 0 and 3600 do not.
        if (!(seconds > 0 && seconds < 3600)) return FieldError(field.name, "must be a positive duration");
        result.*field.member = static_cast<float>(seconds);
    }
    for (const auto& field : kInts) {
        known.insert(field.name);
        const auto it = root.find(field.name);
        if (it == root.end()) return FieldError(field.name, "is missing");
        if (!IsInt(*it)) return FieldError(field.name, "must be an integer");
        // Read wide so that the range check sees the number as written; 4294967297 read straight
        // into a 32-bit int would become 1 and pass.
        const auto value = it->get<long long>();
        if (value < field.minimum || value > field.maximum) {
            return FieldError(field.name, "must lie in " + std::to_string(field.minimum) + " … " +
                                              std::to_string(field.maximum));
        }
        result.*field.member = static_cast<int>(value);
    }
    for (const auto& field : kBools) {
        known.insert(field.name);
        const auto it = root.find(field.name);
        if (it == root.end()) return FieldError(field.name, "is missing");
        if (!it->is_boolean()) return FieldError(field.name, "must be true or false");
        result.*field.member = it->get<bool>();
    }

    const auto rewards = root.find(kDailyRewards);
    if (rewards == root.end()) return FieldError(kDailyRewards, "is missing");
    // An empty list is refused too, so code that picks a day's reward can count on at least one
    // entry.
    if (!rewards->is_array() || rewards->empty()) {
        return FieldError(kDailyRewards, "must be a non-empty list of coin amounts");
    }
    for (const auto& coins : *rewards) {
        // The type test comes first and short-circuits, so get is not called on a string or an
        // object, where it would throw. One bad entry rejects the whole load.
        if (!IsInt(coins) || coins.get<long long>() < 0 || coins.get<long long>() > kNoMax) {
            return FieldError(kDailyRewards, "must hold only non-negative integers");
        }
        result.dailyRewards.push_back(coins.get<int>());
    }

    if (result.lifeRecoveryHour * 3600 + result.lifeRecoveryMinute * 60 + result.lifeRecoverySecond <= 0) {
        return FieldError("lifeRecoverySecond",
                          "with the hours and minutes must give a positive recovery time");
    }
    // Catches stray keys and run-state names such as life. A misspelt required key is reported
    // earlier as missing: with "swaptime" in place of "swapTime", the error names swapTime.
    for (const auto& [key, value] : root.items()) {
        if (!known.contains(key)) return FieldError(key, "is not a setting of the game");
    }
    // The file has no key for life, so it starts full here, which needs maxLife to have been read
    // by the integer loop; maxLife 5 gives life 5.
    result.life = result.maxLife;
    return result;
}

// Fails by itself only when the file cannot be opened. Other errors come from Parse and say
// configure.json whatever the path was.
engine::Result<Configure> Configure::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail("cannot read settings file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

namespace {
// Tests run in order and the first match decides. Cookies and their breakers use the colour word,
// as in Prefabs/Cookies/blue_x_breaker, while the numbered families append the number from ColorOf
// or a layer count.
std::string BuildItemPath(ITEM_TYPE type) {
    const int color = ItemRules::ColorOf(type);
    // Worked out before the family is known, so ColorOf and ColorWord are called for every type,
    // uncoloured ones included, and have to accept them.
    const std::string word(ItemRules::ColorWord(color));
    if (ItemRules::IsCookie(type)) return "Prefabs/Cookies/" + word;
    if (ItemRules::IsColumnBreaker(type)) return "Prefabs/Cookies/" + word + "_column_breaker";
    if (ItemRules::IsRowBreaker(type)) return "Prefabs/Cookies/" + word + "_row_breaker";
    if (ItemRules::IsBombBreaker(type)) return "Prefabs/Cookies/" + word + "_bomb_breaker";
    if (ItemRules::IsXBreaker(type)) return "Prefabs/Cookies/" + word + "_x_breaker";
    if (ItemRules::IsGingerbread(type)) return "Prefabs/Items/gingerbread_" + std::to_string(color);
    if (ItemRules::IsRockCandy(type)) return "Prefabs/Items/rock_candy_" + std::to_string(color);
    if (ItemRules::IsCollectible(type)) return "Prefabs/Items/collectible_" + std::to_string(color);
    if (ItemRules::IsChocolate(type)) {
        // CHOCOLATE_1_LAYER gives 1 and the type two places after it gives 3. This relies on the
        // chocolate types having consecutive values in layer order.
        const int layers = static_cast<int>(type) - static_cast<int>(ITEM_TYPE::CHOCOLATE_1_LAYER) + 1;
        return "Prefabs/Items/chocolate_" + std::to_string(layers);
    }
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return Configure::CookieRainbow();
    if (type == ITEM_TYPE::MARSHMALLOW) return Configure::Marshmallow();
    return {};
}
}  // namespace

// Built once per type: pieces are made and changed all through a move.
const std::string& Configure::ItemPath(ITEM_TYPE type) {
    static const auto paths = [] {
        std::array<std::string, kItemTypeCount> all;
        // The numeric value of a type is its index, so a type numbered kItemTypeCount or higher
        // would get no entry.
        for (int value = 0; value < kItemTypeCount; ++value) all[value] = BuildItemPath(static_cast<ITEM_TYPE>(value));
        return all;
    }();
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const auto index = static_cast<std::size_t>(type);
    // A negative type value turns into a very large index in the cast above, so this one
    // comparison covers both ends.
    return index < paths.size() ? paths[index] : none;
}

}  // namespace board
