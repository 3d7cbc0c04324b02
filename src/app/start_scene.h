#pragma once
#include "engine/engine.h"

namespace app {

// The scene shown at start: the game's name, its version and a line in Chinese, with a
// bobbing cookie (a tween) and a loading line that a routine keeps rewriting.
inline constexpr const char* kStartScene = "Start";
void RegisterStartScene(engine::Engine& engine);

}  // namespace app
