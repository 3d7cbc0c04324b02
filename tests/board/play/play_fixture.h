#pragma once
// A play scene on the logic-only engine, its level drawn as an ASCII grid (the legend of
// support/level_rows.h), the clock stepped by hand and the generator seeded.
#include "board/board.h"
#include "board/bot.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "board/play_state_scope.h"
#include "engine/engine.h"
#include "support/level_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace board::testing {

inline char LetterOf(ITEM_TYPE type) {
    switch (type) {
        case ITEM_TYPE::NONE: return '-';
        case ITEM_TYPE::COOKIE_RAINBOW: return '*';
        case ITEM_TYPE::COOKIE_1_ROW_BREAKER: return 'h';
        case ITEM_TYPE::COOKIE_1_COLUMN_BREAKER: return 'v';
        case ITEM_TYPE::MARSHMALLOW: return 'm';
        case ITEM_TYPE::CHOCOLATE_1_LAYER: return 'c';
        default: break;
    }
    const int color = ItemRules::ColorOf(type);
    return ItemRules::IsCookie(type) && color >= 1 && color <= 6 ? "BGOPRY"[color - 1] : '?';
}

class PlayFixture : public ::testing::Test {
protected:
    explicit PlayFixture(engine::EngineConfig config = {.clock = engine::ClockMode::STEPPED, .seed = 11})
        : engine(config) {}

    engine::Engine engine;
    Configure settings;
    LevelLoader levelData;
    GameData progress;
    PlayStateScope bound{settings, levelData, progress};
    Board* board = nullptr;

    void SetUp() override {
        auto loaded = Configure::LoadFile(std::string(PEMMORA_SOURCE_ASSETS) + "/configure.json");
        ASSERT_TRUE(loaded) << loaded.error();
        settings = *loaded;
        RegisterPlayScene(engine);
    }

    // The level's layers from rows of the legend; `colors` are the colours new pieces get.
    void Level(const std::vector<std::string>& rows, std::vector<int> colors = {1, 2, 3, 4}) {
        levelData = LevelFromRows(rows, colors);
    }

    // Loads the play scene; the board is built on the first frame.
    void Open() {
        engine.LoadScene(kPlayScene);
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        board = Board::Find();
        ASSERT_NE(board, nullptr);
    }

    // Runs until the target popup is done and the board takes swaps.
    void OpenAndWait() {
        Open();
        RunUntil([&] { return board->state == GAME_STATE::WAITING_USER_SWAP; });
    }

    template <typename Done>
    void RunUntil(Done done, double seconds = 60) {
        const double deadline = engine.time.time + seconds;
        while (!done() && engine.time.time < deadline) engine.Step(1.0f / 60);
        ASSERT_TRUE(done()) << "timed out";
    }

    // Until the move has resolved and the board takes input again (or the level ended).
    void RunUntilStill() {
        RunUntil([&] {
            return board->IsStill() && !board->lockSwap &&
                   (board->state == GAME_STATE::WAITING_USER_SWAP || board->state == GAME_STATE::OPENING_POPUP);
        });
    }

    // Up to `moves` swaps the bot chooses, each until the board is still, one frame at a time:
    // `check(when)` after every frame. The frames played.
    template <typename Check>
    int PlayFrameByFrame(Bot& bot, int moves, const Check& check) {
        int frames = 0;
        for (int move = 0; move < moves && !board->levelWon && !board->levelLost; ++move) {
            const HintMove swap = bot.Choose(*board);
            if (!swap.mover || !swap.target || !swap.mover->node) break;
            DragCell(engine, *board, swap.mover->node->i, swap.mover->node->j, swap.target->i,
                     swap.target->j);
            do {
                engine.Step(1.0f / 60);
                check("move " + std::to_string(move) + ", frame " + std::to_string(++frames));
            } while (!(board->IsStill() && !board->lockSwap) && frames < 10000);
        }
        return frames;
    }

    // A level of every kind of cell the scans read: holes, cages, chocolate, marshmallow,
    // breakers, rainbows, and a cell under holes that nothing refills once its piece fell.
    void MixedLevel() {
        // clang-format off
        Level({"B.*###m.",
               "..c#.#..",
               "h..#..v.",
               "...#....",
               ".m....c.",
               "....*...",
               "..v...h.",
               "........"},
              {1, 2, 3, 4, 5});
        // clang-format on
        for (int cell : {9, 20, 45, 50})
            levelData.cageLayerData[static_cast<std::size_t>(cell)] = CAGE_TYPE::CAGE_1;
    }

    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int i = 0; i < levelData.row; ++i) {
            std::string row;
            for (int j = 0; j < levelData.column; ++j) {
                Node* cell = board->GetNode(i, j);
                if (!cell->CanStoreItem()) row += cell->CanGoThrough() ? '_' : '#';
                else row += LetterOf(cell->item ? cell->item->type : ITEM_TYPE::NONE);
            }
            rows.push_back(row);
        }
        return rows;
    }

    Item* At(int i, int j) const { return board->GetNode(i, j)->item.get(); }
};

}  // namespace board::testing
