#pragma once
// Script commands of the interface: `booster NAME` taps a button of the booster bar
// (single, row, column, rainbow, oven); `bot` plays the level to its end; `popup PATH` opens
// a popup template on the scene's canvas as an opener would (to look at it); the dump gains
// the open popups, what the play scene's strips show and the sound clips played so far
// (headless runs record them).
#include "engine/script_runner.h"

namespace meta {

void RegisterMetaScriptCommands(engine::ScriptRunner& runner);

}  // namespace meta
