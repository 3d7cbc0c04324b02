/*
 * Tests the settings reader against the JSON file kept with the game's assets. The field tests
 * copy that valid document, spoil it in one place, serialise it and pass the text to
 * Configure::Parse, so a refusal can come only from the change. Since the keys are taken from the
 * real file, a field added there is covered by the missing-field test at once. Errors are searched
 * for the field's name and not compared whole.
 */
#include "board/configure.h"

#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace board {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kSettings = std::filesystem::path(PEMMORA_SOURCE_ASSETS) / "configure.json";

// Reads the file afresh on each call, so a test may alter its copy freely. Json::parse throws on
// an unreadable or malformed file, which fails the calling test.
Json CommittedSettings() {
    std::ifstream in(kSettings);
    return Json::parse(in);
}

TEST(Configure, CommittedSettingsLoad) {
    auto settings = Configure::LoadFile(kSettings);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->plusMoves, 5);
    EXPECT_EQ(settings->maxLevel, 100);
    EXPECT_TRUE(settings->showHint);
    EXPECT_TRUE(settings->checkSwap);
    EXPECT_GT(settings->swapTime, 0.0f);
    EXPECT_FALSE(settings->dailyRewards.empty());
    EXPECT_EQ(settings->life, settings->maxLife);  // a first run starts with full lives
    EXPECT_EQ(settings->autoPopup, 0);
}

TEST(Configure, EveryMissingFieldIsNamed) {
    const Json full = CommittedSettings();
    for (const auto& [key, value] : full.items()) {
        Json partial = full;
        partial.erase(key);
        auto settings = Configure::Parse(partial.dump());
        ASSERT_FALSE(settings) << key;
        EXPECT_NE(settings.error().find("\"" + key + "\" is missing"), std::string::npos) << settings.error();
    }
}

TEST(Configure, IllTypedOrOutOfRangeFieldsAreNamed) {
    const struct {
        const char* key;
        Json value;
    } cases[] = {
        {"swapTime", "0.2"},
        {"swapTime", 0},
        {"dropTime", -0.1},
        {"scoreItem", 60.5},
        {"scoreItem", "60"},
        {"keepPlayingCost", -1},
        {"showHint", 1},
        {"maxLevel", 0},
        {"lifeRecoveryMinute", 60},
        {"dailyRewards", Json::array()},
        {"dailyRewards", Json::array({10, "20"})},
        {"package1Amount", 0},
        {"bonus3Star", 1e12},
    };
    // A right type is not enough: swapTime refuses the text "0.2" and also the number 0, and
    // showHint refuses 1 in place of true.
    for (const auto& c : cases) {
        Json settings = CommittedSettings();
        settings[c.key] = c.value;
        auto parsed = Configure::Parse(settings.dump());
        ASSERT_FALSE(parsed) << c.key << " = " << c.value.dump();
        EXPECT_NE(parsed.error().find(c.key), std::string::npos) << parsed.error();
    }
}

TEST(Configure, RejectsUnknownFieldsAndBrokenText) {
    Json settings = CommittedSettings();
    // Differs from swapTime only in case. The correct field is still there, so the refusal is
    // about the extra one.
    settings["swaptime"] = 0.2;
    auto unknown = Configure::Parse(settings.dump());
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("swaptime"), std::string::npos);

    // Cut-off text, valid JSON that is not an object, and an absent file all come back as failed
    // results, not exceptions.
    EXPECT_FALSE(Configure::Parse("{\"swapTime\": 0.2"));
    EXPECT_FALSE(Configure::Parse("[]"));
    EXPECT_FALSE(Configure::LoadFile("/nonexistent/configure.json"));

    settings = CommittedSettings();
    settings["lifeRecoveryHour"] = 0;
    settings["lifeRecoveryMinute"] = 0;
    settings["lifeRecoverySecond"] = 0;
    EXPECT_FALSE(Configure::Parse(settings.dump()));  // lives would never recover
}

}  // namespace
}  // namespace board
