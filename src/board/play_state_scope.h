#pragma once
// The three shared objects a play reads — the settings (Configure::instance), the level
// (LevelLoader::instance) and the player's progress (GameData::instance) — bound together on
// this thread for as long as the scope lives: a run of the game, a test, a bot's play.
#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "engine/singleton.h"

namespace board {

class PlayStateScope {
  public:
    PlayStateScope(Configure& settings, LevelLoader& level, GameData& progress)
        : settings(Configure::instance.Bind(settings)),
          level(LevelLoader::instance.Bind(level)),
          progress(GameData::instance.Bind(progress)) {}

  private:
    engine::Singleton<Configure>::Scope settings;
    engine::Singleton<LevelLoader>::Scope level;
    engine::Singleton<GameData>::Scope progress;
};

}  // namespace board
