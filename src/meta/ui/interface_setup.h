#pragma once
// What the game sets up once at start, before the first scene: the sound switches'
// defaults, the run's sound manager and the templates the interface code instantiates.
// Call after the engine's key-value store is set.
#include "engine/fwd.h"

namespace meta {

void SetUpInterface(engine::Engine& engine);

}  // namespace meta
