#pragma once
// The run-wide game state the app creates once: settings, the level description, the
// progress store and the key-value store, bound as the shared objects for the run.
#include <filesystem>
#include <memory>

#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "board/play_state_scope.h"
#include "engine/fwd.h"
#include "engine/io/key_value_store.h"

namespace app {

class GameSession {
public:
    // Loads the settings file from the assets, opens the player's stores in `dataDir` and
    // registers the scenes. A missing or ill-typed setting is an error naming it.
    static engine::Result<std::unique_ptr<GameSession>> Start(engine::Engine& engine,
                                                              const std::filesystem::path& dataDir);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    board::Configure settings;
    board::LevelLoader levelData;
    board::GameData progress;
    std::unique_ptr<engine::KeyValueStore> store;

private:
    board::PlayStateScope bound{settings, levelData, progress};  // after what it binds, so it ends first

    GameSession() = default;
    engine::Engine* engine = nullptr;
};

}  // namespace app
