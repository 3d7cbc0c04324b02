#pragma once
// The interface of the play scene around the board: the top and target strips, the
// booster bar, the settings button, and the openers of every popup the board shows.
#include "engine/fwd.h"

namespace meta {

// The popup templates of the play scene and the level list; once per run.
void RegisterPlayInterface(engine::Engine& engine);

// Builds the interface into the scene being built (the board's decorator).
void DecoratePlayScene(engine::Engine& engine);

}  // namespace meta
