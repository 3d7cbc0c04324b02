#pragma once
// A play scene with its whole interface on the logic-only engine: the settings of the
// game, a level drawn as rows of letters (support/level_rows.h), an in-memory progress store,
// a key-value store in a temp folder and the recording audio backend. Stepped by hand in
// 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../meta_fixture.h"
#include "board/board.h"
#include "board/bot.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/item_rules.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "board/play_state_scope.h"
#include "engine/engine.h"
#include "meta/play/play_interface.h"
#include "meta/play/play_popups.h"
#include "meta/ui/interface_setup.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_opener.h"
#include "support/level_rows.h"

namespace meta::testing {

// A board with no run on it; swapping (0, 2) with (0, 3) makes one run of three reds.
inline const std::vector<std::string> kOneMatch = {"RRGRB", "GBOBG", "OGBGO", "BOGOB", "GBOBG"};

class HudFixture : public EngineFixture {
  protected:
    HudFixture() : HudFixture({.width = 720, .height = 1280, .seed = 11}) {}
    explicit HudFixture(engine::EngineConfig config) : EngineFixture(config) {}

    void SetUp() override {
        auto loaded = board::Configure::LoadFile(std::string(PEMMORA_SOURCE_ASSETS) + "/configure.json");
        ASSERT_TRUE(loaded) << loaded.error();
        settings = *loaded;
        SetUpInterface(engine);
        RegisterPlayInterface(engine);
        board::RegisterPlayScene(engine, decorate);
        // Where every level returns to; what the map does with its requests is the map's tests'.
        engine.RegisterScene(kMapScene, [](engine::Engine&) {});
    }

    // What builds the interface into the play scene; a fixture may add to it before SetUp.
    board::PlaySceneDecorator decorate = DecoratePlayScene;

    void TearDown() override { engine.store = nullptr; }

    // The level: one row per string; one target of `targetAmount` red cookies.
    void Level(const std::vector<std::string>& rows, int level = 5, int moves = 20, int targetAmount = 500) {
        levelData = board::testing::LevelFromRows(rows);
        levelData.level = level;
        levelData.moves = moves;
        levelData.cake = 2;
        levelData.target1Amount = targetAmount;
    }

    // A quiet board of 5 × 5 random cookies.
    void AnyLevel(int level = 5) { Level({".....", ".....", ".....", ".....", "....."}, level); }

    // Loads the play scene; the board is built on the first frame.
    void Open() {
        engine.LoadScene(board::kPlayScene);
        Frame();
        Frame();
        board = board::Board::Find();
        ASSERT_NE(board, nullptr);
    }

    void OpenAndWait() {
        Open();
        RunUntil([&] { return board->state == board::GAME_STATE::WAITING_USER_SWAP; });
    }

    template <typename Done>
    void RunUntil(Done done, double seconds = 60) {
        const double deadline = engine.time.time + seconds;
        while (!done() && engine.time.time < deadline) Frame();
        ASSERT_TRUE(done()) << "timed out";
    }

    // Drags a piece onto its neighbour and lets the move resolve.
    void Swap(int fromI, int fromJ, int toI, int toJ) {
        board::DragCell(engine, *board, fromI, fromJ, toI, toJ);
        Run(settings.swapTime + 0.1);
        RunUntil([&] {
            return board->IsStill() && !board->lockSwap &&
                   (board->state == board::GAME_STATE::WAITING_USER_SWAP ||
                    board->state == board::GAME_STATE::OPENING_POPUP);
        });
    }

    template <typename T>
    T* Get(const std::string& object) const {
        engine::GameObject* found = engine.Find(object);
        return found ? found->GetComponent<T>() : nullptr;
    }

    // The text of a label found by its path below a named object.
    std::string TextAt(const std::string& object, const std::string& path) const {
        engine::GameObject* root = engine.Find(object);
        engine::GameObject* child = root ? root->FindChild(path) : nullptr;
        auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    bool IsOpen(const std::string& templatePath) const { return FindOpenPopup(templatePath) != nullptr; }

    board::Configure settings;
    board::LevelLoader levelData;
    board::GameData progress;
    board::PlayStateScope bound{settings, levelData, progress};
    board::Board* board = nullptr;
};

}  // namespace meta::testing
