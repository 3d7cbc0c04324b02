#pragma once
// The map's part of the game: the map scene and its popups, the run's life keeper, and the
// script commands and dump section of the map.
#include "engine/fwd.h"

namespace meta {

// Once per run, after the settings, the progress store and the key-value store are set:
// registers the scene kMapScene and the map's popup templates, and reads the stored lives.
void RegisterMapInterface(engine::Engine& engine);

// `map` opens the map scene at once; `scroll DY` scrolls it DY reference units towards
// higher levels (negative: back down); `daily reset|day|hour` runs a test action of the
// daily rewards. The dump gains "map": every level's status and stars, lives and their
// countdown, coins and stars, and the open daily-rewards and lucky-spin popups' state.
void RegisterMapScriptCommands(engine::ScriptRunner& runner);

}  // namespace meta
