// Every level of the pack played to its end by the bot, headless: no crash, no hang, one
// decision with the final score saved, and no destroy, drop, flight, match or sweep still
// counted when the level is decided.
#include "board/bot.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "board/play_scene.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace board::testing {
namespace {

constexpr int kLevels = 100;
constexpr double kGameSecondsPerLevel = 3600;  // far beyond any level's length: reaching it is a hang
constexpr double kAfterTheEnd = 10;  // game seconds played on after the decision: a second one shows

// Counts the popups the board opens through it.
struct PopupCount : PopupOpener {
    int opened = 0;
    void OpenPopup() override { ++opened; }
};

TEST(LevelPack, TheBotPlaysEveryLevelToItsEnd) {
    auto settings = Configure::LoadFile(std::string(PEMMORA_SOURCE_ASSETS) + "/configure.json");
    ASSERT_TRUE(settings) << settings.error();
    const auto boundSettings = Configure::instance.Bind(*settings);
    LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
    int wins = 0;
    for (int level = 1; level <= kLevels; ++level) {
        engine::Engine engine{engine::EngineConfig{.clock = engine::ClockMode::FAST,
                                                   .jumpWhenIdle = true,
                                                   .seed = static_cast<std::uint64_t>(level)}};
        LevelLoader description;
        description.level = level;
        const auto boundLevel = LevelLoader::instance.Bind(description);
        ASSERT_TRUE(description.LoadLevel(false)) << "level " << level;
        GameData progress;
        progress.openedLevel = level;
        const auto boundProgress = GameData::instance.Bind(progress);
        RegisterPlayScene(engine);
        engine.LoadScene(kPlayScene);
        engine.Frame();
        Board* played = Board::Find();
        ASSERT_NE(played, nullptr);
        auto* winPopups = played->gameObject->AddComponent<PopupCount>();
        auto* losePopups = played->gameObject->AddComponent<PopupCount>();
        played->winPopup = winPopups;
        played->losePopup = losePopups;
        const BotResult result = PlayToEnd(engine, kGameSecondsPerLevel);
        const Board& board = *played;
        EXPECT_TRUE(result.ended) << "level " << level << " did not end: state " << ToString(board.state)
                                  << ", lockSwap " << board.lockSwap << ", moves left " << board.moveLeft
                                  << ", targets left " << board.target1Left << " " << board.target2Left << " "
                                  << board.target3Left << " " << board.target4Left;
        EXPECT_EQ(board.destroyingItems, 0) << "level " << level;
        EXPECT_EQ(board.droppingItems, 0) << "level " << level;
        EXPECT_EQ(board.flyingItems, 0) << "level " << level;
        EXPECT_EQ(board.matching, 0) << "level " << level;
        EXPECT_EQ(board.sweeping, 0) << "level " << level;
        for (const double until = engine.time.time + kAfterTheEnd; engine.time.time < until;) engine.Frame();
        EXPECT_EQ(winPopups->opened + losePopups->opened, 1) << "level " << level;
        if (result.won) {
            EXPECT_EQ(progress.GetLevelScore(level), board.score) << "level " << level;
        }
        EXPECT_GT(result.movesUsed, 0) << "level " << level;
        EXPECT_LE(result.movesUsed, description.moves) << "level " << level;
        wins += result.won;
    }
    std::cout << wins << " of " << kLevels << " levels won\n";
    EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace board::testing
