#pragma once
// What scripts read of the tutorial: the dump's "tutorial" section (the level, whether its
// tutorial runs, the step, the overlay showing and the only swap the board takes).
#include "engine/script_runner.h"

namespace meta {

void RegisterTutorialScriptCommands(engine::ScriptRunner& runner);

}  // namespace meta
